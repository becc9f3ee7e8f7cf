// The sync state: tables of the organizer's own that a file may hold, written with the records in one step.
#include "store/SyncState.h"

#include "OpenedOrganizer.h"
#include "store/RecordIdentity.h"
#include "support/TempOrganizer.h"

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

using store::Table;
using testing_support::records;

namespace {

// The base class supplies the organizer, its open connection and open(). The tests write through a
// store::SyncWrite on that connection and read back with the free functions of store.
class SyncStateTest : public store_test::OpenedOrganizer {
protected:
    std::filesystem::path file() const { return organizer->databasePath(); }
    // Gives the texts in the Journal's column order, Date, Custom, Entry, with Custom left empty.
    // That is why the tests find the entry at index 2 of a record's texts.
    std::vector<std::string> journalTexts(const std::string& date, const std::string& entry) {
        return {date, "", entry};
    }
};

TEST_F(SyncStateTest, AStepWritesRecordsAndTheirStateTogetherAndTheFileStillOpens) {
    open({.journal = records("Entry", {"kept"})});
    {
        // The block ends the step before anything is read back, so the checks below see what was
        // committed.
        store::SyncWrite step(*connection);
        step.setAccount({"https://dav.example.org/", "ann", ""});
        step.setCollection({Table::Journal, "/ann/journal/", "token-1", "ctag-1", true});
        // The row id given to the new record goes into the sync item below and ties the two
        // together; the check on records[1].rowid relies on it.
        const std::int64_t rowid =
            step.addRecord(Table::Journal, journalTexts("12/14/2026", "From the phone"), "uid-1");
        step.putItem(
            {Table::Journal, "/ann/journal/uid-1.ics", "uid-1", rowid, "\"e1\"", "hash", "BEGIN:VCALENDAR"});
        step.commit();
    }

    EXPECT_EQ(store::readSyncAccount(*connection)->userName, "ann");
    const store::SyncCollection collection{Table::Journal, "/ann/journal/", "token-1", "ctag-1", true};
    EXPECT_EQ(store::readSyncCollection(*connection, Table::Journal), collection);
    EXPECT_FALSE(store::readSyncCollection(*connection, Table::Phone).has_value());
    const auto items = store::readSyncItems(*connection, Table::Journal);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].serverText, "BEGIN:VCALENDAR");
    // With LeftOut the same item comes back with an empty server text while its other fields, such
    // as the hash, stay filled. The text of a single item is then read by its href.
    const auto withoutTexts = store::readSyncItems(*connection, Table::Journal, store::ServerTexts::LeftOut);
    ASSERT_EQ(withoutTexts.size(), 1u);
    EXPECT_EQ(withoutTexts[0].serverText, "");
    EXPECT_EQ(withoutTexts[0].hash, "hash");
    EXPECT_EQ(store::readServerText(*connection, Table::Journal, items[0].href), "BEGIN:VCALENDAR");
    const auto records = store::readModuleRecords(*connection, Table::Journal);
    // "kept" from open() comes first and the added record second, so index 1 is the entry from the
    // phone.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].rowid, items[0].recordId);
    EXPECT_EQ(records[1].uid, "uid-1");
    EXPECT_EQ(records[1].texts[2], "From the phone");
    // The connection is closed first, so the file is checked and opened afresh with the sync
    // tables in it.
    connection.reset();
    EXPECT_EQ(store::checkOrganizerFile(file()), "");
    EXPECT_EQ(store::openOrganizerDatabase(organizer->dir()).problem, "");
}

TEST_F(SyncStateTest, AStepNotCommittedLeavesNeitherRecordNorState) {
    open({.journal = records("Entry", {"kept"})});
    {
        store::SyncWrite step(*connection);
        const std::int64_t rowid = step.addRecord(Table::Journal, journalTexts("", "lost"), "uid-2");
        step.putItem({Table::Journal, "/c/uid-2.ics", "uid-2", rowid, "e", "h", "t"});
    }
    // Leaving the block without commit() drops both writes together: one record, "kept", is left,
    // and no item points to a row that was never stored.
    EXPECT_EQ(store::readModuleRecords(*connection, Table::Journal).size(), 1u);
    EXPECT_TRUE(store::readSyncItems(*connection, Table::Journal).empty());
}

TEST_F(SyncStateTest, ARecordChangedOrRemovedInAStepIsReadBackAsTheFileHoldsIt) {
    open({.journal = records("Entry", {"first", "second"})});
    const auto before = store::readModuleRecords(*connection, Table::Journal);
    {
        store::SyncWrite step(*connection);
        step.changeRecord(Table::Journal, before[0].rowid, journalTexts("1/2/2027", "changed"));
        step.removeRecord(Table::Journal, before[1].rowid);
        // Reading through the step shows its own changes before the commit: the new texts for one
        // record, no value for the removed one.
        EXPECT_EQ(step.record(Table::Journal, before[0].rowid), journalTexts("1/2/2027", "changed"));
        EXPECT_FALSE(step.record(Table::Journal, before[1].rowid).has_value());
        step.commit();
    }
    const auto after = store::readModuleRecords(*connection, Table::Journal);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].texts[2], "changed");
}

TEST_F(SyncStateTest, ATableOfThatNameWithAnotherDefinitionIsRefused) {
    open({});
    connection.reset();
    {
        SQLite::Database db(file().string(), SQLite::OPEN_READWRITE);
        // The name belongs to the sync state but these two columns are not its definition, so the
        // check must answer with a problem, not an empty text.
        db.exec("CREATE TABLE SyncItem (Href TEXT, Payload BLOB)");
    }
    EXPECT_NE(store::checkOrganizerFile(file()), "");
}

TEST_F(SyncStateTest, ForgettingTheAccountKeepsTheRecords) {
    open({.journal = records("Entry", {"kept"})});
    {
        store::SyncWrite step(*connection);
        step.setAccount({"http://127.0.0.1:5232/", "ann", ""});
        step.putItem({Table::Journal, "/c/x.ics", "x", 1, "e", "h", "t"});
        step.commit();
    }
    {
        // A second step, so that forgetAll() meets an account and an item that are already
        // committed.
        store::SyncWrite step(*connection);
        step.forgetAll();
        step.commit();
    }
    EXPECT_FALSE(store::readSyncAccount(*connection).has_value());
    EXPECT_TRUE(store::readSyncItems(*connection, Table::Journal).empty());
    EXPECT_EQ(store::readModuleRecords(*connection, Table::Journal).size(), 1u);
}

} // namespace
