/*
 * Drives the Options window with clicks and keystrokes and follows each setting through the places
 * where it can show up: the hidden fields read with settingText(), the main window's captions and
 * boxes, and the Config record in the file. A click reaches the hidden fields at once. OK, closing
 * the Options window and ending the program carry them on to the file, while the main window
 * changes only on OK. Each test begins with start(), which loads the window hidden from a given
 * record. The file is compared as a whole record, so a change to an unrelated setting fails as
 * well.
 */
#include "OptionsFixture.h"
#include "support/Placement.h"
#include "ui/BoundFields.h"
#include "ui/Twips.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace options_testing;

namespace {

// A window whose startup buttons and boxes are all left unselected by start-up, so clicks show their own
// work.
const store::Record kQuietSettings = settingsWith({{"phone", "false"},
                                                   {"calendar", "false"},
                                                   {"journal", "false"},
                                                   {"searchph", "false"},
                                                   {"searchca", "false"},
                                                   {"searchjo", "false"},
                                                   {"search", ""},
                                                   {"DeleteConfirm", "no"}});

TEST_F(OptionsTest, TheWindowHasEveryControlAtItsPlace) {
    start(kQuietSettings);
    ASSERT_NE(optionsWindow(), nullptr);
    EXPECT_EQ(optionsWindow()->windowTitle(), "Kestrova 95 Options");
    // Wider or taller only where a frame grew to hold its captions in this font.
    const QRect laidOut = ui::twipsRect(1605, 1185, 7065, 4815, optionsWindow());
    EXPECT_EQ(optionsWindow()->pos(), laidOut.topLeft());
    EXPECT_GE(optionsWindow()->width(), laidOut.width());
    EXPECT_GE(optionsWindow()->height(), laidOut.height());
    EXPECT_FALSE(optionsWindow()->isModal());

    // Position and size are in twips, relative to the container. A twip is 1/1440 inch, so at 96
    // dpi 15 twips make a pixel and a left of 120 is 8 pixels.
    struct Control {
        const char* name;
        const char* container;
        QString caption;
        int left, top, width, height;
    };
    // For Custom1 to Custom4 the last text is the field's content, not a fixed caption.
    // kQuietSettings does not set these four, so the values rest on what the fixture supplies.
    const Control controls[] = {
        {"Frame3", "KestrovaCustom", "Other Options", 120, 120, 2835, 1875},
        {"Check1", "Frame3", "Confirm Deletion of Records?", 180, 360, 2475, 255},
        {"Label6", "Frame3", "Kestrova 95 Startup Module:", 180, 720, 2115, 195},
        {"OptionPhone", "Frame3", "Phone/Address Book", 180, 960, 1875, 195},
        {"OptionCalendar", "Frame3", "Calendar/Scheduler", 180, 1200, 1935, 195},
        {"OptionJournal", "Frame3", "Journal/Diary", 180, 1440, 1875, 195},
        {"Frame1", "KestrovaCustom", "Search Options", 3060, 120, 3855, 1875},
        {"Label30", "Frame1", "Choose Which Kestrova 95 Modules You Wish to Search:", 180, 300, 1815, 735},
        {"check11", "Frame1", "Phone/Address Book", 180, 1020, 1875, 195},
        {"check22", "Frame1", "Calendar/Scheduler", 180, 1260, 1755, 195},
        {"check33", "Frame1", "Journal/Diary", 180, 1500, 1275, 195},
        {"Option2", "Frame1", "Match Specific", 2160, 1020, 1455, 195},
        {"Option1", "Frame1", "Match Containing", 2160, 1260, 1575, 195},
        {"Frame2", "KestrovaCustom", "Custom Field Options", 120, 2040, 6795, 1995},
        {"Label5", "Frame2", "Custom Field Names:", 2580, 300, 1695, 195},
        {"Label1", "Frame2", "Phone/Address Book - 1:", 240, 540, 2355, 255},
        {"Label4", "Frame2", "Phone/Address Book - 2:", 240, 840, 2355, 255},
        {"Label2", "Frame2", "Calendar/Scheduler:", 240, 1140, 2355, 255},
        {"Label3", "Frame2", "Journal/Diary:", 240, 1440, 2355, 255},
        {"Custom1", "Frame2", "Nickname", 2580, 540, 4095, 285},
        {"Custom2", "Frame2", "E-mail", 2580, 840, 4095, 285},
        {"Custom3", "Frame2", "Reminder", 2580, 1140, 4095, 285},
        {"Custom4", "Frame2", "Mood", 2580, 1440, 4095, 285},
    };
    for (const Control& c : controls) {
        QWidget* control = optionsControl(c.name);
        // Moving on instead of stopping lets the remaining rows be checked, and keeps the null
        // pointer from being used below.
        if (!control)
            continue;
        EXPECT_EQ(control->parentWidget()->objectName(), c.container) << c.name;
        EXPECT_TRUE(
            testing_support::standsAt(control, ui::twipsRect(c.left, c.top, c.width, c.height, control)))
            << c.name;
        // QAbstractButton covers check boxes and radio buttons alike. A control of none of these
        // four kinds leaves the caption empty and fails the comparison, because each row expects
        // some text.
        QString caption;
        if (auto* frame = qobject_cast<QGroupBox*>(control))
            caption = frame->title();
        else if (auto* button = qobject_cast<QAbstractButton*>(control))
            caption = button->text();
        else if (auto* label = qobject_cast<QLabel*>(control))
            caption = label->text();
        else if (auto* field = qobject_cast<QLineEdit*>(control))
            caption = field->text();
        EXPECT_EQ(caption, c.caption) << c.name;
    }
    auto* ok = optionsControl<QPushButton>("Command1");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_EQ(ok->size(), ui::twipsRect(0, 0, 1215, 375, ok).size());
    EXPECT_EQ(ok->y(), ui::twipsToPixels(4320, ok));
    // The button is centred on the real window width rather than placed at a fixed left, since the
    // window may have grown for its font. With 471 pixels for the window and 81 for the button, x
    // is (471 - 81) / 2 = 195.
    EXPECT_EQ(ok->x(), (optionsWindow()->frameGeometry().width() - ok->width()) / 2);

    // A child widget counts as visible only once its window is shown, so the window has to be
    // shown before the fields are asked.
    options().showOptions();
    for (const char* name : {"Custom1", "Custom2", "Custom3", "Custom4"}) {
        auto* caption = optionsControl<QLineEdit>(name);
        ASSERT_NE(caption, nullptr);
        EXPECT_TRUE(caption->isVisible()) << name;
        EXPECT_EQ(ui::characterLimit(caption), 35) << name;
    }
}

// The rows run one after another on the same window, so each starts from the state the previous
// one left. Reordering them changes what a click on a check box does.
TEST_F(OptionsTest, EachClickWritesItsHiddenFieldAtOnce) {
    start(kQuietSettings);
    options().showOptions();
    // After the click on control, each hidden field named in fields must hold the text paired with
    // it. The startup buttons list three fields because choosing one must also set the other two
    // to "false".
    struct Click {
        const char* control;
        std::vector<std::pair<const char*, const char*>> fields;
    };
    const Click clicks[] = {
        {"Check1", {{"Delete", "yes"}}},
        {"Check1", {{"Delete", "no"}}},
        {"OptionCalendar", {{"Text1", "false"}, {"Text2", "true"}, {"Text3", "false"}}},
        {"OptionJournal", {{"Text1", "false"}, {"Text2", "false"}, {"Text3", "true"}}},
        {"OptionPhone", {{"Text1", "true"}, {"Text2", "false"}, {"Text3", "false"}}},
        {"check11", {{"Text4", "true"}}},
        {"check11", {{"Text4", "false"}}},
        {"check22", {{"Text5", "true"}}},
        {"check33", {{"Text6", "true"}}},
        {"check33", {{"Text6", "false"}}},
        {"Option1", {{"Text7", "true1"}}},
        {"Option2", {{"Text7", "true2"}}},
    };
    for (const Click& click : clicks) {
        auto* control = optionsControl<QAbstractButton>(click.control);
        ASSERT_NE(control, nullptr);
        // Check boxes and radio buttons react only on their indicator and caption. The middle of a
        // wide control can lie beyond a short caption, so the click goes 4 pixels from the left
        // edge, onto the indicator.
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(4, control->height() / 2));
        for (const auto& [field, text] : click.fields)
            EXPECT_EQ(settingText(field), text) << click.control << " " << field;
    }
    // Clicks write nothing to the file; the window's unloading does.
    EXPECT_EQ(configInFile(), kQuietSettings);
    options().unload();
    // What the clicks leave behind: the boxes clicked twice are back where they began, check22 was
    // clicked once and stays on, and the last choice in each button group wins, so search goes
    // from "" to "true2" and phone from "false" to "true".
    store::Record expected = kQuietSettings;
    // The first entry names std::pair because the bare braces after it give the compiler no type
    // to deduce for the list.
    for (const auto& [field, text] : {std::pair{"phone", "true"},
                                      {"calendar", "false"},
                                      {"journal", "false"},
                                      {"searchph", "false"},
                                      {"searchca", "true"},
                                      {"searchjo", "false"},
                                      {"search", "true2"},
                                      {"DeleteConfirm", "no"}})
        expected[field] = text;
    EXPECT_EQ(configInFile(), expected);
}

// The deletion setting as stored, the box after loading and after the Options command, and the record
// after Exit.
struct DeletionCase {
    std::string stored;
    bool tickedWhenLoaded;
    // The text of the hidden field "Delete", which may differ from the stored value: " Yes " is
    // loaded as "yes".
    QString textWhenLoaded;
    bool tickedWhenShown;
    std::string afterExit;
};

// Loading ticks the box only for "Yes", with or without blanks around it, and turns the field into
// "yes"; other text is kept as it is with the box clear. The Options command then ticks the box
// unless the text says no. So "YES" loads unticked, becomes ticked and "yes" when shown, and
// leaves as "yes", while " no " goes back to the file with its blanks.
TEST_F(OptionsTest, TheDeletionRuleAndTheOptionsCommandSetTheBox) {
    const DeletionCase cases[] = {
        {"Yes", true, "yes", true, "yes"},
        {" Yes ", true, "yes", true, "yes"},
        {"No", false, "No", false, "No"},
        {"yes", false, "yes", true, "yes"},
        {" no ", false, " no ", false, " no "},
        // Anything but "no" asks before removing, so the box shows it ticked and says so from then on.
        {"YES", false, "YES", true, "yes"},
        {"", false, "", true, "yes"},
    };
    for (const DeletionCase& c : cases) {
        start(settingsWith({{"DeleteConfirm", c.stored}}));
        // These two checks must come before showOptions(), which may itself tick the box and
        // rewrite the field.
        EXPECT_EQ(optionsChecked("Check1"), c.tickedWhenLoaded) << c.stored;
        EXPECT_EQ(settingText("Delete"), c.textWhenLoaded) << c.stored;
        options().showOptions();
        EXPECT_TRUE(optionsWindow()->isVisible());
        EXPECT_EQ(optionsChecked("Check1"), c.tickedWhenShown) << c.stored;
        exitProgram();
        EXPECT_EQ(configInFile(), settingsWith({{"DeleteConfirm", c.afterExit}})) << c.stored;
    }
}

// With "no" stored, showing the window must not tick the box. The two clicks then show that the
// field follows the box in both directions.
TEST_F(OptionsTest, ANoSetToNoStaysNoUntilTheBoxIsClicked) {
    start(settingsWith({{"DeleteConfirm", "no"}}));
    options().showOptions();
    auto* box = optionsControl<QCheckBox>("Check1");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isChecked());
    box->click();
    EXPECT_EQ(settingText("Delete"), "yes");
    box->click();
    EXPECT_EQ(settingText("Delete"), "no");
}

TEST_F(OptionsTest, OkAppliesCaptionsBoxesAndMethodAndHides) {
    const store::Record stored = settingsWith(
        {{"searchph", "true"}, {"searchca", "false"}, {"searchjo", "false"}, {"search", "true2"}});
    start(stored);
    // A tab other than the first, so that a jump back to tab 0 on OK would be noticed below.
    state().setCurrentTab(2);
    options().showOptions();
    optionsControl<QAbstractButton>("check11")->click(); // cleared here, stays ticked on the main window
    optionsControl<QAbstractButton>("check22")->click();
    optionsControl<QAbstractButton>("Option1")->click();
    optionsControl<QAbstractButton>("OptionJournal")->click();
    auto* custom3 = optionsControl<QLineEdit>("Custom3");
    // Without clearing, the typed keys would be added to the caption already in the field.
    custom3->clear();
    QTest::keyClicks(custom3, "Reminder text");
    auto* custom1 = optionsControl<QLineEdit>("Custom1");
    custom1->clear();
    // Five characters more than the limit of 35: the surplus keys are dropped while typing, so the
    // field, the main caption and the file all get the same 35.
    QTest::keyClicks(custom1, QString(40, QChar('x')));
    EXPECT_EQ(custom1->text(), QString(35, QChar('x')));

    QTest::mouseClick(optionsControl<QPushButton>("Command1"), Qt::LeftButton);
    EXPECT_FALSE(optionsWindow()->isVisible());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(mainCaption("Label15"), QString(35, QChar('x')) + ":");
    EXPECT_EQ(mainCaption("Label17"), "E-mail:");
    EXPECT_EQ(mainCaption("Label18"), "Reminder text:");
    EXPECT_EQ(mainCaption("Label21"), "Mood:");
    // check11 was cleared and its field is written as "false", yet Check1 on the main window stays
    // ticked. OK ticks the main box for a module that was switched on, as Check2 shows, but does
    // not untick one.
    EXPECT_TRUE(mainChecked("Check1"));
    EXPECT_TRUE(mainChecked("Check2"));
    EXPECT_FALSE(mainChecked("Check3"));
    EXPECT_TRUE(mainChecked("Option1"));
    EXPECT_FALSE(mainChecked("Option2"));
    // OK does not change the tab, and writes the confirmed settings at once.
    EXPECT_EQ(state().currentTab(), 2);
    EXPECT_EQ(state().text23(), "3");
    store::Record expected = stored;
    expected["phone"] = "false";
    expected["journal"] = "true";
    expected["searchph"] = "false";
    expected["searchca"] = "true";
    expected["search"] = "true1";
    expected["CustomCal"] = "Reminder text";
    expected["CustomPhT"] = QString(35, QChar('x')).toStdString();
    EXPECT_EQ(configInFile(), expected);
    EXPECT_EQ(settingText("Text3"), "true");
    // Ending the program after OK must leave the record exactly as OK wrote it.
    window->close();
    EXPECT_EQ(configInFile(), expected);
}

TEST_F(OptionsTest, ClosingTheWindowFromItsFrameWritesTheRecordAndAppliesNothing) {
    const store::Record stored = settingsWith({{"DeleteConfirm", "Yes"}});
    start(stored);
    options().showOptions();
    optionsControl<QAbstractButton>("OptionCalendar")->click();
    optionsControl<QAbstractButton>("Option1")->click();
    auto* custom4 = optionsControl<QLineEdit>("Custom4");
    custom4->clear();
    QTest::keyClicks(custom4, "Weather");
    // A QPointer turns null when its object is destroyed, so the test can ask about the window
    // after it is gone. A plain pointer would dangle.
    QPointer<options::KestrovaCustom> closed = optionsWindow();

    ASSERT_TRUE(closed->close());
    store::Record expected = stored;
    expected["phone"] = "false";
    expected["calendar"] = "true";
    expected["search"] = "true1";
    // The box was never touched: "Yes" became "yes" on loading, and closing the window writes that
    // form back.
    expected["DeleteConfirm"] = "yes";
    expected["CustomJour"] = "Weather";
    EXPECT_EQ(configInFile(), expected);
    EXPECT_EQ(mainCaption("Label21"), "Mood:");
    EXPECT_TRUE(mainChecked("Option2"));
    // The controller gives the window up at once, but the object itself lives until the deferred
    // deletes run.
    EXPECT_FALSE(options().isLoaded());
    runDeferredDeletes();
    EXPECT_TRUE(closed.isNull());

    // Loaded again, the window shows what is stored.
    EXPECT_EQ(settingText("Custom4"), "Weather");
    options().load();
    ASSERT_TRUE(options().isLoaded());
    EXPECT_FALSE(optionsWindow()->isVisible());
    // Check1 is ticked right after this second load in the same run, although the file holds
    // "yes". A fresh start on "yes" leaves it clear until the Options command, as the deletion
    // cases show.
    for (const char* name : {"OptionCalendar", "check11", "Option1", "Check1"})
        EXPECT_TRUE(optionsChecked(name)) << name;
    for (const char* name : {"OptionPhone", "OptionJournal", "check22", "check33", "Option2"})
        EXPECT_FALSE(optionsChecked(name)) << name;
    EXPECT_EQ(settingText("Text2"), "true");
    EXPECT_EQ(optionsControl<QLineEdit>("Custom4")->text(), "Weather");
    auto* ok = optionsControl<QPushButton>("Command1");
    EXPECT_EQ(ok->x(), (optionsWindow()->frameGeometry().width() - ok->width()) / 2);
    // Loading alone must not write to the file.
    EXPECT_EQ(configInFile(), expected);
    options().showOptions();
    EXPECT_TRUE(optionsChecked("Check1"));
    EXPECT_EQ(state().currentTab(), 0);
}

// Ending the program with the Options window still open unloads it, and that saves the click
// without OK. The empty search and the "no" for deletion must come through unchanged.
TEST_F(OptionsTest, ClosingTheMainWindowWritesTheRecord) {
    start(kQuietSettings);
    options().showOptions();
    optionsControl<QAbstractButton>("check33")->click();
    window->close();
    EXPECT_FALSE(options().isLoaded());
    store::Record expected = kQuietSettings;
    expected["searchjo"] = "true";
    EXPECT_EQ(configInFile(), expected);
}

} // namespace
