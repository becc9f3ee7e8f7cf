/*
 * Drives a RecordSource over small organizer files and checks both what the source shows and what
 * a separate read of the file finds. A source holds a position, at times a pending change, and a
 * list of positions that a worker may read in the background. Moves, update and closing write the
 * pending change, while refresh drops it and returns to the first record. Several tests let a
 * second connection alter the same file, to see how the source copes with rows that vanish or
 * appear. The criterion parser behind the finds is tested by itself at the end.
 */
#include "store/RecordSource.h"

#include "OpenedOrganizer.h"
#include "support/TempOrganizer.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <chrono>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <thread>

using store::RecordSource;
using store::Table;
using testing_support::records;
using testing_support::TempOrganizer;

namespace {

// Takes one field from each row in table order, so that a single comparison covers the texts,
// their order and the number of rows.
std::vector<std::string> column(const std::vector<store::Record>& rows, const std::string& field) {
    std::vector<std::string> values;
    for (const auto& row : rows)
        values.push_back(row.at(field));
    return values;
}

class RecordSourceTest : public store_test::OpenedOrganizer {};

TEST_F(RecordSourceTest, MovesReachEveryRecordAndStopAtTheEnds) {
    open({.phone = records("FName", {"Ann", "Bob", "Cy"})});
    RecordSource data(connection, Table::Phone);
    EXPECT_EQ(data.recordCount(), 3);
    EXPECT_TRUE(data.moveLast());
    EXPECT_EQ(data.field("FName"), "Cy");
    // Positions count from 0, so the last of three records is at 2.
    EXPECT_EQ(data.absolutePosition(), 2);
    EXPECT_TRUE(data.moveFirst());
    // Field names match in any letter case: "fname" reads the same field as "FName".
    EXPECT_EQ(data.field("fname"), "Ann");
    EXPECT_TRUE(data.moveNext());
    EXPECT_EQ(data.field("FName"), "Bob");
    EXPECT_EQ(data.absolutePosition(), 1);
    EXPECT_TRUE(data.movePrevious());
    EXPECT_EQ(data.absolutePosition(), 0);
}

TEST_F(RecordSourceTest, MovePreviousFromFirstLeavesNoRecordAndMoveNextReturnsToIt) {
    open({.phone = records("FName", {"Ann", "Bob"})});
    RecordSource data(connection, Table::Phone);
    data.moveFirst();
    // Stepping back from the first record counts as a success: the place before it is a real one,
    // shown as position -1, though no record is current there.
    EXPECT_TRUE(data.movePrevious());
    EXPECT_EQ(data.absolutePosition(), -1);
    EXPECT_FALSE(data.hasCurrentRecord());
    // Reading a field with no current record gives an empty text, not an error.
    EXPECT_EQ(data.field("FName"), "");
    EXPECT_TRUE(data.moveNext());
    EXPECT_EQ(data.absolutePosition(), 0);
    EXPECT_EQ(data.field("FName"), "Ann");
}

TEST_F(RecordSourceTest, AbsolutePositionSetsInRangeAndRefusesOutOfRange) {
    open({.planner = records("Event", {"a", "b", "c", "d"})});
    RecordSource data(connection, Table::Planner);
    EXPECT_TRUE(data.setAbsolutePosition(3));
    EXPECT_EQ(data.field("Event"), "d");
    // Four records have the positions 0 to 3, so 4, the count itself, is the first one too high. A
    // refused position leaves the source where it was.
    for (long outside : {-1L, 4L, 100L}) {
        EXPECT_FALSE(data.setAbsolutePosition(outside)) << outside;
        EXPECT_EQ(data.absolutePosition(), 3) << outside;
    }
}

TEST_F(RecordSourceTest, AMoveWritesThePendingChangeFirst) {
    open({.phone = records("FName", {"Ann", "Bob"})});
    {
        RecordSource data(connection, Table::Phone);
        data.moveFirst();
        data.edit();
        ASSERT_TRUE(data.setField("LName", "Smith"));
        ASSERT_TRUE(data.moveNext());
        // Bob is current now. The pending texts belong to the record that was left and must not
        // show through on the next one.
        EXPECT_EQ(data.field("LName"), "");
        // Read from the file while the source is still open: the move itself stored "Smith", and
        // in Ann's row, not in the row it arrived at.
        EXPECT_EQ(column(organizer->table(Table::Phone), "LName"), (std::vector<std::string>{"Smith", ""}));
        // A change made without Edit, as a bound field set by code, is written by the move too.
        data.setField("MName", "Q");
        data.moveFirst();
    }
    // The "Q" was set on Bob and the move went to Ann, so it belongs in the second row.
    EXPECT_EQ(column(organizer->table(Table::Phone), "MName"), (std::vector<std::string>{"", "Q"}));
}

TEST_F(RecordSourceTest, RefreshDropsThePendingChangeAndShowsTheFirstRecord) {
    open({.journal = records("Entry", {"one", "two"})});
    RecordSource data(connection, Table::Journal);
    data.moveLast();
    data.edit();
    data.setField("Entry", "changed");
    EXPECT_TRUE(data.refresh());
    EXPECT_EQ(data.absolutePosition(), 0);
    EXPECT_EQ(data.field("Entry"), "one");
    // This move would write a change that was still pending, so finding "two" in the file
    // afterwards shows that the refresh dropped it for good.
    data.moveLast();
    EXPECT_EQ(column(organizer->table(Table::Journal), "Entry"), (std::vector<std::string>{"one", "two"}));
}

TEST_F(RecordSourceTest, AddNewAppendsOnUpdateAndReturnsToThePreviousRecord) {
    open({.phone = records("FName", {"Ann", "Bob"})});
    RecordSource data(connection, Table::Phone);
    data.moveFirst();
    ASSERT_TRUE(data.addNew());
    // A new record starts out blank and does not take over the texts of Ann, who was current
    // before.
    EXPECT_EQ(data.field("FName"), "");
    data.setField("FName", "Zed");
    ASSERT_TRUE(data.update());
    EXPECT_EQ(data.recordCount(), 3);
    // Zed is stored at the end, but the source goes back to the record that was current when
    // addNew was called.
    EXPECT_EQ(data.field("FName"), "Ann");
    data.moveLast();
    EXPECT_EQ(data.field("FName"), "Zed");
    EXPECT_EQ(column(organizer->table(Table::Phone), "FName"),
              (std::vector<std::string>{"Ann", "Bob", "Zed"}));
}

TEST_F(RecordSourceTest, NewRecordWrittenByMovePreviousThenMoveNext) {
    open({.phone = records("FName", {"Ann"})});
    RecordSource data(connection, Table::Phone);
    data.moveFirst();
    data.addNew();
    data.setField("FName", "New");
    // The move stores the new record first and then steps back from Ann, where the addition began,
    // to the place before her. That is why the following moveNext lands on Ann and not on the new
    // record.
    EXPECT_TRUE(data.movePrevious());
    EXPECT_TRUE(data.moveNext());
    EXPECT_EQ(data.field("FName"), "Ann");
    data.moveLast();
    EXPECT_EQ(data.field("FName"), "New");
    EXPECT_EQ(organizer->table(Table::Phone).size(), 2u);
}

TEST_F(RecordSourceTest, UpdateWithNothingPendingFails) {
    open({});
    RecordSource data(connection, Table::Journal);
    // With no edit, addition or changed field there is nothing to write, and update says so by
    // returning false.
    EXPECT_FALSE(data.update());
}

TEST_F(RecordSourceTest, DeleteLeavesNoCurrentRecordUntilTheNextMove) {
    open({.journal = records("Entry", {"a", "b", "c"})});
    RecordSource data(connection, Table::Journal);
    data.setAbsolutePosition(1);
    ASSERT_TRUE(data.deleteCurrent());
    EXPECT_EQ(data.recordCount(), 2);
    // After the removal the source stands on the gap where "b" was: no record is current, so the
    // position reads -1 as it does before the first record.
    EXPECT_EQ(data.absolutePosition(), -1);
    // A second delete must not take a neighbour of the removed record.
    EXPECT_FALSE(data.deleteCurrent());
    // From the gap the next record is "c", the one that followed "b". Moving on from "c" itself
    // would skip it.
    EXPECT_TRUE(data.moveNext());
    EXPECT_EQ(data.field("Entry"), "c");
    EXPECT_EQ(column(organizer->table(Table::Journal), "Entry"), (std::vector<std::string>{"a", "c"}));
}

TEST_F(RecordSourceTest, FindsMatchFieldNamesInAnyCaseAndTextsExactly) {
    open({.planner = {
              {{"WithWho", "Ann"}}, {{"WithWho", "ann"}}, {{"WithWho", "Ann"}}, {{"WithWho", "O'Brien"}}}});
    RecordSource data(connection, Table::Planner);
    struct Case {
        std::string criterion;
        std::vector<long> positions;
    };
    // A criterion is taken as a field name and a plain text, never as SQL: in the last case the
    // text is x' OR 1=1 --, which no record holds, so nothing is found. An unknown field or
    // missing quotes likewise find nothing.
    const Case cases[] = {
        {"withwho='Ann'", {0, 2}},  {"WITHWHO='ann'", {1}},
        {"withwho='O'Brien'", {3}}, // everything between the first =' and the final ' is the text
        {"withwho='Nobody'", {}},   {"nosuchfield='Ann'", {}},
        {"withwho=Ann", {}},        {"withwho='x' OR 1=1 --'", {}},
    };
    for (const Case& c : cases) {
        std::vector<long> found;
        // findFirst begins at the start of the table wherever the last case left off, and findNext
        // goes on from the hit. For 'Ann' that gives 0, then 2, then no match, which ends the
        // loop.
        for (bool hit = data.findFirst(c.criterion); hit && !data.noMatch(); hit = data.findNext(c.criterion))
            found.push_back(data.absolutePosition());
        EXPECT_EQ(found, c.positions) << c.criterion;
        // noMatch has to be set after the last search, and also when the criterion could not be
        // used at all.
        EXPECT_TRUE(data.noMatch()) << c.criterion;
    }
}

TEST_F(RecordSourceTest, TextSurvivesARoundTripWhateverItsCharacters) {
    // Mixes characters that tend to get lost or altered: one beyond 16 bits, both kinds of quotes,
    // a backslash, the wildcards of LIKE, a tab, and both kinds of line ending.
    const std::string text = "Zoë 𝄞 日本語 \"quotes\" 'apostrophe' \\ % _ \t tab\nline two\r\n";
    open({});
    {
        RecordSource data(connection, Table::Journal);
        data.moveFirst();
        data.setField("Entry", text);
        ASSERT_TRUE(data.update());
    }
    EXPECT_EQ(organizer->table(Table::Journal).at(0).at("Entry"), text);
    // A newly made source already stands on the first record, so the text can be read without a
    // move.
    RecordSource again(connection, Table::Journal);
    EXPECT_EQ(again.field("Entry"), text);
}

TEST_F(RecordSourceTest, StoreFieldNowWritesOneFieldAndKeepsOtherChangesPending) {
    open({.phone = records("FName", {"Ann"})});
    RecordSource data(connection, Table::Phone);
    data.setField("LName", "Pending");
    ASSERT_TRUE(data.storeFieldNow("printflag", "1"));
    // Read between the two writes: the flag is in the file, while the last name exists only in the
    // source. Storing one field at once must neither carry the other along nor forget it.
    auto stored = organizer->table(Table::Phone).at(0);
    EXPECT_EQ(stored.at("printflag"), "1");
    EXPECT_EQ(stored.at("LName"), "");
    EXPECT_TRUE(data.isDirty());
    EXPECT_TRUE(data.update());
    EXPECT_EQ(organizer->table(Table::Phone).at(0).at("LName"), "Pending");
}

TEST_F(RecordSourceTest, ClosingWritesThePendingChange) {
    open({.phone = records("FName", {"Ann"})});
    {
        // No move and no update follows here; the end of the block destroys the source, and that
        // alone has to write the change.
        RecordSource data(connection, Table::Phone);
        data.edit();
        data.setField("FName", "Anne");
    }
    EXPECT_EQ(organizer->table(Table::Phone).at(0).at("FName"), "Anne");
}

TEST_F(RecordSourceTest, AnUntouchedAdditionIsNotStoredByAMove) {
    open({.journal = records("Entry", {"a"})});
    RecordSource data(connection, Table::Journal);
    // No field is set after addNew, so there is nothing worth keeping: the move drops the blank
    // record, and neither the file nor the count grows.
    data.addNew();
    data.moveFirst();
    EXPECT_EQ(organizer->table(Table::Journal).size(), 1u);
    EXPECT_EQ(data.recordCount(), 1);
}

TEST_F(RecordSourceTest, EmptyTableHasNoCurrentRecord) {
    open({.journal = records("Entry", {"a"})});
    RecordSource data(connection, Table::Journal);
    ASSERT_TRUE(data.deleteCurrent());
    // With the only record gone, even moving to the first fails.
    EXPECT_FALSE(data.moveFirst());
    EXPECT_EQ(data.recordCount(), 0);
    EXPECT_EQ(data.absolutePosition(), -1);
    // Without a record there is nothing to change, so setField and edit refuse. Adding is the way
    // out of an empty table.
    EXPECT_FALSE(data.setField("Entry", "x"));
    EXPECT_FALSE(data.edit());
    EXPECT_TRUE(data.addNew());
    data.setField("Entry", "first again");
    EXPECT_TRUE(data.update());
    EXPECT_EQ(data.recordCount(), 1);
}

// Another organizer on the same file, over a connection of its own, removes the second planner record.
void removeSecondAppointmentElsewhere(const std::filesystem::path& file) {
    // The connection lives only as long as this function, so the other organizer is gone again
    // when it returns. A failed ASSERT leaves just this helper, not the test that called it.
    RecordSource theirs(store::Connection::open(file), Table::Planner);
    ASSERT_TRUE(theirs.setAbsolutePosition(1));
    ASSERT_TRUE(theirs.deleteCurrent());
}

// Answers the question about a removed record with choice, counting the questions.
RecordSource::GoneRecordHandler answering(RecordSource::GoneRecordChoice choice, int& asked) {
    // The choice is copied, but the counter is held by reference and must outlive the source,
    // which may still ask while it closes.
    return [choice, &asked] {
        ++asked;
        return choice;
    };
}

// Two organizers on one file: the other removes the record this one is changing. The change is never
// dropped without a word: the handler is asked, and either the texts become a new record at the end
// or they stay pending with the reason, until a Refresh drops them.
TEST_F(RecordSourceTest, AChangeWhoseRecordAnotherConnectionRemovedIsAddedOrKept) {
    using Choice = RecordSource::GoneRecordChoice;
    for (const Choice choice : {Choice::AddAsNew, Choice::KeepPending}) {
        const bool add = choice == Choice::AddAsNew;
        SCOPED_TRACE(add ? "add as new" : "keep pending");
        open({.planner = {{{"Event", "Dentist"}},
                          {{"Date", "1/3/96"}, {"Event", "Lunch"}, {"Notes", "old"}},
                          {{"Event", "Tea"}}}});
        // Declared outside the source's block, so that it is still there when the source closes
        // and can be checked afterwards.
        int asked = 0;
        {
            RecordSource mine(connection, Table::Planner);
            mine.setGoneRecordHandler(answering(choice, asked));
            ASSERT_TRUE(mine.setAbsolutePosition(1));
            ASSERT_TRUE(mine.edit());
            mine.setField("Event", "Lunch moved");
            mine.setField("Notes", "typed");
            removeSecondAppointmentElsewhere(organizer->databasePath());

            const bool written = mine.update();
            // One update asks once, whichever answer it gets.
            EXPECT_EQ(asked, 1);
            const auto planner = organizer->table(Table::Planner);
            if (add) {
                EXPECT_TRUE(written);
                EXPECT_EQ(column(planner, "Event"),
                          (std::vector<std::string>{"Dentist", "Tea", "Lunch moved"}));
                EXPECT_EQ(planner.back().at("Notes"), "typed");
                // The date was never edited, yet it is in the new record: the source writes all
                // the texts it held for the lost record, not only the changed ones.
                EXPECT_EQ(planner.back().at("Date"), "1/3/96");
                EXPECT_EQ(mine.mode(), RecordSource::Mode::Browse);
                EXPECT_EQ(mine.writeOutcome(), RecordSource::WriteOutcome::Written);
                EXPECT_EQ(mine.field("Event"), "Lunch moved");
                // Three records, less the one removed elsewhere, plus the one added: the source's
                // count has taken in both.
                EXPECT_EQ(mine.recordCount(), 3);
                // Unlike an ordinary addition, which returns to the earlier record, this one stays
                // on the new record, since it holds what was being edited.
                EXPECT_EQ(mine.absolutePosition(), 2);
                EXPECT_TRUE(mine.moveFirst());
                EXPECT_TRUE(mine.moveLast());
                EXPECT_EQ(mine.field("Event"), "Lunch moved");
            } else {
                EXPECT_FALSE(written);
                EXPECT_EQ(column(planner, "Event"), (std::vector<std::string>{"Dentist", "Tea"}));
                EXPECT_EQ(mine.writeOutcome(), RecordSource::WriteOutcome::RecordGone);
                // The reason given has to name the file concerned.
                EXPECT_NE(mine.writeProblem().find(organizer->databasePath().string()), std::string::npos)
                    << mine.writeProblem();
                // The source is still editing, so the typed texts can be tried again or copied
                // elsewhere.
                EXPECT_EQ(mine.mode(), RecordSource::Mode::Editing);
                EXPECT_EQ(mine.field("Event"), "Lunch moved");
                EXPECT_EQ(mine.field("Notes"), "typed");
                // A move off the record meets the same and stays.
                EXPECT_FALSE(mine.moveNext());
                EXPECT_EQ(asked, 2);
                EXPECT_EQ(mine.field("Event"), "Lunch moved");
                // Refresh is the way out: it drops the texts, clears the failed outcome and counts
                // the two records that are left.
                EXPECT_TRUE(mine.refresh());
                EXPECT_EQ(mine.writeOutcome(), RecordSource::WriteOutcome::Written);
                EXPECT_EQ(mine.recordCount(), 2);
            }
        }
        // Nothing was left pending for the sources' closing to write or ask about.
        EXPECT_EQ(asked, add ? 1 : 2);
    }
}

// A change made while browsing (a Paste) and held through an addition meets the same when its record
// is gone: asked about once, added before the new record, or kept pending with the addition.
TEST_F(RecordSourceTest, AHeldChangeWhoseRecordAnotherConnectionRemovedIsAddedOrKept) {
    using Choice = RecordSource::GoneRecordChoice;
    for (const Choice choice : {Choice::AddAsNew, Choice::KeepPending}) {
        const bool add = choice == Choice::AddAsNew;
        SCOPED_TRACE(add ? "add as new" : "keep pending");
        open({.planner = {
                  {{"Event", "Dentist"}}, {{"Event", "Lunch"}, {"Notes", "old"}}, {{"Event", "Tea"}}}});
        int asked = 0;
        RecordSource mine(connection, Table::Planner);
        mine.setGoneRecordHandler(answering(choice, asked));
        ASSERT_TRUE(mine.setAbsolutePosition(1));
        // Set while browsing, without edit. The addNew that follows does not write this change but
        // holds it, so that the later update has two things to store: this record and the new one.
        ASSERT_TRUE(mine.setField("Event", "Pasted Lunch"));
        ASSERT_TRUE(mine.addNew());
        mine.setField("Event", "New one");
        removeSecondAppointmentElsewhere(organizer->databasePath());

        const bool written = mine.update();
        EXPECT_EQ(asked, 1);
        const auto planner = organizer->table(Table::Planner);
        if (add) {
            EXPECT_TRUE(written);
            // The held change is stored before the addition, so the rescued record comes third and
            // the new one last.
            EXPECT_EQ(column(planner, "Event"),
                      (std::vector<std::string>{"Dentist", "Tea", "Pasted Lunch", "New one"}));
            // Only the event was pasted; the notes come from the record as it was read before its
            // removal.
            EXPECT_EQ(planner[2].at("Notes"), "old");
            // Three records, less one removed, plus the rescued one and the new one, make four.
            EXPECT_EQ(mine.recordCount(), 4);
        } else {
            EXPECT_FALSE(written);
            // Neither of the two was stored: when the held change cannot be written, the addition
            // waits with it.
            EXPECT_EQ(column(planner, "Event"), (std::vector<std::string>{"Dentist", "Tea"}));
            EXPECT_EQ(mine.writeOutcome(), RecordSource::WriteOutcome::RecordGone);
            // The source is still adding and shows the new record's text, so nothing that was
            // typed is lost.
            EXPECT_EQ(mine.mode(), RecordSource::Mode::Adding);
            EXPECT_EQ(mine.field("Event"), "New one");
            EXPECT_TRUE(mine.refresh());
            EXPECT_EQ(mine.recordCount(), 2);
        }
    }
}

// The table's rowids in order, read back with SQLite.
std::vector<std::int64_t> rowidsIn(const std::filesystem::path& file, Table table) {
    // Uses a separate connection, so the list owes nothing to what the source under test has read
    // or noted.
    SQLite::Database db(file.string(), SQLite::OPEN_READONLY);
    SQLite::Statement query(db, "SELECT rowid FROM \"" + std::string(store::tableName(table)) +
                                    "\" ORDER BY rowid");
    std::vector<std::int64_t> rowids;
    while (query.executeStep())
        rowids.push_back(query.getColumn(0).getInt64());
    return rowids;
}

// Every rowid of the file at its index, and no other.
void expectPositionsMatch(const RecordSource& data, const std::vector<std::int64_t>& rowids) {
    ASSERT_EQ(data.recordCount(), static_cast<long>(rowids.size()));
    // ASSERT ends the helper at the first wrong position, which spares thousands of failures when
    // one missed row shifts all those after it.
    for (size_t i = 0; i < rowids.size(); ++i)
        ASSERT_EQ(data.positionOfRowid(rowids[i]), static_cast<long>(i)) << "rowid " << rowids[i];
    // One above the highest rowid cannot be in the table, so it must have no position. The list
    // must not be empty, as back() needs an element.
    EXPECT_EQ(data.positionOfRowid(rowids.back() + 1), -1);
}

TEST_F(RecordSourceTest, PositionsReadByTheWorkerKeepTheChangesMadeWhileItRead) {
    std::vector<std::string> names;
    // Enough records that the worker may well still be reading when the changes below are made.
    for (int i = 0; i < 20000; ++i)
        names.push_back("N" + std::to_string(i));
    open({.phone = records("FName", names)});
    RecordSource data(connection, Table::Phone);
    std::promise<void> told;
    // The listener must be told once only: a second set_value on the same promise would throw.
    data.setPositionsListener([&told] { told.set_value(); });
    // At once, while the worker may still be reading: remove the second record, add two at the end.
    EXPECT_EQ(data.absolutePosition(), 0);
    ASSERT_TRUE(data.moveNext());
    EXPECT_EQ(data.absolutePosition(), 1);
    ASSERT_TRUE(data.deleteCurrent());
    ASSERT_TRUE(data.moveNext());
    EXPECT_EQ(data.field("FName"), "N2");
    // N1 is gone, so N2 has moved up from position 2 to 1. This has to hold whether or not the
    // worker has finished.
    EXPECT_EQ(data.absolutePosition(), 1);
    for (const char* added : {"Added1", "Added2"}) {
        // Each update returns to N2, so the second addition starts from the same record as the
        // first.
        data.addNew();
        data.setField("FName", added);
        ASSERT_TRUE(data.update());
    }
    // The limit turns a worker that never reports into a failed test instead of one that hangs.
    ASSERT_EQ(told.get_future().wait_for(std::chrono::minutes(1)), std::future_status::ready);
    EXPECT_TRUE(data.positionsKnown());
    // 20000 records, less the one removed, plus the two added. What the worker read has to be
    // merged with these changes, not put in their place.
    EXPECT_EQ(data.knownRecordCount(), 20001);
    expectPositionsMatch(data, rowidsIn(organizer->databasePath(), Table::Phone));
    data.moveLast();
    EXPECT_EQ(data.field("FName"), "Added2");
    EXPECT_EQ(data.absolutePosition(), 20000);
    // With N1 gone, N19999 has moved from 19999 to 19998, and the two additions follow at 19999
    // and 20000.
    EXPECT_TRUE(data.setAbsolutePosition(19998));
    EXPECT_EQ(data.field("FName"), "N19999");
}

TEST_F(RecordSourceTest, AWorkerThatCannotReadThePositionsLeavesThemToTheSourcesThread) {
    // A file big enough that the positions are left to a worker, moved away before the worker opens it
    // by its name; the source's own connection still reads it.
    open({.phone = records("HNotes", std::vector<std::string>(400, std::string(4000, 'n')))});
    const std::filesystem::path file = organizer->databasePath();
    // 400 notes of 4000 characters make 1,600,000 bytes, above the 1,048,576 compared here. The
    // check keeps the test from passing on a file too small for it.
    ASSERT_GT(std::filesystem::file_size(file), 1u << 20);
    RecordSource data(connection, Table::Phone);
    const std::filesystem::path moved = file.string() + ".moved";
    std::filesystem::rename(file, moved);

    EXPECT_FALSE(data.positionsKnown());
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    // Polls with a deadline, since no listener is set here to tell when the worker stops.
    while (data.positionsBeingRead() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(data.positionsBeingRead()) << "the worker never ended";
    EXPECT_FALSE(data.positionsKnown());
    // knownRecordCount only tells what is known already: it gives no value where recordCount would
    // go and read.
    EXPECT_EQ(data.knownRecordCount(), std::nullopt);
    // recordCount needs an answer, so the source reads the positions itself over its open
    // connection, and from then on they are known.
    EXPECT_EQ(data.recordCount(), 400);
    EXPECT_TRUE(data.positionsKnown());
    EXPECT_TRUE(data.setAbsolutePosition(399));
    // Puts the file back where the organizer's path still points.
    std::filesystem::rename(moved, file);
}

TEST_F(RecordSourceTest, RefreshReadsThePositionsAgainOnlyWhenOthersAddedOrRemovedRows) {
    open({.journal = records("Entry", {"a", "b", "c"})});
    RecordSource data(connection, Table::Journal);
    // Asking for the count makes the positions known before the changes, so the refresh below has
    // something to keep.
    ASSERT_EQ(data.recordCount(), 3);
    data.setAbsolutePosition(1);
    data.deleteCurrent();
    data.addNew();
    data.setField("Entry", "d");
    data.update();
    // Since the positions were read, "b" went and "d" came, both through this source. It has kept
    // its list up to date, so the refresh need not read it again.
    ASSERT_TRUE(data.refresh());
    EXPECT_TRUE(data.positionsKnown()) << "its own changes made it read the positions again";
    expectPositionsMatch(data, rowidsIn(organizer->databasePath(), Table::Journal));

    // Appended behind its back: not in the record set until a refresh.
    store::appendRecords(organizer->databasePath(), Table::Journal, records("Entry", {"by another program"}));
    // The file holds four records by now, but the set stays at the three it knew until it is
    // refreshed.
    EXPECT_EQ(data.recordCount(), 3);
    data.moveLast();
    EXPECT_EQ(data.field("Entry"), "d");
    // This has to agree with the count: the row after "d" in the file is not part of the set yet.
    EXPECT_FALSE(data.hasRecordAfterCurrent());
    // This time a row came from elsewhere, so the positions have to be read again, giving 3 + 1 =
    // 4.
    ASSERT_TRUE(data.refresh());
    EXPECT_EQ(data.recordCount(), 4);
    data.moveLast();
    EXPECT_EQ(data.field("Entry"), "by another program");
    expectPositionsMatch(data, rowidsIn(organizer->databasePath(), Table::Journal));
}

TEST_F(RecordSourceTest, TellsWhetherARecordFollowsWithoutThePositions) {
    open({.planner = records("Event", {"a", "b", "c"})});
    RecordSource data(connection, Table::Planner);
    EXPECT_TRUE(data.hasRecordAfterCurrent());
    data.movePrevious();
    EXPECT_TRUE(data.hasRecordAfterCurrent()) << "before the first";
    data.moveLast();
    EXPECT_FALSE(data.hasRecordAfterCurrent());
    data.movePrevious();
    // Removes "b" after stepping back from "c", which leaves the source on the gap with "c" still
    // to come.
    data.deleteCurrent();
    EXPECT_TRUE(data.hasRecordAfterCurrent()) << "on the gap before the last";
    data.moveLast();
    data.moveNext();
    EXPECT_FALSE(data.hasRecordAfterCurrent()) << "past the last";
}

TEST(RecordSourceWithoutFile, EveryOperationFailsQuietly) {
    // A null connection stands for no file. Callers may use such a source without checking first:
    // operations return false, the count is 0 and texts are empty.
    RecordSource data(nullptr, Table::Phone);
    EXPECT_FALSE(data.isOpen());
    EXPECT_FALSE(data.moveFirst());
    EXPECT_FALSE(data.moveNext());
    EXPECT_FALSE(data.findFirst("fname='a'"));
    EXPECT_TRUE(data.noMatch());
    EXPECT_FALSE(data.addNew());
    EXPECT_FALSE(data.update());
    EXPECT_FALSE(data.refresh());
    EXPECT_EQ(data.recordCount(), 0);
    EXPECT_EQ(data.field("FName"), "");
}

TEST(CriterionParser, SplitsFieldAndText) {
    struct Case {
        std::string criterion;
        bool ok;
        std::string field, value;
    };
    // A criterion needs a field name, then =', and a final apostrophe; what lies between is the
    // text, taken as it is. So spaces stay, a doubled apostrophe stays doubled, and an empty text
    // is allowed, but an empty field name is not.
    const Case cases[] = {
        {"fname='Ann'", true, "fname", "Ann"},
        {"fname=''", true, "fname", ""},
        {"fname='It''s'", true, "fname", "It''s"},
        {"fname=' a '", true, "fname", " a "},
        {"='x'", false, "", ""},
        {"fname='x", false, "", ""},
        {"fname=x'", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        std::string field, value;
        EXPECT_EQ(store::parseCriterion(c.criterion, field, value), c.ok) << c.criterion;
        // After a refusal the two outputs are not looked at: they mean something only when the
        // answer is true.
        if (c.ok) {
            EXPECT_EQ(field, c.field);
            EXPECT_EQ(value, c.value);
        }
    }
}

} // namespace
