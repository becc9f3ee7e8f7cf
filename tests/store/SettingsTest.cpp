// Typed settings straight over the Config record: no QApplication in this program.
#include "store/Settings.h"

#include "store/Create.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>

namespace {

using store::RemovalConfirmation;
using store::SearchMethod;
using store::Table;

class SettingsTest : public testing::Test {
protected:
    SettingsTest() {
        // The random number gives each test a folder of its own, so runs at the same time do not
        // disturb one another.
        std::random_device random;
        folder = std::filesystem::temp_directory_path() / ("kestrova-settings-" + std::to_string(random()));
        std::filesystem::create_directories(folder);
    }
    // Connections are locals of the tests, so they are closed before the folder is removed.
    ~SettingsTest() override { std::filesystem::remove_all(folder); }

    // Only the fields given are set; the rest keep what a new database starts with. The connection
    // returned is opened on the finished file.
    std::shared_ptr<store::Connection> create(const store::Record& settings) {
        store::NewDatabase content;
        for (const auto& [field, text] : settings)
            content.settings[field] = text;
        store::createOrganizerDatabase(file(), content);
        return store::Connection::open(file());
    }
    std::filesystem::path file() const { return folder / "Kestrova.mdb"; }
    // Reads by the file's path and not through the test's connection, so it shows what was really
    // stored. The table must hold a record.
    store::Record stored() const { return store::readTable(file(), Table::Config).at(0); }
    // The whole file as it is, so that even a write that changes no setting would show.
    std::string bytes() const {
        std::ifstream in(file(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::filesystem::path folder;
};

struct ReadCase {
    const char* field;
    const char* text;
    // What the one setting the field feeds reads as.
    std::function<bool(const store::Settings&)> reads;
};

TEST_F(SettingsTest, StoredTextsReadTrimmedWithLetterCaseCounting) {
    // Spaces around a stored text do not count, but for the switches letter case does: " true "
    // opens Phone, "True" and "yes" do not. The search method goes by the number after "true",
    // with an empty text meaning none. A caption is the user's own text and keeps its spaces.
    const ReadCase cases[] = {
        {"phone", " true ", [](auto& s) { return s.opensOn(Table::Phone); }},
        {"phone", "True", [](auto& s) { return !s.opensOn(Table::Phone); }},
        {"calendar", "true", [](auto& s) { return s.opensOn(Table::Planner) && !s.opensOn(Table::Journal); }},
        {"journal", "yes", [](auto& s) { return !s.opensOn(Table::Journal); }},
        {"searchph", "  true", [](auto& s) { return s.searches(Table::Phone); }},
        {"searchca", "false", [](auto& s) { return !s.searches(Table::Planner); }},
        {"searchjo", "TRUE", [](auto& s) { return !s.searches(Table::Journal); }},
        {"search", "true1", [](auto& s) { return s.searchMethod() == SearchMethod::Containing; }},
        {"search", " true2 ", [](auto& s) { return s.searchMethod() == SearchMethod::Specific; }},
        {"search", "true3", [](auto& s) { return s.searchMethod() == SearchMethod::None; }},
        {"search", "", [](auto& s) { return s.searchMethod() == SearchMethod::None; }},
        {"DeleteConfirm", "yes", [](auto& s) { return s.removalConfirmation() == RemovalConfirmation::Ask; }},
        {"DeleteConfirm", " no ",
         [](auto& s) { return s.removalConfirmation() == RemovalConfirmation::DontAsk; }},
        // Only "no", in any letter case, removes without asking.
        {"DeleteConfirm", "No",
         [](auto& s) { return s.removalConfirmation() == RemovalConfirmation::DontAsk; }},
        {"DeleteConfirm", " NO",
         [](auto& s) { return s.removalConfirmation() == RemovalConfirmation::DontAsk; }},
        {"DeleteConfirm", "Yes", [](auto& s) { return s.removalConfirmation() == RemovalConfirmation::Ask; }},
        {"DeleteConfirm", "nope",
         [](auto& s) { return s.removalConfirmation() == RemovalConfirmation::Ask; }},
        {"DeleteConfirm", "", [](auto& s) { return s.removalConfirmation() == RemovalConfirmation::Ask; }},
        {"CustomCal", "  Reminder ", [](auto& s) { return s.captions[2] == "  Reminder "; }},
    };
    for (const ReadCase& c : cases) {
        // Each case gets a new file; the last round's connection has already gone out of scope.
        std::filesystem::remove(file());
        auto connection = create({{c.field, c.text}});
        const auto settings = store::readSettings(*connection);
        ASSERT_TRUE(settings.has_value()) << c.field;
        EXPECT_TRUE(c.reads(*settings)) << c.field << "=\"" << c.text << "\"";
    }
}

TEST_F(SettingsTest, WritingChangesOnlyWhatChangedAndKeepsOtherTextsAsStored) {
    // " true ", "true9" and "No" are texts the setters would not write themselves, so any needless
    // rewriting of them would show below.
    auto connection = create({{"phone", " true "},
                              {"calendar", "false"},
                              {"journal", "false"},
                              {"searchjo", "false"},
                              {"search", "true9"},
                              {"DeleteConfirm", "No"},
                              {"CustomCal", "Reminder"}});
    store::Settings settings = store::readSettings(*connection).value();
    settings.setSearched(Table::Journal, true);
    // Commas, quotes, a semicolon and a question mark have to reach the file unaltered.
    settings.captions[2] = "Bring, \"this\"; ok?";
    ASSERT_TRUE(store::writeSettings(*connection, settings));

    store::Record expected = stored();
    // Phone was not touched, so its spaces are still there, even though the setting reads as plain
    // true.
    EXPECT_EQ(expected.at("phone"), " true ");
    EXPECT_EQ(expected.at("search"), "true9");
    EXPECT_EQ(expected.at("DeleteConfirm"), "No");
    EXPECT_EQ(expected.at("searchjo"), "true");
    EXPECT_EQ(expected.at("CustomCal"), "Bring, \"this\"; ok?");

    // The writers keep to the organizer's own texts.
    settings.setStartupModule(Table::Journal);
    settings.setSearchMethod(SearchMethod::Containing);
    // "No" already meant not asking, yet the stored text becomes "no" below: setting a value puts
    // in the organizer's own text even where the meaning stays the same.
    settings.setConfirmRemoval(false);
    ASSERT_TRUE(store::writeSettings(*connection, settings));
    expected = stored();
    // Choosing a startup module switches the others off, so Phone turns from " true " to "false"
    // when Journal is set.
    EXPECT_EQ(expected.at("phone"), "false");
    EXPECT_EQ(expected.at("calendar"), "false");
    EXPECT_EQ(expected.at("journal"), "true");
    EXPECT_EQ(expected.at("search"), "true1");
    EXPECT_EQ(expected.at("DeleteConfirm"), "no");
    EXPECT_EQ(store::readSettings(*connection), settings);

    // Nothing changed: the file is not written at all.
    const std::string before = bytes();
    ASSERT_TRUE(store::writeSettings(*connection, settings));
    EXPECT_EQ(bytes(), before);
}

// Only files of other programs have no settings record: it reads as none, and the first settings
// written go into a new record of exactly those texts, which later writes change in place.
TEST_F(SettingsTest, AConfigTableWithoutARecordGetsOneWhenSettingsAreWritten) {
    auto connection = create({});
    // Removes the record but leaves the table, which is the state a file from elsewhere may be in.
    connection->db().exec("DELETE FROM Config");
    const std::string before = bytes();
    EXPECT_FALSE(store::readSettings(*connection).has_value());

    // Settings all empty, as such a file reads: nothing to store, and the file is left alone.
    EXPECT_TRUE(store::writeSettings(*connection, store::Settings{}));
    // The write above counts as a success although it stored nothing: empty settings do not create
    // a record.
    EXPECT_EQ(bytes(), before);

    store::Settings settings;
    settings.setStartupModule(Table::Planner);
    settings.captions[3] = "Weather";
    const store::SettingsWrite write = store::writeSettings(*connection, settings);
    EXPECT_TRUE(write.written()) << write.problem;
    const auto records = store::readTable(file(), Table::Config);
    ASSERT_EQ(records.size(), 1u);
    // Choosing the planner fills all three startup fields, two with "false" and one with "true".
    // The search method was never set, so it stays empty and is not given a default.
    EXPECT_EQ(records[0].at("phone"), "false");
    EXPECT_EQ(records[0].at("calendar"), "true");
    EXPECT_EQ(records[0].at("journal"), "false");
    EXPECT_EQ(records[0].at("CustomJour"), "Weather");
    EXPECT_EQ(records[0].at("search"), "");
    EXPECT_EQ(store::readSettings(*connection), settings);

    settings.captions[3] = "Sky";
    ASSERT_TRUE(store::writeSettings(*connection, settings));
    // Still one record: the second write finds the one made by the first and changes it, instead
    // of adding another.
    ASSERT_EQ(store::readTable(file(), Table::Config).size(), 1u);
    EXPECT_EQ(stored().at("CustomJour"), "Sky");
}

// A write the file refuses says why, naming the file; nothing of it is stored.
TEST_F(SettingsTest, ARefusedWriteGivesTheReason) {
    auto connection = create({});
    // Read before the lock is taken, because the lock below would keep this connection from
    // reading too.
    store::Settings settings = store::readSettings(*connection).value();
    settings.captions[0] = "Pet";
    const std::string before = bytes();
    // Another connection holds the file: the write cannot have it.
    auto other = store::Connection::open(file());
    // Takes the lock at once, without waiting for a first write, and holds it until the rollback.
    other->db().exec("BEGIN EXCLUSIVE");
    const store::SettingsWrite write = store::writeSettings(*connection, settings);
    // Ends the lock before any check, so the file can be read again for the comparison of its
    // bytes.
    other->db().exec("ROLLBACK");
    EXPECT_FALSE(write.written());
    EXPECT_NE(write.problem.find(file().string()), std::string::npos) << write.problem;
    // SQLite's own words for a busy file have to come through in the reason.
    EXPECT_NE(write.problem.find("locked"), std::string::npos) << write.problem;
    EXPECT_EQ(bytes(), before);
}

} // namespace
