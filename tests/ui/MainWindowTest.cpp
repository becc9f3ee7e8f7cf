/*
 * Drives the real main window over a temporary organizer file, through its tabs, keys, menus and
 * navigators, and compares what the window shows with what reached the file. A test first calls
 * start, which makes the file and then opens the window on it; the start-up failure test does this
 * by hand with an empty folder. Messages, program starts and the end of the program are read from
 * the recording toolkit. The last two tests use a file over 1 MB, whose counts arrive later from a
 * worker, so they wait with the event loop running.
 */
#include "mainwindow/StartUp.h"
#include "support/MainWindowSupport.h"
#include "support/RecordingToolkit.h"
#include "support/TempOrganizer.h"
#include "ui/BoundFields.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

using namespace testing_support;
using store::Table;
using ui::Module;

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    // The organizer has to exist first: the window is opened on the current directory and must
    // find this organizer there.
    void start(const store::NewDatabase& content = {}) {
        organizer = std::make_unique<TempOrganizer>(content);
        window = mainwindow::startOrganizer(std::filesystem::current_path());
        window->show();
    }
    // A missing widget is recorded as a failure, but null is still returned, because the ASSERT
    // macros cannot be used in a function that returns a value.
    template <typename T = QWidget> T* find(const QString& name) {
        T* found = window->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    ui::MainState& state() { return window->state(); }

    // Members are destroyed from the last to the first, so the window goes while its file and the
    // recording toolkit still exist.
    RecordingToolkit::Guard toolkit;
    std::unique_ptr<TempOrganizer> organizer;
    std::unique_ptr<mainwindow::KestrovaMain> window;
};

// The modules have three, two and four records, so a count on the status line also tells which
// module it came from.
store::NewDatabase threeBooks() {
    return {.phone = records("FName", {"Ann", "Bob", "Cy"}),
            .planner = records("Event", {"Dentist", "Lunch"}),
            .journal = records("Entry", {"Snow", "Rain", "Sun", "Wind"})};
}

TEST_F(MainWindowTest, StartUpShowsTheFirstRecordsAndThePhoneCount) {
    start(threeBooks());
    EXPECT_EQ(window->windowTitle(), "Kestrova 95 ");
    EXPECT_EQ(find<QLineEdit>("Text1")->text(), "Ann");
    EXPECT_EQ(find<QLineEdit>("TextCalendarEvent")->text(), "Dentist");
    EXPECT_EQ(ui::textOf(find("TextJournalNotes")), "Snow");
    EXPECT_EQ(state().recordCountPanel(), "3 Records");
    EXPECT_EQ(state().textl(), "l");
    EXPECT_EQ(state().text23(), "1");
    EXPECT_EQ(state().text100(), "no");
    EXPECT_TRUE(state().keyPreview());
    EXPECT_TRUE(toolkit->messages.empty());
}

TEST_F(MainWindowTest, TabChangeSetsIndicatorCountAndKeyPreview) {
    start(threeBooks());
    struct Case {
        int tab;
        QString indicator, panel;
        bool keyPreview;
    };
    // The order matters: the search tab has no indicator of its own and keeps the one before it,
    // so its row expects the "2" left by the Calendar row.
    const Case cases[] = {{1, "2", "2 Records", true},
                          {3, "2", "Search Mode", false},
                          {2, "3", "4 Records", true},
                          {0, "1", "3 Records", true}};
    for (const Case& c : cases) {
        state().setCurrentTab(c.tab);
        EXPECT_EQ(state().text23(), c.indicator) << c.tab;
        EXPECT_EQ(state().recordCountPanel(), c.panel) << c.tab;
        EXPECT_EQ(state().keyPreview(), c.keyPreview) << c.tab;
    }
}

TEST_F(MainWindowTest, TabChangeWritesAPendingEditOfEachModule) {
    start(threeBooks());
    struct Case {
        Module module;
        const char* widget;
        Table table;
        const char* field;
        int otherTab;
    };
    const Case cases[] = {{Module::Phone, "Text9", Table::Phone, "LName", 1},
                          {Module::Calendar, "TextCalendarWho", Table::Planner, "WithWho", 2},
                          {Module::Journal, "TextJournalCustom", Table::Journal, "Custom", 0}};
    for (const Case& c : cases) {
        state().setCurrentTab(ui::tabOf(c.module));
        // Edit mode as Entry, Edit leaves it.
        state().beginEdit(c.module);
        EXPECT_EQ(state().text100(), ui::moduleInfo(c.module).indicator);
        ui::setTextOf(find(c.widget), "typed");
        state().setCurrentTab(c.otherTab);
        // Record 0 is the edited one, because the window opens each of these modules on its first
        // record.
        EXPECT_EQ(organizer->table(c.table).at(0).at(c.field), "typed") << c.widget;
        EXPECT_FALSE(state().saveCancelShown());
        EXPECT_FALSE(testing_support::menuAction(state(), "cancel")->isVisible());
        EXPECT_EQ(state().editState().mode, ui::EditMode::Browsing);
        // The indicator stays in text100 although the mode is Browsing again; only endEdit
        // replaces it.
        EXPECT_EQ(state().text100(), ui::moduleInfo(c.module).indicator);
        EXPECT_FALSE(find(ui::moduleInfo(c.module).sourceName)->isEnabled());
        // The write itself leaves key preview off; it is the change to another module's tab that
        // turns it on again.
        EXPECT_TRUE(state().keyPreview());
        // The write left the navigators disabled, so they are enabled here to give the next case
        // the same start as the first.
        state().setNavigatorsEnabled(true);
    }
}

// Unlike an edit, an addition survives a tab change unwritten: the file still has three phone
// records, and Save and Cancel stay in view.
TEST_F(MainWindowTest, TabChangeLeavesAnAdditionPending) {
    start(threeBooks());
    state().beginAdd(Module::Phone);
    EXPECT_EQ(state().text100(), "new");
    ui::setTextOf(find("Text1"), "Dora");
    state().setCurrentTab(1);
    EXPECT_TRUE(state().saveCancelShown());
    EXPECT_EQ(organizer->table(Table::Phone).size(), 3u);
    EXPECT_EQ(state().source(Module::Phone).mode(), store::RecordSource::Mode::Adding);
}

TEST_F(MainWindowTest, BrowseModeDiscardsTypedCharactersButDeleteStillActs) {
    start(threeBooks());
    auto* first = find<QLineEdit>("Text1");
    first->setFocus();
    // With the cursor in front of the "A", Delete turns "Ann" into "nn", and the later "D" goes in
    // at the same place to give "Dnn".
    first->setCursorPosition(0);
    QTest::keyClicks(first, "xyz");
    QTest::keyClick(first, Qt::Key_Backspace);
    EXPECT_EQ(first->text(), "Ann");
    QTest::keyClick(first, Qt::Key_Delete);
    EXPECT_EQ(first->text(), "nn");
    EXPECT_TRUE(toolkit->starts.empty());
    // Key preview is what discards typing; with it off, the same field takes characters without an
    // edit being begun.
    state().setKeyPreview(false);
    QTest::keyClicks(first, "D");
    EXPECT_EQ(first->text(), "Dnn");
}

TEST_F(MainWindowTest, LowercasePStartsHelpAndCapitalPDoesNothing) {
    start(threeBooks());
    auto* first = find<QLineEdit>("Text1");
    first->setFocus();
    // The capital comes first, while the list of starts is still empty, so a start it caused could
    // not be mistaken for the one from "p".
    QTest::keyClicks(first, "P");
    EXPECT_TRUE(toolkit->starts.empty());
    QTest::keyClicks(first, "p");
    ASSERT_EQ(toolkit->starts.size(), 1u);
    EXPECT_TRUE(toolkit->starts[0].program.endsWith("kestrova-help"));
    EXPECT_EQ(toolkit->starts[0].arguments, QStringList{"kestrova.hlp"});
    // The "p" is used up by starting help and does not land in the field as well.
    EXPECT_EQ(first->text(), "Ann");
}

TEST_F(MainWindowTest, HelpCommandStartsTheViewerWithTheHelpFile) {
    start();
    testing_support::menuAction(state(), "help")->trigger();
    ASSERT_EQ(toolkit->starts.size(), 1u);
    EXPECT_EQ(toolkit->starts[0].arguments, QStringList{"kestrova.hlp"});
    EXPECT_EQ(testing_support::menuAction(state(), "help")->shortcut(), QKeySequence(Qt::Key_F1));
}

TEST_F(MainWindowTest, NavigatorMovesAndWritesThePendingChange) {
    start(threeBooks());
    auto* navigator = find("Data1");
    auto* next = navigator->findChild<QWidget*>("Data1Next");
    auto* previous = navigator->findChild<QWidget*>("Data1Previous");
    ASSERT_TRUE(next && previous);
    // Changes the field without beginning an edit; moving off the record is enough to write it.
    ui::setTextOf(find("Text2"), "Middle");
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(find<QLineEdit>("Text1")->text(), "Bob");
    EXPECT_EQ(organizer->table(Table::Phone).at(0).at("MName"), "Middle");
    QTest::mouseClick(previous, Qt::LeftButton);
    // The first click goes back from Bob to Ann; the second has nowhere to go and must stay on
    // Ann.
    QTest::mouseClick(previous, Qt::LeftButton);
    EXPECT_EQ(find<QLineEdit>("Text1")->text(), "Ann");
}

TEST_F(MainWindowTest, FieldsTakeNoMoreThanTheirLimit) {
    start();
    // Otherwise browse mode would discard the typed characters before the limit came into play.
    state().setKeyPreview(false);
    struct Case {
        const char* name;
        int limit;
    };
    for (const Case& c : {Case{"Text1", 25}, Case{"Text3", 35}, Case{"TextCalendarEvent", 35},
                          Case{"TextCalendarEntry", 1500}, Case{"TextJournalNotes", 0}}) {
        QWidget* field = find(c.name);
        // A limit of 0 in the table means none, so 5000 characters go in and all must stay. For
        // the others five too many are typed: with a limit of 25, 30 go in and 25 remain.
        const int length = c.limit ? c.limit + 5 : 5000;
        // Typed: the limit is on what the user puts in, not on a text the program shows.
        field->setFocus();
        // One key event carries the whole text, so it is inserted in one go and the part beyond
        // the limit is cut off.
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(length, QChar('x')));
        QApplication::sendEvent(field, &typed);
        EXPECT_EQ(ui::textOf(field).size(), c.limit ? c.limit : length) << c.name;
    }
}

TEST_F(MainWindowTest, ExitWritesPendingWorkAndEnds) {
    start(threeBooks());
    // Two kinds of pending work at once, begun on the sources themselves and not through beginEdit
    // or beginAdd. Exit has to write both, even the addition, which a tab change would leave
    // pending.
    state().source(Module::Calendar).edit();
    ui::setTextOf(find("TextCalendarEvent"), "Moved");
    state().source(Module::Journal).addNew();
    ui::setTextOf(find("TextJournalNotes"), "Typed before exit");
    testing_support::menuAction(state(), "exit")->trigger();
    EXPECT_EQ(toolkit->ends, 1);
    EXPECT_EQ(organizer->table(Table::Planner).at(0).at("Event"), "Moved");
    // The addition comes after the four entries already there, so it is looked for at the end.
    EXPECT_EQ(organizer->table(Table::Journal).back().at("Entry"), "Typed before exit");
}

TEST_F(MainWindowTest, MenusHaveTheirCommandsAndSaveCancelStartHidden) {
    start();
    for (const char* name : {"print", "options", "backup", "exit", "cut", "copy", "paste", "edit1", "new",
                             "remove", "search", "help", "about", "blank", "editsave", "cancel"})
        EXPECT_NE(testing_support::menuAction(state(), name), nullptr) << name;
    EXPECT_FALSE(testing_support::menuAction(state(), "editsave")->isVisible());
    EXPECT_FALSE(testing_support::menuAction(state(), "cancel")->isVisible());
    EXPECT_EQ(testing_support::menuAction(state(), "paste")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    // Entry and Edit share Alt+E, so the entry commands have keys of their own, and no two commands share
    // one.
    const std::pair<const char*, QKeySequence> entryKeys[] = {
        {"edit1", QKeySequence(Qt::CTRL | Qt::Key_E)},
        {"new", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"remove", QKeySequence(Qt::CTRL | Qt::Key_R)},
        {"editsave", QKeySequence(Qt::CTRL | Qt::Key_S)}};
    for (const auto& [name, key] : entryKeys)
        EXPECT_EQ(testing_support::menuAction(state(), name)->shortcut(), key) << name;
    std::map<QString, QString> commandOfKey;
    for (const QAction* action : window->findChildren<QAction*>()) {
        // Commands without a key would all be entered under the same empty text and be reported as
        // sharing it.
        if (action->shortcut().isEmpty())
            continue;
        // emplace does not replace an entry: for a key already taken, added is false and at points
        // to the earlier command, so the message can name both.
        const auto [at, added] = commandOfKey.emplace(action->shortcut().toString(), action->objectName());
        EXPECT_TRUE(added) << action->shortcut().toString().toStdString() << " is the key of both "
                           << at->second.toStdString() << " and " << action->objectName().toStdString();
    }
    // Pressed in a field, the keys reach the commands, not the field.
    window->activateWindow();
    // Qt delivers a window's shortcuts only while that window is active, so the key presses below
    // must wait for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QWidget* field = window->findChild<QWidget*>("Text1");
    field->setFocus();
    QTest::keyClick(field, Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(state().isEditing());
    QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(state().isEditing());
    testing_support::menuAction(state(), "search")->trigger();
    EXPECT_EQ(state().currentTab(), 3);
    EXPECT_EQ(state().recordCountPanel(), "Search Mode");
}

// Outside the fixture, whose start would make an organizer file. The toolkit guard comes before
// the start because the message is given during it.
TEST(MainWindowStartUp, ReportsAFileItCannotUseAndGoesOnEmpty) {
    RecordingToolkit::Guard toolkit;
    TempOrganizer folder{TempOrganizer::Empty{}};
    const auto started = mainwindow::startOrganizer(folder.dir());
    const mainwindow::KestrovaMain& window = *started;
    ASSERT_EQ(toolkit->messages.size(), 1u);
    EXPECT_TRUE(toolkit->messages[0].prompt.contains("Kestrova.mdb"));
    EXPECT_TRUE(toolkit->messages[0].prompt.contains("does not exist"));
    EXPECT_TRUE(toolkit->messages[0].prompt.contains("run: kestrova-newdb \"" +
                                                     QString::fromStdString(folder.dir().string()) + "\""))
        << toolkit->messages[0].prompt.toStdString();
    EXPECT_EQ(toolkit->messages[0].title, "Kestrova 95 Error Message");
    EXPECT_EQ(window.findChild<QLineEdit*>("Text1")->text(), "");
    EXPECT_EQ(started->state().recordCountPanel(), "");
    // SQLite can create a missing file when it opens one, so this checks that start-up left none
    // behind.
    EXPECT_FALSE(std::filesystem::exists(folder.databasePath()));
}

} // namespace

namespace {

// A file too big to read every position before the first paint: the window shows the first records at
// once, each module's count arrives on the status line when its worker has read it, and the navigator
// reaches the last record without waiting for anything.
TEST_F(MainWindowTest, ABigFilesCountsArriveAfterTheWindowShows) {
    std::vector<store::Record> journal;
    // 500 entries of 3000 characters make about 1.5 million bytes, over the 1 MB (1,048,576)
    // asserted below. The letter changes with the entry, so the text shows which record is on
    // view.
    for (int i = 0; i < 500; ++i)
        journal.push_back({{"Date", "Day " + std::to_string(i)}, {"Entry", std::string(3000, 'a' + i % 26)}});
    start({.phone = records("FName", {"Ann", "Bob", "Cy"}), .journal = journal});
    ASSERT_GT(std::filesystem::file_size(organizer->databasePath()), 1u << 20);
    EXPECT_EQ(find<QLineEdit>("Text1")->text(), "Ann");
    // qWaitFor keeps the event loop running, without which the worker's result would not be
    // delivered to the window.
    EXPECT_TRUE(QTest::qWaitFor([&] { return state().recordCountPanel() == "3 Records"; }, 10000))
        << state().recordCountPanel().toStdString();

    state().setCurrentTab(ui::tabOf(Module::Journal));
    // Clicked before the Journal's count is waited for, since the last record must be reachable
    // without it. That is entry 499, and 499 % 26 is 5, so its text is made of "f".
    QTest::mouseClick(find("Data3Last"), Qt::LeftButton);
    EXPECT_EQ(ui::textOf(find("TextJournalNotes")).toStdString(), std::string(3000, 'a' + 499 % 26));
    EXPECT_TRUE(QTest::qWaitFor([&] { return state().recordCountPanel() == "500 Records"; }, 10000))
        << state().recordCountPanel().toStdString();
}

// The worker that reads a module's positions opens the file by its name; when it cannot (here the file
// was moved after the window opened it), the window reads the count itself rather than leaving the status
// line blank.
TEST_F(MainWindowTest, ACountTheWorkerCannotReadIsReadByTheWindow) {
    std::vector<store::Record> journal;
    for (int i = 0; i < 500; ++i)
        journal.push_back({{"Date", "Day " + std::to_string(i)}, {"Entry", std::string(3000, 'e')}});
    start({.phone = records("FName", {"Ann", "Bob", "Cy"}), .journal = journal});
    // The whole-file check is settled before the file is moved, so that it is not still at work
    // while the name is gone.
    window->settleWholeFileCheck();
    const std::filesystem::path file = organizer->databasePath();
    ASSERT_GT(std::filesystem::file_size(file), 1u << 20);
    const std::filesystem::path moved = file.string() + ".moved";
    // The window's open connection still reads the renamed file, while opening it by its old name
    // fails; this parts the window from the worker.
    std::filesystem::rename(file, moved);

    state().setCurrentTab(ui::tabOf(Module::Journal));
    EXPECT_TRUE(QTest::qWaitFor([&] { return state().recordCountPanel() == "500 Records"; }, 10000))
        << state().recordCountPanel().toStdString();
    // The name is restored before the window and the organizer are torn down.
    std::filesystem::rename(moved, file);
}

} // namespace
