// The Search command: its messages, the exact field scan, the keyed search and where each leaves the books.
#include "SearchTabFixture.h"
#include "ui/BoundFields.h"

#include <SQLiteCpp/Database.h>

using namespace search_testing;
using store::Table;
using testing_support::records;
using ui::Module;

namespace {

// The tests compare these texts in full, so a change of wording in the command has to be repeated
// here.
const QString kMethodMessage = QStringLiteral("You need to select a search method!");
const QString kModuleMessage = QStringLiteral("You need to select a Kestrova 95 module to search!");
const QString kPhraseMessage = QStringLiteral("You need to type in a search string!");

// Expected locations have the form "module title - field caption". They are matched whole against
// the rows read from List2, so the spacing around the hyphen counts too.
const QString kFirstName = QStringLiteral("Phone/Address Book - First Name");
const QString kMiddleName = QStringLiteral("Phone/Address Book - Middle Name");
const QString kLastName = QStringLiteral("Phone/Address Book - Last Name");
const QString kHomeCity = QStringLiteral("Phone/Address Book - Home Info, City");
const QString kHomeNotes = QStringLiteral("Phone/Address Book - Home Info, Notes");
const QString kBusinessCity = QStringLiteral("Phone/Address Book - Business Info, City");
const QString kEvent = QStringLiteral("Calendar/Scheduler - Event");
const QString kLocation = QStringLiteral("Calendar/Scheduler - Location");
const QString kWithWho = QStringLiteral("Calendar/Scheduler - With Who");
const QString kCalendarNotes = QStringLiteral("Calendar/Scheduler - Notes");
const QString kJournalEntry = QStringLiteral("Journal/Diary - Entry");

// Five people whose fields hold "Ann" in several ways.
std::vector<store::Record> annRecords() {
    // The tests name these people by zero-based position, so adding or reordering records shifts
    // their expected results. Record 1 ends in blanks, record 2 has a longer word, a lower-case
    // "ann" and a two-line note, record 3 has leading blanks in a city, and record 4 ends in a
    // tab.
    return {{{"FName", "Ann"}, {"LName", "Ann"}, {"HCity", "Salem"}},
            {{"FName", "Ann  "}, {"HCity", "Salem"}},
            {{"FName", "Anne"}, {"MName", "ann"}, {"HNotes", "Ann\nSmith"}},
            {{"FName", "Ann Smith"}, {"BCity", "  Ann"}},
            {{"FName", "Ann\t"}}};
}

TEST_F(SearchTabTest, MessagesComeInOrderAndEachStopsWhereItShould) {
    start({.phone = annRecords()});
    struct Case {
        std::initializer_list<Module> modules;
        Method method;
        QString phrase;
        QStringList prompts;
    };
    // A missing method does not end the checks: the second row goes on to the module message and
    // the last row to the phrase message. A missing module does end them, so the fourth row, whose
    // phrase is blank too, gets the module message alone. A phrase made up of blanks counts as no
    // phrase under either method.
    const Case cases[] = {
        {{Module::Phone}, Method::None, "Ann", {kMethodMessage}},
        {{}, Method::None, "Ann", {kMethodMessage, kModuleMessage}},
        {{}, Method::Specific, "Ann", {kModuleMessage}},
        {{}, Method::Containing, "   ", {kModuleMessage}},
        {{Module::Journal}, Method::Specific, "    ", {kPhraseMessage}},
        {{Module::Phone}, Method::Containing, "", {kPhraseMessage}},
        {{Module::Phone, Module::Calendar}, Method::None, "  ", {kMethodMessage, kPhraseMessage}},
    };
    for (const Case& c : cases) {
        // Results of an earlier search are cleared even when the command then stops at a message.
        search({Module::Phone}, Method::Specific, "Ann");
        // Without rows in the lists at this point, finding them empty at the end of the pass would
        // say nothing about clearing.
        ASSERT_FALSE(results().empty());
        // Drops whatever the preparing search may have recorded, so that prompts() holds just the
        // messages of the case itself.
        toolkit->messages.clear();

        choose(c.modules, c.method);
        typePhrase(c.phrase);
        pressSearch();
        // The lists are compared in order, so the right messages in the wrong sequence fail as
        // well.
        EXPECT_EQ(toolkit->prompts(), c.prompts) << c.phrase.toStdString();
        for (const auto& message : toolkit->messages) {
            EXPECT_EQ(message.style, ui::OkOnly);
            EXPECT_EQ(message.title, "Kestrova 95 Error Message");
        }
        EXPECT_TRUE(results().empty()) << c.phrase.toStdString();
    }
}

TEST_F(SearchTabTest, EachMethodComparesAsItShould) {
    start({.phone = annRecords()});
    struct Case {
        Method method;
        QString phrase;
        std::vector<Result> expected;
    };
    // Specific hits come record by record: both fields of record 0 precede record 1. Blanks are
    // trimmed for the comparison alone, and the result shows the field as stored. Typed "  Ann  "
    // becomes "Ann" and equals the trimmed "  Ann" in record 3, which is listed with its two
    // leading blanks. Record 4 keeps its tab after trimming, so it differs and is not listed.
    const Case cases[] = {
        // Whole trimmed fields, letter case counting; tabs and line breaks are not blanks.
        {Method::Specific,
         "  Ann  ",
         {{"Ann", kFirstName, "0"},
          {"Ann", kLastName, "0"},
          {"Ann  ", kFirstName, "1"},
          {"  Ann", kBusinessCity, "3"}}},
        {Method::Specific, "ann", {{"ann", kMiddleName, "2"}}},
        {Method::Specific, "ANN", {}},
        {Method::Specific, "Ann Smith", {{"Ann Smith", kFirstName, "3"}}},
        // Containing the phrase as typed, letter case ignored: field by field, then record by record.
        {Method::Containing,
         "ANN",
         {{"Ann", kFirstName, "0"},
          {"Ann  ", kFirstName, "1"},
          {"Anne", kFirstName, "2"},
          {"Ann Smith", kFirstName, "3"},
          {"Ann\t", kFirstName, "4"},
          {"ann", kMiddleName, "2"},
          {"Ann", kLastName, "0"},
          {"Ann\nSmith", kHomeNotes, "2"},
          {"  Ann", kBusinessCity, "3"}}},
        // Blanks typed around the phrase are part of it.
        {Method::Containing, "Ann ", {{"Ann  ", kFirstName, "1"}, {"Ann Smith", kFirstName, "3"}}},
        // Inside a notes field of several lines.
        {Method::Containing, "SMITH", {{"Ann Smith", kFirstName, "3"}, {"Ann\nSmith", kHomeNotes, "2"}}},
    };
    // One window serves all the cases, so each search also has to replace the rows of the one
    // before it. The order of the rows is part of the comparison.
    for (const Case& c : cases)
        EXPECT_EQ(search({Module::Phone}, c.method, c.phrase), c.expected) << c.phrase.toStdString();
    // No case lacks a method, a module or a phrase, and a search that finds nothing, such as "ANN"
    // under Specific, gives no message either.
    EXPECT_TRUE(toolkit->messages.empty());
}

TEST_F(SearchTabTest, ResultsGoModuleByModuleWithTheirPositions) {
    start({.phone = records("HCity", {"Salem", "Boston", "Salem", "Salem"}),
           .planner = {{{"Event", "Lunch"}},
                       {{"Location", "Salem"}, {"WithWho", "Salem"}},
                       {{"Location", "Boston"}}},
           .journal = {{{"Entry", "Salem"}}, {{"Entry", "Rain in salem all day"}}}});
    // Positions start again from 0 in each module. Calendar record 1 holds the word in two fields
    // and so gives two rows with the same position. The second journal entry is missing because
    // "salem" is just a part of it.
    const std::vector<Result> exact = {{"Salem", kHomeCity, "0"}, {"Salem", kHomeCity, "2"},
                                       {"Salem", kHomeCity, "3"}, {"Salem", kLocation, "1"},
                                       {"Salem", kWithWho, "1"},  {"Salem", kJournalEntry, "0"}};
    EXPECT_EQ(search({Module::Phone, Module::Calendar, Module::Journal}, Method::Specific, "Salem"), exact);
    // Adds one row to the exact list: journal record 1, where the word stands inside a longer text
    // and in lower case.
    const std::vector<Result> containing = {{"Salem", kHomeCity, "0"},
                                            {"Salem", kHomeCity, "2"},
                                            {"Salem", kHomeCity, "3"},
                                            {"Salem", kLocation, "1"},
                                            {"Salem", kWithWho, "1"},
                                            {"Salem", kJournalEntry, "0"},
                                            {"Rain in salem all day", kJournalEntry, "1"}};
    EXPECT_EQ(search({Module::Phone, Module::Calendar, Module::Journal}, Method::Containing, "Salem"),
              containing);
    // Modules that are not ticked give nothing.
    EXPECT_EQ(search({Module::Calendar}, Method::Containing, "salem"),
              (std::vector<Result>{{"Salem", kLocation, "1"}, {"Salem", kWithWho, "1"}}));
}

TEST_F(SearchTabTest, CalendarNotesAndCustomFieldComeInEachMethodsOrder) {
    // Record 0 holds the same text in both fields, which lets the order of the two fields show in
    // the results.
    start({.planner = {
               {{"Custom", "Gym"}, {"Notes", "Gym"}}, {{"Custom", "gym at six"}}, {{"Notes", "New gym"}}}});
    // Read from the running window instead of written out, so this test does not depend on the
    // wording of the caption. The next test fixes the wording.
    const QString custom = "Calendar/Scheduler - " + state().caption(store::Caption::Calendar);
    // The exact scan lists the custom field before the notes, while the containing search below
    // lists the notes first. The other two records hold more than the bare word and match under
    // Containing alone.
    EXPECT_EQ(search({Module::Calendar}, Method::Specific, "Gym"),
              (std::vector<Result>{{"Gym", custom, "0"}, {"Gym", kCalendarNotes, "0"}}));
    EXPECT_EQ(search({Module::Calendar}, Method::Containing, "gym"),
              (std::vector<Result>{{"Gym", kCalendarNotes, "0"},
                                   {"New gym", kCalendarNotes, "2"},
                                   {"Gym", custom, "0"},
                                   {"gym at six", custom, "1"}}));
}

TEST_F(SearchTabTest, CustomFieldLocationsEndWithTheOptionsCaptionsOnEveryRecord) {
    // The first phone record has no custom fields, so the phone hits stand at position 1. This
    // shows that the captions are applied on a record other than the first.
    start({.phone = {{{"FName", "Lee"}}, {{"Custom", "Buddy"}, {"HCustom", "Buddy"}, {"BCustom", "Buddy"}}},
           .planner = records("Custom", {"Buddy"}),
           .journal = records("Custom", {"Buddy"})});
    // The captions of a new organizer's Config record.
    const std::vector<Result> expected = {{"Buddy", "Phone/Address Book - Nickname", "1"},
                                          {"Buddy", "Phone/Address Book - Home Info, E-mail", "1"},
                                          {"Buddy", "Phone/Address Book - Business Info, E-mail", "1"},
                                          {"Buddy", "Calendar/Scheduler - Reminder", "0"},
                                          {"Buddy", "Journal/Diary - Mood", "0"}};
    // One list serves both methods: with a single matching record in each module, going record by
    // record and going field by field give the same sequence.
    for (Method method : {Method::Specific, Method::Containing})
        EXPECT_EQ(search({Module::Phone, Module::Calendar, Module::Journal}, method, "Buddy"), expected);
}

TEST_F(SearchTabTest, PhrasesAreComparedAsPlainText) {
    // Special names stand beside near misses that a pattern would match as well: as a wildcard,
    // the underscore of "a_b" would find "aXb", the percent sign of "100%" would find "100
    // percent", and "[x]" as a character set would find "x". The quotes and the last name would
    // break a statement built by pasting the phrase into SQL text.
    const std::vector<std::string> names = {
        "O'Brien", "OBrien",  "100%",  "100 percent", "a_b",    "aXb",       "*", "star",     "[x]",
        "x",       "C:\\tmp", "C:tmp", "\"quoted\"",  "quoted", "it's 'so'", "%", "a%b_c\\d", "Robert'); --"};
    start({.phone = records("FName", names)});
    // A phrase belongs here only if no other name contains it, because one row is expected under
    // both methods. "%" is left out for that reason: Containing would also find it in "100%" and
    // "a%b_c\d".
    for (const std::string& name :
         {std::string("O'Brien"), std::string("100%"), std::string("a_b"), std::string("*"),
          std::string("[x]"), std::string("C:\\tmp"), std::string("\"quoted\""), std::string("it's 'so'"),
          std::string("a%b_c\\d"), std::string("Robert'); --")}) {
        // The names are written as records in list order, so the index is also the expected
        // position: "a_b" is at index 4 and is expected at "4".
        const long position = std::find(names.begin(), names.end(), name) - names.begin();
        const std::vector<Result> expected = {
            {QString::fromStdString(name), kFirstName, QString::number(position)}};
        for (Method method : {Method::Specific, Method::Containing})
            EXPECT_EQ(search({Module::Phone}, method, QString::fromStdString(name)), expected)
                << name << (method == Method::Specific ? " specific" : " containing");
    }
    // The file is as it was.
    EXPECT_EQ(organizer->table(Table::Phone).size(), names.size());
}

TEST_F(SearchTabTest, ContainingIgnoresLetterCaseBeyondAscii) {
    start({.journal = {{{"Entry", "Visite à l'école.\nDemain: réunion"}},
                       {{"Entry", "ÉCOLE FERMÉE"}},
                       {{"Entry", "Σοφία ΚΑΙ ΟΔΥΣΣΕΑΣ"}},
                       {{"Entry", "Ecole sans accent"}}}});
    struct Case {
        Method method;
        QString phrase;
        QStringList found;
    };
    // Letter case folds but accents count: "ecole" finds "Ecole sans accent" and neither of the
    // entries with an accented E. In the Greek row the typed word ends in a final sigma and the
    // stored one in a capital sigma, and the two still match.
    const Case cases[] = {
        {Method::Containing, "ÉCOLE", {"Visite à l'école.\nDemain: réunion", "ÉCOLE FERMÉE"}},
        {Method::Containing, "école fermée", {"ÉCOLE FERMÉE"}},
        {Method::Containing, "RÉUNION", {"Visite à l'école.\nDemain: réunion"}},
        {Method::Containing, "οδυσσεας", {"Σοφία ΚΑΙ ΟΔΥΣΣΕΑΣ"}},
        {Method::Containing, "ΣΟΦΊΑ", {"Σοφία ΚΑΙ ΟΔΥΣΣΕΑΣ"}},
        {Method::Containing, "ecole", {"Ecole sans accent"}},
        // The exact scan keeps letter case.
        {Method::Specific, "école fermée", {}},
        {Method::Specific, "ÉCOLE FERMÉE", {"ÉCOLE FERMÉE"}},
    };
    for (const Case& c : cases) {
        // The returned rows are not used. foundTexts() reads the same lists again and keeps the
        // texts, since the locations and positions are not in question here.
        search({Module::Journal}, c.method, c.phrase);
        EXPECT_EQ(foundTexts(), c.found) << c.phrase.toStdString();
    }
}

TEST_F(SearchTabTest, AModuleWithOneRecordAndOneWithNone) {
    // The last argument has the journal's rows deleted from the file before the window opens it.
    start({.phone = records("FName", {"Solo", "Duo", "Solo"}), .planner = records("Event", {"Solo"})},
          {Table::Journal});
    const std::vector<Result> expected = {
        {"Solo", kFirstName, "0"}, {"Solo", kFirstName, "2"}, {"Solo", kEvent, "0"}};
    for (Method method : {Method::Specific, Method::Containing}) {
        EXPECT_EQ(search({Module::Phone, Module::Calendar, Module::Journal}, method, "Solo"), expected);
        // A source without records reports -1, and searching it must neither fail nor change that.
        EXPECT_EQ(state().source(Module::Journal).absolutePosition(), -1);
        // With a single record the first and the last position are both 0, so the two methods
        // leave this book in the same place.
        EXPECT_EQ(state().source(Module::Calendar).absolutePosition(), 0);
    }
    EXPECT_TRUE(toolkit->messages.empty());
}

TEST_F(SearchTabTest, TheBooksStandWhereEachMethodLeavesThem) {
    // The books end at positions 2, 2 and 3. Starting from 1, which is neither the first nor the
    // last record in any of them, makes it possible to tell a book that was moved from one that
    // was not.
    start({.phone = records("FName", {"Ann", "Bob", "Cy"}),
           .planner = records("Event", {"Lunch", "Dentist", "Gym"}),
           .journal = records("Entry", {"Snow", "Rain", "Sun", "Wind"})});
    auto moveAllTo = [&](long position) {
        for (Module module : ui::kModules)
            state().source(module).setAbsolutePosition(position);
    };
    // Reads the bound widgets, to check that the window shows the record its source stands on and
    // does not lag behind.
    auto shown = [&] {
        return QStringList{control<QLineEdit>("Text1")->text(),
                           control<QLineEdit>("TextCalendarEvent")->text(),
                           ui::textOf(control("TextJournalNotes"))};
    };
    // The scan leaves each scanned book on its last record and the others where they were.
    moveAllTo(1);
    // The phrase matches nothing, so a book that moves does so because of the search and not
    // because of a hit.
    search({Module::Phone, Module::Journal}, Method::Specific, "Nobody");
    EXPECT_EQ(state().source(Module::Phone).absolutePosition(), 2);
    EXPECT_EQ(state().source(Module::Calendar).absolutePosition(), 1);
    EXPECT_EQ(state().source(Module::Journal).absolutePosition(), 3);
    EXPECT_EQ(shown(), (QStringList{"Cy", "Dentist", "Wind"}));
    // The keyed search leaves all three on their first records, ticked or not.
    moveAllTo(1);
    search({Module::Journal}, Method::Containing, "Nobody");
    for (Module module : ui::kModules)
        EXPECT_EQ(state().source(module).absolutePosition(), 0);
    EXPECT_EQ(shown(), (QStringList{"Ann", "Lunch", "Snow"}));
    // A search moves the books on the other tabs without leaving the Search tab.
    EXPECT_EQ(state().currentTab(), ui::kSearchTab);
}

TEST_F(SearchTabTest, ASearchFindsWhatWasTypedIntoARecordBeingEdited) {
    start({.phone = records("FName", {"Ann", "Bob"}), .journal = records("Entry", {"Snow", "Rain"})});
    // The same book is named twice: as a Module for the window's source and as a Table for looking
    // into the stored data.
    struct Case {
        Method method;
        Module module;
        const char* widget;
        Table table;
        const char* field;
        QString typed;
        QString location;
    };
    const Case cases[] = {
        {Method::Specific, Module::Phone, "Text1", Table::Phone, "FName", "Zed", kFirstName},
        {Method::Containing, Module::Journal, "TextJournalNotes", Table::Journal, "Entry", "Hail",
         kJournalEntry},
    };
    for (const Case& c : cases) {
        // Record 1 is used so that the expected position differs from the first record's.
        state().source(c.module).setAbsolutePosition(1);
        state().source(c.module).edit();
        // The text is put into the widget without a save, so at this point it is a pending change
        // of the record.
        ui::setTextOf(control(c.widget), c.typed);
        // The typed text is in no stored record beforehand. Finding it means the pending edit was
        // stored before the search read the data, and the next check looks for it in the table
        // itself.
        EXPECT_EQ(search({c.module}, c.method, c.typed), (std::vector<Result>{{c.typed, c.location, "1"}}));
        EXPECT_EQ(organizer->table(c.table).at(1).at(c.field), c.typed.toStdString());
    }
}

} // namespace
