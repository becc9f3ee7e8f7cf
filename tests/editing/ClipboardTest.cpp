/*
 * Tests the copy, cut and paste commands of the main window on its text fields, both through the
 * menu actions and through the keyboard. A test prepares a field with text, focus and a selection,
 * runs a command, and compares the clipboard and the field with the expected values. For fields
 * bound to a record it then moves the record source on and back and reads the database, since a
 * changed field is written by that move. The last tests follow a change through edit mode and
 * through pending additions, up to saving or cancelling.
 */
#include "mainwindow/StartUp.h"
#include "support/MainWindowSupport.h"
#include "support/RecordingToolkit.h"
#include "support/TempOrganizer.h"
#include "ui/BoundFields.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QTextCursor>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace testing_support;
using store::Table;
using ui::Module;

namespace {

// A text field of the main window: its tab, and the module field it is bound to (none for the search
// phrase).
struct Field {
    // The object name of the widget, by which ClipboardTest::find looks it up.
    const char* name;
    int tab;
    std::optional<Module> module;
    // Stays empty for the search phrase; writtenByMove returns before reading it when there is no
    // module.
    const char* column = "";
};

const Field kFirstName{"Text1", 0, Module::Phone, "FName"};
const Field kAreaCode{"Text3", 0, Module::Phone, "HAreacode"};
const Field kHomeNotes{"Text11", 0, Module::Phone, "HNotes"};
const Field kCalendarNotes{"TextCalendarEntry", 1, Module::Calendar, "Notes"};
const Field kJournalEntry{"TextJournalNotes", 2, Module::Journal, "Entry"};
const Field kSearchPhrase{"textsearch", ui::kSearchTab, std::nullopt};

// Two records each, because writtenByMove has to leave the first one for a second. Columns not
// given here read back as empty text.
store::NewDatabase twoRecordsEach() {
    return {.phone = {{{"FName", "Annabel"}, {"HNotes", "first line\nsecond line"}}, {{"FName", "Bob"}}},
            .planner = {{{"Event", "Dentist"}, {"Notes", "Dentist at nine"}}, {{"Event", "Lunch"}}},
            .journal = {{{"Entry", "Snowy day\nCold wind"}}, {{"Entry", "Rain"}}}};
}

QString clipboardText() {
    return QGuiApplication::clipboard()->text();
}
// No value clears the clipboard, so that it holds no text at all; the paste cases rely on that
// state.
void setClipboard(const std::optional<QString>& text) {
    if (text)
        QGuiApplication::clipboard()->setText(*text);
    else
        QGuiApplication::clipboard()->clear();
}

// Selects `length` characters from `start`, leaving the caret after them; a length of 0 only places
// the caret.
void select(QWidget* widget, int start, int length) {
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        // Also drops an earlier selection, so a length of 0 really leaves a bare caret.
        line->setCursorPosition(start);
        if (length > 0)
            line->setSelection(start, length);
    } else if (auto* multi = qobject_cast<ui::MultiLineField*>(widget)) {
        // textCursor() returns a copy, so moving it changes nothing on screen until it is handed
        // back with setTextCursor.
        QTextCursor cursor = multi->textCursor();
        cursor.setPosition(start);
        // The first call set the anchor and this one moves the caret alone: start 6 and length 8
        // select positions 6 to 14.
        cursor.setPosition(start + length, QTextCursor::KeepAnchor);
        multi->setTextCursor(cursor);
    }
}

// Opens a complete main window on a fresh database for each test, with the toolkit's recorder in
// place from the start.
class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The database has to exist before startOrganizer runs, as the window loads its records
        // from it.
        organizer = std::make_unique<TempOrganizer>(twoRecordsEach());
        window = mainwindow::startOrganizer(std::filesystem::current_path());
        window->show();
        window->activateWindow();
        // Shortcuts only reach the commands of the active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // A missing widget marks the test as failed but does not stop it, so the caller may receive
    // null and has to allow for it.
    template <typename T = QWidget> T* find(const QString& name) {
        T* found = window->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    ui::MainState& state() { return window->state(); }

    // Shows the field's tab, gives the field the text, the focus and a selection.
    QWidget* prepare(const Field& field, const QString& text, int start, int length) {
        // The tab comes first, because a widget on a hidden page cannot take the keyboard focus at
        // once.
        state().setCurrentTab(field.tab);
        QWidget* widget = find(field.name);
        if (!widget)
            return nullptr;
        // The order matters: setting the text moves the caret and drops the selection, so the
        // selection is made last.
        ui::setTextOf(widget, text);
        // A QLineEdit selects all its text when it gets the focus by the Tab key; this reason does
        // not do that.
        widget->setFocus(Qt::OtherFocusReason);
        select(widget, start, length);
        return widget;
    }

    // What the file holds for the field's first record once the record source has moved off it.
    std::optional<std::string> writtenByMove(const Field& field) {
        // The search phrase belongs to no record, so nothing of it is ever in the database.
        if (!field.module)
            return std::nullopt;
        const ui::ModuleInfo& info = ui::moduleInfo(*field.module);
        // Leaving the record is what writes a pending change. The buttons are named after their
        // source: a source called Data1 has Data1Next and Data1First.
        QTest::mouseClick(find(info.sourceName + "Next"), Qt::LeftButton);
        std::optional<std::string> written = organizer->table(info.table).at(0).at(field.column);
        // Returns to the first record, on which the next case in the calling loop depends.
        QTest::mouseClick(find(info.sourceName + "First"), Qt::LeftButton);
        return written;
    }

    // Triggers the menu action directly, with no key event and no change of focus, so the command
    // acts on the field that prepare focused.
    void run(const char* command) { testing_support::menuAction(state(), command)->trigger(); }

    RecordingToolkit::Guard toolkit;
    std::unique_ptr<TempOrganizer> organizer;
    // Declared last and therefore destroyed first, while the database and the recorder still
    // exist.
    std::unique_ptr<mainwindow::KestrovaMain> window;
};

struct Selection {
    Field field;
    QString text;
    int start, length;
};

// Identifies a case in failure messages, for example "Text1 [0,+4]" for the first four characters
// of Text1.
std::string describe(const Selection& s) {
    return QStringLiteral("%1 [%2,+%3]").arg(s.field.name).arg(s.start).arg(s.length).toStdString();
}

TEST_F(ClipboardTest, CopyPutsTheSelectedTextOnTheClipboardAndLeavesTheField) {
    struct Case {
        Selection at;
        QString copied;
    };
    // With nothing selected the command still replaces the clipboard, with empty text. A line
    // break counts as one character: 8 characters from position 6 of the journal text are "day",
    // the break and "Cold".
    const Case cases[] = {
        {{kFirstName, "Annabel", 0, 4}, "Anna"},
        {{kFirstName, "Annabel", 3, 0}, ""},
        {{kHomeNotes, "first line\nsecond line", 0, 0}, ""},
        {{kJournalEntry, "Snowy day\nCold wind", 6, 8}, "day\nCold"},
        {{kCalendarNotes, "Dentist at nine", 0, 15}, "Dentist at nine"},
        {{kSearchPhrase, "find the dentist", 9, 7}, "dentist"},
    };
    for (const Case& c : cases) {
        QWidget* widget = prepare(c.at.field, c.at.text, c.at.start, c.at.length);
        ASSERT_NE(widget, nullptr);
        // A known text tells a clipboard that was emptied from one that was not touched.
        setClipboard("held before");
        run("copy");
        EXPECT_EQ(clipboardText(), c.copied) << describe(c.at);
        EXPECT_EQ(ui::textOf(widget), c.at.text) << describe(c.at);
        if (c.at.field.module) {
            // Copying must not change the stored text either.
            EXPECT_EQ(writtenByMove(c.at.field), c.at.text.toStdString()) << describe(c.at);
        }
    }
}

TEST_F(ClipboardTest, CutTakesOnlyTheSelectedTextOutOfTheField) {
    struct Case {
        Selection at;
        QString cut, left;
    };
    // The spaces on both sides of a cut stay, so taking "day\nCold" out leaves two between "Snowy"
    // and "wind". Cutting a line break joins the lines, as in "firstsecond line".
    const Case cases[] = {
        {{kFirstName, "Annabel", 0, 4}, "Anna", "bel"},
        {{kFirstName, "Annabel", 0, 7}, "Annabel", ""},
        {{kFirstName, "Annabel", 3, 0}, "", "Annabel"},
        {{kHomeNotes, "first line\nsecond line", 5, 6}, " line\n", "firstsecond line"},
        {{kJournalEntry, "Snowy day\nCold wind", 6, 8}, "day\nCold", "Snowy  wind"},
        {{kCalendarNotes, "Dentist at nine", 15, 0}, "", "Dentist at nine"},
        {{kSearchPhrase, "find the dentist", 4, 4}, " the", "find dentist"},
    };
    for (const Case& c : cases) {
        QWidget* widget = prepare(c.at.field, c.at.text, c.at.start, c.at.length);
        ASSERT_NE(widget, nullptr);
        setClipboard("held before");
        run("cut");
        EXPECT_EQ(clipboardText(), c.cut) << describe(c.at);
        EXPECT_EQ(ui::textOf(widget), c.left) << describe(c.at);
        if (c.at.field.module) {
            // Shows that the cut marked the record as changed; otherwise the move would leave the
            // old text in the database.
            EXPECT_EQ(writtenByMove(c.at.field), c.left.toStdString()) << describe(c.at);
        }
    }
}

TEST_F(ClipboardTest, PasteReplacesTheSelectionOrInsertsAtTheCaret) {
    const QString thirty(30, QChar('x'));
    const QString forty(40, QChar('z'));
    const QString manyNotes(1500, QChar('y'));
    struct Case {
        Selection at;
        std::optional<QString> clipboard; // none: the clipboard holds no text
        QString result;
    };
    // An empty clipboard still removes the selection, so "Annabel" with 4 characters selected
    // becomes "bel". The last three cases fill a field to its limit and keep the text after the
    // caret: 3 + 18 + 4 = 25 for Text1, 35 for Text3, and 7 + 1485 + 8 = 1500 for the calendar
    // notes.
    const Case cases[] = {
        {{kFirstName, "Annabel", 0, 4}, "Ro", "Robel"},
        {{kFirstName, "Annabel", 4, 0}, "-Lee-", "Anna-Lee-bel"},
        {{kFirstName, "Annabel", 0, 4}, std::nullopt, "bel"},
        {{kFirstName, "Annabel", 2, 0}, std::nullopt, "Annabel"},
        {{kJournalEntry, "Snowy day\nCold wind", 6, 3}, "night", "Snowy night\nCold wind"},
        {{kJournalEntry, "Snowy", 5, 0}, "\nSunny later", "Snowy\nSunny later"},
        {{kJournalEntry, "Snowy day", 0, 6}, std::nullopt, "day"},
        {{kSearchPhrase, "find the dentist", 9, 7}, "lunch", "find the lunch"},
        {{kSearchPhrase, "find the dentist", 4, 4}, std::nullopt, "find dentist"},
        // Beyond the field's limit only what fits goes in.
        {{kFirstName, "Annabel", 3, 0}, thirty, "Ann" + thirty.left(18) + "abel"},
        {{kAreaCode, "555", 0, 3}, forty, forty.left(35)},
        {{kCalendarNotes, "Dentist at nine", 7, 0}, manyNotes, "Dentist" + manyNotes.left(1485) + " at nine"},
    };
    for (const Case& c : cases) {
        QWidget* widget = prepare(c.at.field, c.at.text, c.at.start, c.at.length);
        ASSERT_NE(widget, nullptr);
        setClipboard(c.clipboard);
        run("paste");
        EXPECT_EQ(ui::textOf(widget), c.result) << describe(c.at);
        // Pasting must not use up the clipboard. One that was cleared reads back as an empty
        // string.
        EXPECT_EQ(clipboardText(), c.clipboard.value_or(QString())) << describe(c.at);
        if (c.at.field.module) {
            EXPECT_EQ(writtenByMove(c.at.field), c.result.toStdString()) << describe(c.at);
        }
    }
}

TEST_F(ClipboardTest, CommandsDoNothingWithoutATextFieldInFocus) {
    struct Case {
        const char* what;
        int tab;
        // A function and not a pointer, so that the widget is looked up when its case runs.
        std::function<QWidget*()> control; // nullptr: nothing has the focus
    };
    const Case cases[] = {
        {"navigator button", 0, [this] { return find("Data1Next"); }},
        {"navigator", 1, [this] { return find("Data2"); }},
        {"tab control", 0, [this] { return state().tabs()->tabBar(); }},
        {"search result list", ui::kSearchTab, [this] { return find<QListWidget>("List1"); }},
        {"no control", 0, [] { return nullptr; }},
    };
    for (const Case& c : cases) {
        // A text field had the focus last, so a command that looked there would change the clipboard
        // or the field.
        QWidget* first = prepare(kFirstName, "Annabel", 0, 4);
        // Checked before the focus moves, because the text of this field is compared at the end of
        // the case.
        ASSERT_NE(first, nullptr);
        state().setCurrentTab(c.tab);
        if (QWidget* control = c.control())
            control->setFocus(Qt::OtherFocusReason);
        else if (QWidget* focused = window->focusWidget())
            focused->clearFocus();
        // Makes sure of the precondition: if a text field had kept the focus, the commands would
        // rightly act on it.
        ASSERT_FALSE(ui::isTextField(window->focusWidget())) << c.what;

        for (const char* command : {"copy", "cut", "paste"}) {
            // Set again for each command, so that one command's effect cannot be taken for
            // another's.
            setClipboard("held before");
            run(command);
            EXPECT_EQ(clipboardText(), "held before") << c.what << ' ' << command;
        }
        EXPECT_EQ(ui::textOf(first), "Annabel") << c.what;
        // prepare gave the field the text its record already had, so a change reported here would
        // come from one of the commands.
        EXPECT_FALSE(state().source(Module::Phone).isDirty()) << c.what;
        EXPECT_EQ(organizer->table(Table::Phone).at(0).at("FName"), "Annabel") << c.what;
    }
}

TEST_F(ClipboardTest, ShortcutsRunTheCommandsInAndOutsideEditMode) {
    struct Case {
        Field field;
        QString text;
        bool keyPreview;
    };
    const Case cases[] = {{kFirstName, "Annabel", true},
                          {kFirstName, "Annabel", false},
                          {kJournalEntry, "Snowy day", true},
                          {kJournalEntry, "Snowy day", false}};
    // The letters go through the same steps in every case; the label shows that key preview on
    // means browsing and off means editing.
    for (const Case& c : cases) {
        const std::string label = std::string(c.field.name) + (c.keyPreview ? " browsing" : " editing");
        QWidget* widget = prepare(c.field, c.text, 0, 4);
        ASSERT_NE(widget, nullptr);
        state().setKeyPreview(c.keyPreview);
        // New spies for each case, so the counts below start at 0.
        QSignalSpy copied(testing_support::menuAction(state(), "copy"), &QAction::triggered);
        QSignalSpy cut(testing_support::menuAction(state(), "cut"), &QAction::triggered);
        QSignalSpy pasted(testing_support::menuAction(state(), "paste"), &QAction::triggered);

        setClipboard("held before");
        QTest::keyClick(widget, Qt::Key_C, Qt::ControlModifier);
        // The clipboard alone would not prove this, because a text field can copy on Ctrl+C by
        // itself. The count shows that the key reached the menu command, and reached it once.
        EXPECT_EQ(copied.count(), 1) << label;
        EXPECT_EQ(clipboardText(), c.text.left(4)) << label;

        // Puts the old text back, because the copy above left the very text that the cut is
        // expected to put there.
        setClipboard("held before");
        QTest::keyClick(widget, Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(cut.count(), 1) << label;
        EXPECT_EQ(clipboardText(), c.text.left(4)) << label;
        EXPECT_EQ(ui::textOf(widget), c.text.mid(4)) << label;

        setClipboard("Ro");
        // Places the caret at the front, so the pasted text comes before what the cut left: "Ro"
        // and "bel" give "Robel", "Ro" and "y day" give "Roy day".
        select(widget, 0, 0);
        QTest::keyClick(widget, Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(pasted.count(), 1) << label;
        const QString pastedText = "Ro" + c.text.mid(4);
        EXPECT_EQ(ui::textOf(widget), pastedText) << label;

        // Ctrl+V is not the Paste command's shortcut.
        QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(pasted.count(), 1) << label;
        // The unchanged text is required while browsing only; in edit mode the field may handle
        // Ctrl+V itself, and just the command's count is checked.
        if (c.keyPreview) {
            EXPECT_EQ(ui::textOf(widget), pastedText) << label;
        }
        EXPECT_TRUE(toolkit->starts.empty()) << label;
        // Compares with the field as it is now, whatever Ctrl+V did to it, so field and database
        // must agree in both modes.
        EXPECT_EQ(writtenByMove(c.field), ui::textOf(widget).toStdString()) << label;
    }
}

TEST_F(ClipboardTest, AChangeInEditModeIsWrittenByUpdate) {
    state().setCurrentTab(ui::tabOf(Module::Calendar));
    // Edit mode begins before the field is changed, so both commands below act on the record being
    // edited.
    ASSERT_TRUE(state().source(Module::Calendar).edit());
    state().setKeyPreview(false);
    // Characters 11 to 14 are "nine". Cutting them leaves "Dentist at ", and pasting over the
    // first 7 characters then gives "nine at ".
    QWidget* notes = prepare(kCalendarNotes, "Dentist at nine", 11, 4);
    ASSERT_NE(notes, nullptr);
    run("cut");
    select(notes, 0, 7);
    run("paste");
    // Writes the record without moving off it, unlike the tests that go through writtenByMove.
    ASSERT_TRUE(state().source(Module::Calendar).update());
    EXPECT_EQ(organizer->table(Table::Planner).at(0).at("Notes"), "nine at ");
    // The second record started without notes and must not receive those of the first.
    EXPECT_EQ(organizer->table(Table::Planner).at(1).at("Notes"), "");
}

} // namespace

namespace {

// A Paste made while browsing stays pending when Entry, Edit follows: Cancel drops it, Save writes it.
TEST_F(ClipboardTest, APasteBeforeEditStaysPendingUntilSaveOrCancel) {
    // Cancel comes first because it leaves the database as it was, so the round that saves starts
    // from the same entries.
    for (const char* ending : {"cancel", "editsave"}) {
        state().setCurrentTab(ui::tabOf(ui::Module::Calendar));
        auto* event = find<QLineEdit>("TextCalendarEvent");
        const std::string before = organizer->table(store::Table::Planner).at(0).at("Event");
        event->setFocus(Qt::OtherFocusReason);
        // With the caret at 0 and nothing selected, the pasted text goes in front of the old
        // event.
        event->setCursorPosition(0);
        QGuiApplication::clipboard()->setText("Pasted ");
        run("paste");
        run("edit1");
        // Entering edit mode must not write the pending paste, or Cancel could no longer drop it.
        EXPECT_EQ(organizer->table(store::Table::Planner).at(0).at("Event"), before) << ending;
        run(ending);
        const bool saved = std::string(ending) == "editsave";
        EXPECT_EQ(organizer->table(store::Table::Planner).at(0).at("Event"),
                  saved ? "Pasted " + before : before)
            << ending;
        // The field has to show the same as the database: the old text after Cancel, the pasted
        // one after Save.
        EXPECT_EQ(event->text().toStdString(), saved ? "Pasted " + before : before) << ending;
    }
}

} // namespace

namespace {

// The same for Entry, New: the Paste stays pending through the addition; Cancel drops both, Save
// writes both.
TEST_F(ClipboardTest, APasteBeforeNewStaysPendingUntilSaveOrCancel) {
    for (const char* ending : {"cancel", "editsave"}) {
        state().setCurrentTab(ui::tabOf(ui::Module::Calendar));
        // The round before may have ended on another record, and the paste has to go into the
        // first one.
        state().source(ui::Module::Calendar).moveFirst();
        auto* event = find<QLineEdit>("TextCalendarEvent");
        // The whole table is kept, because an addition shows in the number of records as well as
        // in their content.
        const auto before = organizer->table(store::Table::Planner);
        event->setFocus(Qt::OtherFocusReason);
        event->setCursorPosition(0);
        QGuiApplication::clipboard()->setText("Pasted ");
        run("paste");
        run("new");
        // Up to here the file holds neither the paste nor the new record.
        EXPECT_EQ(organizer->table(store::Table::Planner), before) << ending;
        event->setText("Added");
        run(ending);
        auto expected = before;
        if (std::string(ending) == "editsave") {
            expected.at(0).at("Event") = "Pasted " + before.at(0).at("Event");
            // Copies an existing record to get the complete set of columns; the loop below then
            // overwrites every value in it.
            expected.push_back(expected.back());
            // The saved record holds "Added" as its event, a single space as its notes and empty
            // text in its other columns.
            for (auto& [field, text] : expected.back())
                text = field == "Event" ? "Added" : field == "Notes" ? " " : "";
        }
        // After Save this means three records, with the paste in the first and the addition at the
        // end; after Cancel, the two from the start.
        EXPECT_EQ(organizer->table(store::Table::Planner), expected) << ending;
    }
}

} // namespace
