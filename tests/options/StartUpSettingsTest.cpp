/*
 * Checks how a stored Config record becomes the state of the main window and the Options window at
 * start-up, and which of its fields Exit rewrites. A table of records drives one parameterized
 * test: it starts the program on a record, compares both windows, confirms that the file is still
 * untouched, then exits and compares the file again. Two further tests cover the custom captions
 * and a full round trip, in which changes made in the Options window are saved by Exit and read
 * back by a restart.
 */
#include "OptionsFixture.h"

#include <QLineEdit>

using namespace options_testing;

namespace {

// What start-up makes of one Config record, in both windows, and what the record holds after Exit.
struct StartUpCase {
    const char* name;
    store::Record stored;
    int tab;
    // In each row this is the tab number plus one as text, so tab 1 goes with "2".
    QString indicator;
    // Follows the tab: in these rows tab 0 shows 3 records, tab 1 shows 2 and tab 2 shows 4.
    QString panel;
    bool mainBoxes[3];       // Check1, Check2, Check3 of the Search tab
    bool mainMethods[2];     // Option1, Option2 of the Search tab
    bool optionBoxes[3];     // check11, check22, check33
    bool optionMethods[2];   // Option1, Option2 of the Options window
    // May disagree with the tab: when several modules are marked, the second row expects tab 2 but
    // OptionPhone.
    bool startupButtons[3];  // OptionPhone, OptionCalendar, OptionJournal
    // An empty list means that Exit must leave the record exactly as stored, odd texts such as
    // "yes" included.
    store::Record afterExit; // the fields that differ from the stored record after Exit
};

// A field is rewritten only where a control was selected from it. In the first row searchca holds
// "True", check22 stays clear and the text survives Exit; journal's "True" becomes "false" because
// selecting OptionCalendar settles all three module fields. In the fourth row no module button is
// selected, so "False", "" and "yes" all stay.
const StartUpCase kStartUpCases[] = {
    {"blanks around true count, capitals do not",
     settingsWith({{"phone", "false"},
                   {"calendar", " true "},
                   {"journal", "True"},
                   {"searchph", " true"},
                   {"searchca", "True"},
                   {"searchjo", "TRUE"},
                   {"search", "  true1 "}}),
     1,
     "2",
     "2 Records",
     {true, false, false},
     {true, false},
     {true, false, false},
     {true, false},
     {false, true, false},
     // The handlers write back the exact texts of what they selected.
     {{"calendar", "true"}, {"searchph", "true"}, {"search", "true1"}, {"journal", "false"}}},
    {"several startup modules: the main window takes the last, the Options window the first",
     settingsWith({{"phone", "true"}, {"calendar", "true"}, {"journal", " true"}}),
     2,
     "3",
     "4 Records",
     {true, false, false},
     {false, true},
     {true, false, false},
     {false, true},
     {true, false, false},
     {{"calendar", "false"}, {"journal", "false"}}},
    {"calendar and journal marked: the Options window selects the calendar",
     settingsWith({{"phone", "false"}, {"calendar", "true"}, {"journal", "true"}, {"searchjo", "true"}}),
     2,
     "3",
     "4 Records",
     {true, false, true},
     {false, true},
     {true, false, true},
     {false, true},
     {false, true, false},
     {{"journal", "false"}}},
    {"no startup module and a search method that is neither",
     settingsWith({{"phone", "False"},
                   {"calendar", ""},
                   {"journal", "yes"},
                   {"searchph", "false"},
                   {"search", "true3"}}),
     0,
     "1",
     "3 Records",
     {false, false, false},
     {false, false},
     {false, false, false},
     {false, false},
     {false, false, false},
     {}},
    {"an empty search method and every module box marked",
     settingsWith({{"searchph", "true"}, {"searchca", "true"}, {"searchjo", "true"}, {"search", ""}}),
     0,
     "1",
     "3 Records",
     {true, true, true},
     {false, false},
     {true, true, true},
     {false, false},
     {true, false, false},
     {}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StartUpCase; a failure then names the row instead of dumping its bytes.
void PrintTo(const StartUpCase& c, std::ostream* out) {
    *out << c.name;
}

// WithParamInterface adds only the parameter, because OptionsTest already brings the test base
// class that TestWithParam would add a second time.
class StartUpSettingsTest : public OptionsTest, public ::testing::WithParamInterface<StartUpCase> {};

TEST_P(StartUpSettingsTest, AppliesTheRecordAndKeepsItAfterExit) {
    const StartUpCase& c = GetParam();
    start(c.stored);

    EXPECT_EQ(state().currentTab(), c.tab);
    EXPECT_EQ(state().text23(), c.indicator);
    EXPECT_EQ(state().recordCountPanel(), c.panel);
    EXPECT_TRUE(state().keyPreview());

    // The Options window exists hidden from start-up on, so its controls can be read below without
    // opening it.
    ASSERT_NE(optionsWindow(), nullptr);
    EXPECT_FALSE(optionsWindow()->isVisible());
    const QString mainBoxes[] = {"Check1", "Check2", "Check3"};
    const QString optionBoxes[] = {"check11", "check22", "check33"};
    const QString startupButtons[] = {"OptionPhone", "OptionCalendar", "OptionJournal"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(mainChecked(mainBoxes[i]), c.mainBoxes[i]) << mainBoxes[i].toStdString();
        EXPECT_EQ(optionsChecked(optionBoxes[i]), c.optionBoxes[i]) << optionBoxes[i].toStdString();
        EXPECT_EQ(optionsChecked(startupButtons[i]), c.startupButtons[i]) << startupButtons[i].toStdString();
    }
    // Both windows have controls named Option1 and Option2, so the failure text says which window
    // was asked.
    const QString methods[] = {"Option1", "Option2"};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(mainChecked(methods[i]), c.mainMethods[i]) << "main " << methods[i].toStdString();
        EXPECT_EQ(optionsChecked(methods[i]), c.optionMethods[i]) << "options " << methods[i].toStdString();
    }
    // Start-up leaves the deletion box to the deletion rule and the Options command.
    EXPECT_FALSE(optionsChecked("Check1"));
    // Nothing reaches the file before the window unloads.
    EXPECT_EQ(configInFile(), c.stored);

    exitProgram();
    // The expectation starts from the whole stored record, so a field that Exit changed without
    // being listed fails too. In the second row phone stays "true" while calendar and journal turn
    // "false".
    store::Record expected = c.stored;
    for (const auto& [field, value] : c.afterExit)
        expected[field] = value;
    EXPECT_EQ(configInFile(), expected);
}

INSTANTIATE_TEST_SUITE_P(Records, StartUpSettingsTest, ::testing::ValuesIn(kStartUpCases),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// The colon is added for display only: an empty caption shows as ":" and the blanks of "  padded
// " are kept in front of it. The 35 characters must arrive uncut in both the label and Custom1.
TEST_F(OptionsTest, CustomCaptionsAreShownWithAColonAsStored) {
    const QString longest(35, QChar('W'));
    start(settingsWith({{"CustomPhT", longest.toStdString()},
                        {"CustomPhB", ""},
                        {"CustomCal", "  padded  "},
                        {"CustomJour", "Mood"}}));
    EXPECT_EQ(mainCaption("Label15"), longest + ":");
    EXPECT_EQ(mainCaption("Label17"), ":");
    EXPECT_EQ(mainCaption("Label18"), "  padded  :");
    EXPECT_EQ(mainCaption("Label21"), "Mood:");
    EXPECT_EQ(settingText("Custom1"), longest);
}

TEST_F(OptionsTest, AChangeMadeInTheOptionsWindowIsInTheFileAfterExitAndAtTheNextStart) {
    const store::Record stored = settingsWith({{"searchjo", "true"}});
    start(stored);
    options().showOptions();
    ASSERT_TRUE(optionsWindow()->isVisible());
    EXPECT_TRUE(optionsChecked("Check1"));

    // Clicking a box toggles it: check11 goes from marked to clear, check22 the other way, and
    // Check1 is cleared, which gives DeleteConfirm "no". OptionJournal and Option1 take the
    // selection from their siblings.
    for (const char* name : {"OptionJournal", "check11", "check22", "Option1", "Check1"})
        optionsControl<QAbstractButton>(name)->click();
    // Selecting the old text first makes the typed keys replace it instead of adding to it.
    auto* custom2 = optionsControl<QLineEdit>("Custom2");
    custom2->selectAll();
    QTest::keyClicks(custom2, "Web page");
    EXPECT_EQ(configInFile(), stored);

    exitProgram();
    store::Record expected = stored;
    expected["phone"] = "false";
    expected["journal"] = "true";
    expected["searchph"] = "false";
    expected["searchca"] = "true";
    expected["search"] = "true1";
    expected["DeleteConfirm"] = "no";
    expected["CustomPhB"] = "Web page";
    EXPECT_EQ(configInFile(), expected);

    // The second start has only the file to go by: journal "true" gives tab 2 and indicator "3",
    // and "true1" selects Option1 in both windows.
    restart();
    EXPECT_EQ(state().currentTab(), 2);
    EXPECT_EQ(state().text23(), "3");
    EXPECT_EQ(mainCaption("Label17"), "Web page:");
    EXPECT_FALSE(mainChecked("Check1"));
    EXPECT_TRUE(mainChecked("Check2"));
    EXPECT_TRUE(mainChecked("Check3"));
    EXPECT_TRUE(mainChecked("Option1"));
    EXPECT_FALSE(mainChecked("Option2"));
    EXPECT_TRUE(optionsChecked("OptionJournal"));
    EXPECT_FALSE(optionsChecked("check11"));
    EXPECT_TRUE(optionsChecked("check22"));
    EXPECT_TRUE(optionsChecked("Option1"));
    // Check1 is read only after this call, since start-up does not fill it; opening the window
    // must not write to the file either.
    options().showOptions();
    EXPECT_FALSE(optionsChecked("Check1"));
    EXPECT_EQ(configInFile(), expected);
}

} // namespace
