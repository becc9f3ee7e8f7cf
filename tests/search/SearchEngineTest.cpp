// The search logic without a window: the containing comparison and both search methods over a file.
#include "search/SearchEngine.h"

#include "search/ContainsMatcher.h"
#include "store/RecordSource.h"
#include "support/TempOrganizer.h"

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

using search::ContainsMatcher;
using store::Table;
using testing_support::records;
using testing_support::TempOrganizer;

namespace {

TEST(ContainsMatcher, IgnoresLetterCaseTheUnicodeWay) {
    struct Case {
        const char* phrase;
        const char* text;
        bool found;
    };
    // Folding changes letter case and leaves accents alone, so "ecole" is not found in "école".
    // The Kelvin sign takes three bytes in UTF-8 and a plain k one, so a match may differ in byte
    // length from the phrase. "Joanne" in "Jo" covers a phrase longer than the text. In the last
    // row the capital sharp s folds to the small one.
    const Case cases[] = {
        {"ann", "Joanne", true},
        {"ANN", "joanne", true},
        {"Joanne", "Jo", false},
        {"ÉCOLE", "à l'école", true},
        {"école", "ÉCOLE", true},
        {"ecole", "école", false},
        {"οδυσσεας", "ΟΔΥΣΣΕΑΣ", true}, // final and medial sigma fold alike
        {"k", "\u212A only", true},     // the Kelvin sign folds to k
        {"\u212A", "kilo", true},       // and a phrase holding it finds a plain k
        {"\u212A", "no match", false},
        {"%", "100%", true},
        {"%", "100", false},
        {"a_b", "aXb", false},
        {"[x]", "x", false},
        {"*", "star", false},
        {"\\", "C:\\tmp", true},
        {"o'brien", "Mr O'Brien", true},
        {"\"q\"", "say \"Q\"", true},
        {"line two", "Line one\nLINE TWO", true},
        {"one\nline", "Line one\nLINE TWO", true},
        {"ß", "STRAẞE", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContainsMatcher(QString::fromUtf8(c.phrase)).matches(c.text), c.found)
            << c.phrase << " in " << c.text;
}

// Sets up what the engine needs in place of a window: a temporary file, a connection to it and one
// record source for each module table. The sources turn row ids into positions.
class SearchEngineTest : public ::testing::Test {
protected:
    void open(const store::NewDatabase& content) {
        organizer = std::make_unique<TempOrganizer>(content);
        openFile();
    }
    // Kept apart from open() so that a test can build its own file first. The organizer must exist
    // by then. Call it once per test, because it appends to sources and a second round would land
    // behind the first.
    void openFile() {
        connection = store::Connection::open(organizer->databasePath());
        // positionsOf() uses the table's numeric value as index into sources, so kModuleTables has
        // to list the tables in the order of their enum values, starting at 0.
        for (Table table : store::kModuleTables)
            sources.push_back(std::make_unique<store::RecordSource>(connection, table));
    }
    // Gives the engine a callback that turns a row id into the position the record source has for
    // it. The lambda holds a plain pointer, so it must not outlive the fixture's sources.
    search::PositionOfRowid positionsOf(Table table) {
        store::RecordSource* source = sources[static_cast<int>(table)].get();
        return [source](std::int64_t rowid) { return source->positionOfRowid(rowid); };
    }
    // "field@position=text" for each hit.
    std::vector<std::string> describe(const std::vector<search::Hit>& hits) {
        std::vector<std::string> described;
        for (const auto& hit : hits)
            described.push_back(hit.field->name() + "@" + std::to_string(hit.position) + "=" + hit.text);
        return described;
    }

    // Members are destroyed in reverse order: the sources first, then the fixture's hold on the
    // connection, then the temporary organizer. Keep this order when adding members.
    std::unique_ptr<TempOrganizer> organizer;
    std::shared_ptr<store::Connection> connection;
    std::vector<std::unique_ptr<store::RecordSource>> sources;
};

TEST_F(SearchEngineTest, ContainingTextIsFoundFieldByFieldWithLetterCaseIgnored) {
    open({.planner = {{{"Event", "Meet O'Brien"}, {"Notes", "o'brien's notes\nsecond line"}},
                      {{"Custom", "O'BRIEN"}, {"Location", "Cork"}},
                      {{"WithWho", "Obrien"}},
                      {{"Notes", "ÉCOLE d'O'Brien"}}}});
    // Field order comes before record order: Notes of record 3 precedes Custom of record 1.
    // "Obrien" in record 2 has no apostrophe and is not a hit.
    const std::vector<std::string> allOBriens = {"Event@0=Meet O'Brien",
                                                 "Notes@0=o'brien's notes\nsecond line",
                                                 "Notes@3=ÉCOLE d'O'Brien", "Custom@1=O'BRIEN"};
    struct Case {
        const char* phrase;
        std::vector<std::string> hits;
    };
    // The phrase "e" also brings in WithWho of record 2, which takes its place between Event and
    // Notes. "%" finds nothing, because it is plain text and no field holds one.
    const Case cases[] = {
        {"o'brien", allOBriens},
        {"O'Brien", allOBriens},
        {"'", allOBriens},
        {"e",
         {"Event@0=Meet O'Brien", "WithWho@2=Obrien", "Notes@0=o'brien's notes\nsecond line",
          "Notes@3=ÉCOLE d'O'Brien", "Custom@1=O'BRIEN"}},
        {"ÉCOLE", {"Notes@3=ÉCOLE d'O'Brien"}},
        {"école", {"Notes@3=ÉCOLE d'O'Brien"}},
        {"%", {}},
        {"none at all", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(search::searchContaining(*connection, Table::Planner, QString::fromUtf8(c.phrase),
                                                    positionsOf(Table::Planner))),
                  c.hits)
            << c.phrase;
}

TEST_F(SearchEngineTest, ReadsAFileWhoseFieldsAreSpelledInOtherLetterCaseOrHoldNothing) {
    organizer = std::make_unique<TempOrganizer>(TempOrganizer::Empty{});
    {
        // The inner block closes this connection before openFile() opens the file through the
        // store.
        SQLite::Database db(organizer->databasePath().string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        for (Table table : store::kAllTables) {
            std::string sql = "CREATE TABLE " + std::string(store::tableName(table)) + " (";
            for (const std::string& field : store::tableFields(table)) {
                std::string lower = field;
                std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
                // The first column follows the opening bracket directly and later ones get a
                // comma, which gives "(a TEXT, b TEXT".
                sql += (sql.back() == '(' ? "" : ", ") + lower + " TEXT";
            }
            db.exec(sql + ")");
        }
        // Columns an INSERT does not name are NULL as well, so nearly every field of these two
        // records is NULL. SQLite ignores letter case in table and column names.
        db.exec("INSERT INTO phone (fname, lname) VALUES ('Ann', NULL)");
        db.exec("INSERT INTO phone (fname, hcity) VALUES (NULL, 'Ann')");
        db.exec("INSERT INTO config (phone) VALUES ('true')");
    }
    openFile();
    // Hits carry the field names as the program spells them, "FName", although the file's columns
    // are in lower case. NULL fields are passed over and do not end the scan.
    EXPECT_EQ(describe(search::scanExact(*connection, Table::Phone, "Ann", positionsOf(Table::Phone))),
              (std::vector<std::string>{"FName@0=Ann", "HCity@1=Ann"}));
    EXPECT_EQ(describe(search::searchContaining(*connection, Table::Phone, "AN", positionsOf(Table::Phone))),
              (std::vector<std::string>{"FName@0=Ann", "HCity@1=Ann"}));
}

TEST_F(SearchEngineTest, RecordsTheSourceDoesNotKnowAreLeftOut) {
    open({.journal = records("Entry", {"Rain", "Rain"})});
    // The source has read its positions (and let go of the file) before another program adds a record.
    ASSERT_EQ(sources[static_cast<int>(Table::Journal)]->recordCount(), 2);
    // Written behind the record source's back: it has no position for this record.
    store::appendRecords(organizer->databasePath(), Table::Journal, records("Entry", {"Rain"}));
    // The scan reads the table itself and meets three equal entries. The third row id has no
    // position, so its hit is dropped instead of being listed with a made-up one.
    EXPECT_EQ(describe(search::scanExact(*connection, Table::Journal, "Rain", positionsOf(Table::Journal))),
              (std::vector<std::string>{"Entry@0=Rain", "Entry@1=Rain"}));
}

} // namespace
