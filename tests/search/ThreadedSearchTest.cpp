// The search on its worker threads: results in the document's order over generated books, and a search
// stopped by the user, by a new search or by leaving the tab, with the file held locked so it is surely
// still running when it is stopped.
#include "SearchTabFixture.h"
#include "search/SearchFields.h"
#include "store/Settings.h"
#include "support/FileBytes.h"

#include <QApplication>
#include <QProgressBar>
#include <QTest>
#include <SQLiteCpp/Database.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

using namespace search_testing;
using store::Table;
using testing_support::fileBytes;
using ui::Module;

namespace {

const std::initializer_list<Module> kAllModules = {Module::Phone, Module::Calendar, Module::Journal};

// How the generated books look: records per module, and the length of each record's long text.
struct Books {
    long records;
    std::size_t longText;
};

// Filler words that hold neither planted name in any letter case.
std::string filler(long index, std::size_t length) {
    static const char* const words[] = {"amber", "birch", "cedar", "delta",
                                        "ember", "fjord", "grove", "heron"};
    std::string text;
    unsigned state = static_cast<unsigned>(index) * 2654435761u + 12345u;
    while (text.size() < length) {
        state = state * 1103515245u + 12345u;
        text += words[(state >> 16) % 8];
        text += (state >> 8) % 9 == 0 ? '\n' : ' ';
    }
    return text;
}

// Each module's whole field and long text that names are planted in.
struct Planting {
    Table table;
    const char* wholeField;
    const char* otherField;
    const char* longField;
};
const Planting kPlantings[] = {{Table::Phone, "LName", "FName", "HNotes"},
                               {Table::Planner, "WithWho", "Event", "Notes"},
                               {Table::Journal, "Custom", "Date", "Entry"}};

// "Marsh" as a whole field in one record in 7 (with blanks around it in every other such record), inside
// the long text of one record in 5 and in lower case as a whole field of one in 13; "Quill" in one
// record in 400, as a whole field and in capitals inside the long text. Every 11th record is removed,
// so positions and rowids differ.
void makeBooks(const std::filesystem::path& file, const Books& books) {
    SQLite::Database db(file.string(), SQLite::OPEN_READWRITE);
    for (const Planting& planting : kPlantings) {
        db.exec("DELETE FROM " + std::string(store::tableName(planting.table)));
        const auto& fields = store::tableFields(planting.table);
        auto at = [&fields](const char* name) {
            return static_cast<std::size_t>(std::find(fields.begin(), fields.end(), name) - fields.begin());
        };
        store::appendRecords(
            file, planting.table, books.records, [&](long i, std::vector<std::string>& texts) {
                // The Phone/Address Book's texts are the longest, so its worker tends to end last.
                std::string text =
                    filler(i, planting.table == Table::Phone ? 4 * books.longText : books.longText);
                if (i % 5 == 1)
                    text.insert(text.size() / 2, " the Marsh road ");
                if (i % 400 == 7)
                    text += " QUILL";
                texts[at(planting.longField)] = text;
                texts[at(planting.otherField)] = i % 400 == 7 ? "Quill" : filler(i + 1, 6);
                if (i % 7 == 2)
                    texts[at(planting.wholeField)] = i % 14 == 2 ? "Marsh" : "  Marsh ";
                else if (i % 13 == 4)
                    texts[at(planting.wholeField)] = "marsh";
            });
        db.exec("DELETE FROM " + std::string(store::tableName(planting.table)) + " WHERE rowid % 11 = 6");
    }
}

class ThreadedSearchTest : public SearchTabTest {
protected:
    void startWith(const Books& books) {
        start({}, {}, [&books](const std::filesystem::path& file) { makeBooks(file, books); });
        ASSERT_TRUE(QTest::qWaitFor([this] {
            for (Module module : kAllModules)
                if (!state().source(module).positionsKnown())
                    return false;
            return true;
        }));
        for (Module module : kAllModules)
            tables[static_cast<int>(module)] = organizer->table(ui::moduleInfo(module).table);
    }

    // What each module gives, worked out here from the file: the exact field scan record by record and
    // field by field in scan order; the keyed search field by field in keyed order, then record by record.
    std::vector<Result> expectedOf(Module module, Method method, const QString& phrase) const {
        const Table table = ui::moduleInfo(module).table;
        const auto& rows = tables[static_cast<int>(module)];
        std::vector<Result> expected;
        auto add = [&](const search::SearchField& field, std::size_t position) {
            QString location = field.location;
            if (field.caption())
                location += window->state().caption(*field.caption());
            expected.push_back({QString::fromStdString(rows[position].at(field.name())), location,
                                QString::number(position)});
        };
        if (method == Method::Specific) {
            const std::string wanted = ui::trimBlanks(phrase).toStdString();
            for (std::size_t position = 0; position < rows.size(); ++position)
                for (const auto& field : search::scanOrder(table))
                    if (store::trimBlanks(rows[position].at(field.name())) == wanted)
                        add(field, position);
        } else {
            const QString folded = phrase.toCaseFolded();
            for (const auto& field : search::keyedOrder(table))
                for (std::size_t position = 0; position < rows.size(); ++position)
                    if (QString::fromStdString(rows[position].at(field.name()))
                            .toCaseFolded()
                            .contains(folded))
                        add(field, position);
        }
        return expected;
    }
    std::vector<Result> expectedOf(Method method, const QString& phrase) const {
        std::vector<Result> all;
        for (Module module : kAllModules)
            for (Result& result : expectedOf(module, method, phrase))
                all.push_back(std::move(result));
        return all;
    }

    // Results a stopped search may leave: module by module in order, and for each module exactly the
    // results of a beginning of its records (every one up to the last record it shows, none after).
    void expectBeginningsOf(const std::vector<Result>& shown, Method method, const QString& phrase) const {
        std::size_t at = 0;
        for (Module module : kAllModules) {
            const QString prefix = ui::moduleInfo(module).locationPrefix;
            std::vector<Result> ofModule;
            while (at < shown.size() && shown[at].location.startsWith(prefix))
                ofModule.push_back(shown[at++]);
            long last = -1;
            for (const Result& result : ofModule)
                last = std::max(last, result.position.toLong());
            std::vector<Result> expected;
            for (const Result& result : expectedOf(module, method, phrase))
                if (result.position.toLong() <= last)
                    expected.push_back(result);
            EXPECT_EQ(ofModule, expected) << prefix.toStdString();
        }
        EXPECT_EQ(at, shown.size()) << "results out of module order";
    }

    QProgressBar* progressBar() const { return window->findChild<QProgressBar*>("SearchProgress"); }
    bool progressShown() const { return progressBar() && progressBar()->isVisible(); }

    // Starts the search with the file locked by another connection, so the workers wait for it; returns
    // once the progress bar shows, the file still locked.
    void startHeldSearch(SQLite::Database& holder, Method method, const QString& phrase) {
        choose(kAllModules, method);
        typePhrase(phrase);
        QTest::mouseClick(find<QPushButton>("Command1"), Qt::LeftButton);
        holder.exec("BEGIN EXCLUSIVE");
        ASSERT_TRUE(tab().isSearching());
        ASSERT_TRUE(QTest::qWaitFor([this] { return progressShown(); }));
    }

    search::SearchTab& tab() { return window->searchTab(); }

    std::array<std::vector<store::Record>, 3> tables;
};

TEST_F(ThreadedSearchTest, BothMethodsGiveTheDocumentsOrderOverAllThreeModules) {
    // Over three slices of records per module, so the workers' reads go on from one slice to the next.
    startWith({1300, 120});
    struct Case {
        Method method;
        QString phrase;
        std::size_t atLeast, atMost; // the results the books hold, a check of the books themselves
    };
    const Case cases[] = {
        {Method::Specific, "Marsh", 400, 700},        // whole fields, blanks around them trimmed
        {Method::Specific, "Quill", 6, 12},           // a few
        {Method::Specific, "  marsh", 200, 300},      // letter case counts
        {Method::Containing, "marsh", 1200, 1800},    // whole fields and long texts, field by field
        {Method::Containing, "QUILL", 12, 24},        // whole fields and long texts
        {Method::Containing, "Marsh road", 600, 900}, // inside the long texts only
        {Method::Containing, "no such words", 0, 0},
    };
    for (const Case& c : cases) {
        const std::vector<Result> expected = expectedOf(c.method, c.phrase);
        EXPECT_GE(expected.size(), c.atLeast) << c.phrase.toStdString();
        EXPECT_LE(expected.size(), c.atMost) << c.phrase.toStdString();
        EXPECT_EQ(search(kAllModules, c.method, c.phrase), expected) << c.phrase.toStdString();
    }
    EXPECT_TRUE(toolkit->messages.empty());
}

TEST_F(ThreadedSearchTest, AStoppedSearchKeepsWhatItFoundAndLeavesTheTabAsAfterASearch) {
    // Long enough that the workers are far from the end when the file is let go and the search stopped.
    startWith({5000, 1000});
    const std::filesystem::path file = organizer->databasePath();
    struct Way {
        const char* name;
        Method method;
        std::function<void()> stop;
        // Whether the search has ended when the stop returns. Stop and Esc do not wait for the record
        // positions still being read (the results of their modules follow when they arrive); what goes on
        // at once, such as leaving the tab, does.
        bool endedAtOnce;
    };
    const Way ways[] = {
        {"Stop button", Method::Specific,
         [this] { QTest::mouseClick(window->findChild<QPushButton*>("SearchStop"), Qt::LeftButton); }, false},
        {"Esc", Method::Containing,
         [this] { QTest::keyClick(find<QLineEdit>("textsearch"), Qt::Key_Escape); }, false},
        {"Esc on the found texts", Method::Specific,
         [this] { QTest::keyClick(find<QListWidget>("List1"), Qt::Key_Escape); }, false},
        {"leaving the tab", Method::Containing, [this] { state().setCurrentTab(ui::tabOf(Module::Journal)); },
         true},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        state().setCurrentTab(ui::kSearchTab);
        const QString phrase = way.method == Method::Specific ? "Marsh" : "marsh";
        const std::string before = fileBytes(file);
        {
            SQLite::Database holder(file.string(), SQLite::OPEN_READWRITE, 10000);
            startHeldSearch(holder, way.method, phrase);
            EXPECT_TRUE(window->findChild<QPushButton*>("SearchStop")->isVisible());
            EXPECT_EQ(page()->cursor().shape(), Qt::BusyCursor);
            holder.exec("ROLLBACK");
            way.stop();
        }
        if (way.endedAtOnce) {
            EXPECT_FALSE(tab().isSearching());
        }
        ASSERT_TRUE(testing_support::waitForSearchToEnd(*window));
        EXPECT_FALSE(progressShown());
        EXPECT_FALSE(window->findChild<QPushButton*>("SearchStop")->isVisible());
        EXPECT_FALSE(page()->testAttribute(Qt::WA_SetCursor));
        EXPECT_TRUE(find<QPushButton>("Command1")->isEnabled());

        const std::vector<Result> shown = results();
        const std::vector<Result> all = expectedOf(way.method, phrase);
        EXPECT_LT(shown.size(), all.size()) << "the search was not stopped";
        expectBeginningsOf(shown, way.method, phrase);
        if (way.method == Method::Containing) {
            for (Module module : kAllModules)
                EXPECT_EQ(state().source(module).absolutePosition(), 0);
        }
        EXPECT_EQ(fileBytes(file), before);

        // The tab is as usable as ever: the same search again runs to its end.
        state().setCurrentTab(ui::kSearchTab);
        EXPECT_EQ(search(kAllModules, way.method, phrase), all);
    }
    EXPECT_TRUE(toolkit->messages.empty());
}

TEST_F(ThreadedSearchTest, ANewSearchReplacesOneThatRuns) {
    startWith({5000, 1000});
    {
        SQLite::Database holder(organizer->databasePath().string(), SQLite::OPEN_READWRITE, 10000);
        startHeldSearch(holder, Method::Containing, "Marsh road");
        holder.exec("ROLLBACK");
        choose(kAllModules, Method::Specific);
        typePhrase("Quill");
        pressSearch();
    }
    // Only the new search's results, none of the one it replaced.
    EXPECT_EQ(results(), expectedOf(Method::Specific, "Quill"));
    EXPECT_FALSE(progressShown());
}

TEST_F(ThreadedSearchTest, ClosingTheWindowWhileASearchRunsStopsItAndKeepsTheFileWhole) {
    startWith({5000, 1000});
    const std::filesystem::path file = organizer->databasePath();
    {
        SQLite::Database holder(file.string(), SQLite::OPEN_READWRITE, 10000);
        startHeldSearch(holder, Method::Containing, "marsh");
        holder.exec("ROLLBACK");
    }
    window->close();
    EXPECT_FALSE(tab().isSearching());
    window.reset();
    SQLite::Database db(file.string(), SQLite::OPEN_READONLY);
    EXPECT_EQ(db.execAndGet("PRAGMA integrity_check").getString(), "ok");
    for (Module module : kAllModules)
        EXPECT_EQ(organizer->table(ui::moduleInfo(module).table), tables[static_cast<int>(module)]);
}

} // namespace
