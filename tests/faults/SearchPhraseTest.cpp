// Search phrases built to break a query: both methods find exactly the fields that match the phrase as
// plain text, and the file is left as it was.
#include "faults/FaultSupport.h"
#include "support/SearchWait.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <string>
#include <tuple>

using namespace faults;
using namespace std::string_literals;
using store::Table;
using ui::Module;

namespace {

// The three pieces are 60, 9 and 31 characters long, together 100, which is the most the test lets
// the search field hold. The quotes sit in the middle, so a query made by pasting the phrase in
// would break apart.
const std::string kHundred = std::string(60, 'h') + "' OR ''='" + std::string(31, 'q');

// Hostile texts stand beside near misses that a wildcard reading would find: a_b is in one record
// and aXb in the other, where LIKE takes the underscore for any character. The planner's Notes
// text needs its s suffix, because a plain literal would end at the zero byte. The two journal
// fields of 99 letters and a replacement character would betray a phrase cut through a surrogate
// pair.
store::NewDatabase recordsThatLookLikeQueries() {
    return {.phone = {{{"FName", "O'Brien"},
                       {"MName", "a_b"},
                       {"LName", "100%"},
                       {"BDay", "C:\\dir\\file"},
                       {"Ann", "say \"hi\""},
                       {"Custom", "[a-z]"},
                       {"HAreacode", "x*y"},
                       {"HNotes", "' OR 1=1 --"},
                       {"BNotes", "'; DROP TABLE Phone; --"},
                       {"HCity", "%"},
                       {"HState", "_"},
                       {"HZIP", "\\"},
                       {"BCity", "\""},
                       {"BState", "*"}},
                      {{"FName", "Ann"},
                       {"MName", "aXb"},
                       {"LName", "abc"},
                       {"HCity", "a%b"},
                       {"HNotes", "multi\nline"},
                       {"BNotes", "  %  "}}},
            .planner = {{{"Event", "50% off"},
                         {"Location", "under_score"},
                         {"Notes", "nul\0inside"s},
                         {"Custom", "[abc]"},
                         {"WithWho", "it's"}},
                        {{"Event", "Lunch"}, {"Notes", "-- comment"}, {"Date", "'"}, {"Time", "''"}}},
            .journal = {
                {{"Entry", kHundred}, {"Custom", "Straße ß"}},
                {{"Entry", "DROP TABLE Journal"}, {"Date", "1=1"}},
                {{"Entry", std::string(99, 'h') + "?"}, {"Custom", std::string(99, 'h') + "\xEF\xBF\xBD"}}}};
}

enum class Method { Specific, Containing };

// One result: the book, the record's position and the text found.
using Found = std::tuple<int, long, std::string>;

// Strips U+0020 alone, so tabs and line ends stay, unlike QString::trimmed. For "  %  " first
// stops at 2 and last at 3, which leaves "%"; a text of blanks alone comes out empty.
QString trimmedOfBlanks(const QString& text) {
    qsizetype first = 0, last = text.size();
    while (first < last && text[first] == ' ')
        ++first;
    while (last > first && text[last - 1] == ' ')
        --last;
    return text.mid(first, last - first);
}

// Specific compares whole fields and minds case, Containing looks for a part and ignores case:
// o'brien finds O'Brien with the second method alone.
bool matches(Method method, const QString& field, const QString& phrase) {
    if (method == Method::Specific)
        return trimmedOfBlanks(field) == trimmedOfBlanks(phrase);
    return field.toCaseFolded().contains(phrase.toCaseFolded());
}

// Every field of every record that matches, read from the file itself.
std::vector<Found> trueMatches(const AllTables& tables, Method method, const QString& phrase) {
    std::vector<Found> found;
    for (Module module : ui::kModules) {
        const auto& rows = tables[static_cast<int>(ui::moduleInfo(module).table)];
        // The position is the record's index in its table counted from zero, and it has to equal
        // the number the window shows in list3.
        for (size_t position = 0; position < rows.size(); ++position)
            for (const auto& [field, value] : rows[position])
                if (field != "printflag" && matches(method, QString::fromStdString(value), phrase))
                    found.emplace_back(static_cast<int>(module), static_cast<long>(position), value);
    }
    // Both sides are sorted because the order of results is not under test. Equal entries are
    // kept, so a match listed twice or left out once still fails the comparison.
    std::sort(found.begin(), found.end());
    return found;
}

class SearchPhraseTest : public MainWindowFixture {
protected:
    // The records must be in the file before the window opens on it. All three boxes are ticked
    // because trueMatches goes through every module.
    void SetUp() override {
        makeOrganizer(recordsThatLookLikeQueries());
        openWindow();
        run("search");
        for (const char* box : {"Check1", "Check2", "Check3"})
            find<QCheckBox>(box)->setChecked(true);
    }

    // Types (or, for what a key cannot give, pastes) the phrase and runs the search.
    QString search(Method method, const QString& phrase) {
        // The method is chosen before the click that starts the search. The text returned at the
        // end is read from the field, which may hold less than was typed, and that text is what
        // the oracle has to use.
        find<QRadioButton>(method == Method::Specific ? "Option2" : "Option1")->setChecked(true);
        QWidget* field = find("textsearch");
        const bool typeable = std::all_of(phrase.begin(), phrase.end(),
                                          [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
        if (typeable)
            typeInto(field, phrase);
        else
            pasteInto(state(), field, phrase);
        QTest::mouseClick(find("Command1"), Qt::LeftButton);
        EXPECT_TRUE(testing_support::waitForSearchToEnd(*window));
        return find<QLineEdit>("textsearch")->text();
    }

    // Row n of the three lists together describes one result, so the lists must be equally long.
    std::vector<Found> results() {
        auto* texts = find<QListWidget>("List1");
        auto* locations = find<QListWidget>("List2");
        auto* positions = find<QListWidget>("list3");
        std::vector<Found> found;
        EXPECT_EQ(locations->count(), texts->count());
        EXPECT_EQ(positions->count(), texts->count());
        // The count checks above do not stop the test, so the loop ends with the shortest list
        // rather than asking for an item that is not there.
        for (int row = 0; row < texts->count() && row < locations->count() && row < positions->count();
             ++row) {
            // A location that starts with no known prefix leaves -1, which matches nothing in the
            // oracle and so fails the comparison.
            int module = -1;
            for (Module candidate : ui::kModules)
                if (locations->item(row)->text().startsWith(ui::moduleInfo(candidate).locationPrefix))
                    module = static_cast<int>(candidate);
            bool isNumber = false;
            const long position = positions->item(row)->text().toLong(&isNumber);
            EXPECT_TRUE(isNumber) << positions->item(row)->text().toStdString();
            found.emplace_back(module, position, utf8(texts->item(row)->text()));
        }
        std::sort(found.begin(), found.end());
        return found;
    }
};

TEST_F(SearchPhraseTest, PhrasesBuiltToBreakQueriesFindOnlyTrueMatches) {
    const AllTables before = readAllTables(organizer->databasePath());
    const QString phrases[] = {
        "' OR 1=1 --",
        "'; DROP TABLE Phone; --",
        "%",
        "_",
        "\\",
        "\"",
        "[a-z]",
        "*",
        "'",
        "''",
        "1=1",
        "O'Brien",
        "o'brien",
        "drop table",
        "a_b",
        "  %  ",
        "ß",
        "STRASSE",
        QString(QChar(0)),
        QString::fromStdString("nul\0inside"s),
        QString::fromStdString(kHundred),
        QString::fromStdString(kHundred + std::string(50, 'z')),
        // The phrase's limit falls inside a character of two UTF-16 units.
        QString(99, QChar('h')) + QStringLiteral("😀"),
        "\") OR (\"1\"=\"1",
        "%' AND rowid>0 AND '%'='",
    };
    for (Method method : {Method::Specific, Method::Containing}) {
        for (const QString& phrase : phrases) {
            const QString searched = search(method, phrase);
            const std::string label =
                (method == Method::Specific ? "specific " : "containing ") + utf8(phrase);
            EXPECT_LE(searched.size(), 100) << label;
            EXPECT_EQ(results(), trueMatches(before, method, searched)) << label;
            EXPECT_TRUE(toolkit->messages.empty())
                << label << " " << toolkit->prompts().join('\n').toStdString();
            // The whole file is compared after each search, so the label names the phrase that
            // changed it.
            EXPECT_EQ(readAllTables(organizer->databasePath()), before) << label;
        }
    }
    // The phrases do find something: the oracle is not trivially empty.
    EXPECT_FALSE(trueMatches(before, Method::Containing, "%").empty());
    EXPECT_FALSE(trueMatches(before, Method::Specific, "' OR 1=1 --").empty());
}

} // namespace
