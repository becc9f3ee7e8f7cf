/*
 * Drives the File menu's Import and Export in a running main window and checks the outcome both on
 * screen and in the database. A test opens a window over a fresh temporary database, queues the
 * answers the choosers will receive, triggers the menu action, then compares the recorded messages
 * and requests, the widgets and the stored records. Answers have to be queued after the window is
 * opened, because opening it resets the recorder, and before the action is triggered, because the
 * choosers ask during the command. Import finishes on a worker and has to be waited for, while the
 * results of Export are checked as soon as its trigger returns.
 */
#include "exchange/ExchangeCommands.h"
#include "exchange/Import.h"
#include "mainwindow/StartUp.h"
#include "store/Database.h"
#include "support/FileBytes.h"
#include "support/Identities.h"
#include "support/MainWindowSupport.h"
#include "support/RecordingToolkit.h"
#include "support/TempOrganizer.h"
#include "ui/BoundFields.h"
#include "ui/RecordNavigator.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using namespace testing_support;
using store::Table;
using ui::Module;

namespace {

// Goes through std::string, so a path given to the recorder as a chooser's answer has the same
// spelling as the one the test handles through std::filesystem.
QString qpath(const std::filesystem::path& file) {
    return QString::fromStdString(file.string());
}

// The given names Dora and Eve do not occur in threeBooks(), so their places in the phone table
// and in Text1 show which records were imported and in what order.
const std::string kTwoCards =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Zeller;Dora;;;\r\nFN:Dora Zeller\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Young;Eve;;;\r\nFN:Eve Young\r\nEND:VCARD\r\n";

// One event and one journal entry in a single calendar, so one import has to feed two modules. The
// event starts at a time of day and the journal entry has a date alone, which covers both forms of
// DTSTART.
const std::string kEventAndDiary = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Menu//EN\r\n"
                                   "BEGIN:VEVENT\r\nUID:e1@test\r\nDTSTAMP:20270101T000000Z\r\n"
                                   "DTSTART:20270109T093000\r\nSUMMARY:Dentist again\r\nEND:VEVENT\r\n"
                                   "BEGIN:VJOURNAL\r\nUID:j1@test\r\nDTSTAMP:20270101T000000Z\r\n"
                                   "DTSTART;VALUE=DATE:20270110\r\nDESCRIPTION:Frost\r\nEND:VJOURNAL\r\n"
                                   "END:VCALENDAR\r\n";

// Holds one organizer, its window and the recorder that stands in for choosers and message boxes.
// The fixture opens nothing by itself: a test calls start() first, since the other helpers
// dereference the window or the organizer.
class ExchangeMenuTest : public ::testing::Test {
protected:
    // Opens the organizer over a new database; a case of a table starts afresh, recorder included.
    void start(const store::NewDatabase& content = threeBooks()) {
        // The old window goes before the database folder it was opened over, and the recorder is
        // cleared after both, so nothing recorded while the old window closes reaches the next
        // case.
        window.reset();
        organizer.reset();
        *toolkit = RecordingToolkit();
        // The temporary organizer is built before current_path() is read, because the window has
        // to open over the same database that organizer->table() reads back.
        organizer = std::make_unique<TempOrganizer>(content);
        window = mainwindow::startOrganizer(std::filesystem::current_path());
        window->show();
    }
    // The three modules hold different numbers of records, 3, 2 and 4, so a record count taken
    // from the wrong module does not match by accident.
    static store::NewDatabase threeBooks() {
        return {.phone = records("FName", {"Ann", "Bob", "Cy"}),
                .planner = records("Event", {"Dentist", "Lunch"}),
                .journal = records("Entry", {"Snow", "Rain", "Sun", "Wind"})};
    }
    // EXPECT records a missing child without leaving the function, and the null pointer is still
    // returned. ASSERT cannot be used here because it needs a function that returns void.
    template <typename T = QWidget> T* find(const QString& name) {
        T* found = window->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    ui::MainState& state() { return window->state(); }
    // trigger() calls directly connected slots before it returns, so whatever a chooser is to
    // answer must already be queued in the recorder.
    void run(const QString& action) { menuAction(state(), action)->trigger(); }
    // File, Import...: the file is read on a worker and its entries added once it has been read.
    void runImport() {
        // The trigger only gets the import going. qWaitFor then runs the event loop, which lets
        // the worker's result reach the window, until isImporting() turns false or 60 seconds have
        // passed. A cancelled chooser leaves nothing to wait for.
        run("import");
        EXPECT_TRUE(QTest::qWaitFor([this] { return !window->exchangeCommands().isImporting(); }, 60000));
    }
    // A file beside the database, outside the organizer's own names.
    std::filesystem::path fileHere(const std::string& name, const std::string& bytes) {
        const std::filesystem::path file = organizer->dir() / name;
        writeFileBytes(file, bytes);
        return file;
    }
    // Reads from the organizer's database rather than from the window, in table order, so
    // comparing the result checks both the texts and the place of new records. A field name the
    // record lacks makes at() throw.
    std::vector<std::string> column(Table table, const std::string& field) const {
        std::vector<std::string> texts;
        for (const store::Record& record : organizer->table(table))
            texts.push_back(record.at(field));
        return texts;
    }

    // Members are destroyed in reverse order: the window first, then the database folder it uses,
    // and the recorder last, so it is still there while the window closes.
    RecordingToolkit::Guard toolkit;
    std::unique_ptr<TempOrganizer> organizer;
    std::unique_ptr<mainwindow::KestrovaMain> window;
};

TEST_F(ExchangeMenuTest, ImportAndExportComeFirstOnTheFileMenuWithLettersOfTheirOwn) {
    start();
    auto* file = window->menuBar()->findChild<QMenu*>("File");
    ASSERT_NE(file, nullptr);
    QStringList names;
    // Filled in the same pass as the names, so letters[i] belongs to names[i] and a clash can be
    // reported by action.
    QList<QChar> letters;
    for (QAction* action : file->actions()) {
        if (action->isSeparator())
            continue;
        names << action->objectName();
        // The letter after the ampersand is the menu's access key. In "E&xport..." the ampersand
        // is at index 1, so the letter taken is the x at index 2. Lowercasing makes "&Import..."
        // count as i, as a key press would.
        const qsizetype amp = action->text().indexOf(u'&');
        ASSERT_GE(amp, 0) << action->text().toStdString();
        letters << action->text().at(amp + 1).toLower();
    }
    EXPECT_EQ(names, QStringList({"import", "export", "syncAccount", "synchronize", "syncreport", "print",
                                  "options", "backup", "exit"}));
    EXPECT_EQ(file->actions().at(0)->text(), "&Import...");
    EXPECT_EQ(file->actions().at(1)->text(), "E&xport...");
    // Each letter has to occur once in the whole list, since two entries sharing one would leave
    // the key ambiguous.
    for (qsizetype i = 0; i < letters.size(); ++i)
        EXPECT_EQ(letters.count(letters[i]), 1) << names[i].toStdString();
    // Compares pointers, so the window's own handles must be the very actions on the menu, not
    // others with the same text.
    EXPECT_EQ(window->actions().importEntries, file->actions().at(0));
    EXPECT_EQ(window->actions().exportEntries, file->actions().at(1));
}

// The new entries go to the end of their modules in the file; each module that received some shows the
// first of them, its navigator reaches the rest, and the record count follows.
TEST_F(ExchangeMenuTest, ImportAddsTheEntriesAndTheWindowShowsThem) {
    struct Case {
        const char* name;
        std::string bytes;
        // The module in front when the import starts. It decides which count the panel shows: for
        // diary.ics the Journal is in front, and 4 entries plus 1 give "5 Records".
        int tab;
        std::vector<std::string> phone, planner, journal; // FName, Event, Entry
        QString panel;
        const char* shownField;
        QString shown;
        QString summary;
    };
    // The second case looks at the event field while the Journal is in front, so a module in the
    // background must move to its new entry too. The third file has no extension, and its columns
    // Event and Location have to be enough to send it to the calendar, where 2 + 1 gives "3
    // Records".
    const Case cases[] = {
        {"cards.vcf",
         kTwoCards,
         0,
         {"Ann", "Bob", "Cy", "Dora", "Eve"},
         {"Dentist", "Lunch"},
         {"Snow", "Rain", "Sun", "Wind"},
         "5 Records",
         "Text1",
         "Dora",
         "2 entries added to the Phone/Address Book."},
        {"diary.ics",
         kEventAndDiary,
         2,
         {"Ann", "Bob", "Cy"},
         {"Dentist", "Lunch", "Dentist again"},
         {"Snow", "Rain", "Sun", "Wind", "Frost"},
         "5 Records",
         "TextCalendarEvent",
         "Dentist again",
         "1 entry added to the Calendar/Scheduler and 1 to the Journal/Diary."},
        {"no-ending",
         "Event,Location\r\nFair,Hall\r\n",
         1,
         {"Ann", "Bob", "Cy"},
         {"Dentist", "Lunch", "Fair"},
         {"Snow", "Rain", "Sun", "Wind"},
         "3 Records",
         "TextCalendarEvent",
         "Fair",
         "1 entry added to the Calendar/Scheduler."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        state().setCurrentTab(c.tab);
        toolkit->fileAnswers = {qpath(fileHere(c.name, c.bytes))};
        runImport();

        // ASSERT rather than EXPECT, because the next lines index the first request and would read
        // past an empty list.
        ASSERT_EQ(toolkit->fileRequests.size(), 1u);
        EXPECT_EQ(toolkit->fileRequests[0].intent, RecordingToolkit::FileIntent::Open);
        EXPECT_EQ(toolkit->fileRequests[0].startPath, state().folderPath());
        // All three tables are compared in full, so an entry that went to the wrong module shows
        // up as well as one that is missing.
        EXPECT_EQ(column(Table::Phone, "FName"), c.phone);
        EXPECT_EQ(column(Table::Planner, "Event"), c.planner);
        EXPECT_EQ(column(Table::Journal, "Entry"), c.journal);
        ASSERT_EQ(toolkit->messages.size(), 1u);
        EXPECT_EQ(toolkit->messages[0].title, ui::kConfirmationTitle);
        EXPECT_TRUE(toolkit->messages[0].prompt.contains(c.summary))
            << toolkit->messages[0].prompt.toStdString();
        EXPECT_EQ(state().recordCountPanel(), c.panel);
        EXPECT_EQ(ui::textOf(find(c.shownField)), c.shown);
    }
}

// 200 events whose attendee list is longer than With Who takes: 200 "Shortened" points.
std::string eventsWithLongAttendeeLists() {
    // The three names come to 50 characters even before any separators. They all belong to one
    // With Who field, so an event yields one "Shortened" point rather than three.
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Menu//EN\r\n";
    for (int i = 1; i <= 200; ++i) {
        text += "BEGIN:VEVENT\r\nUID:big" + std::to_string(i) +
                "@test\r\nDTSTAMP:20270101T000000Z\r\n"
                "DTSTART:20270109T093000\r\nSUMMARY:Review " +
                std::to_string(i) + "\r\n";
        for (const char* name : {"Margaret Holloway", "Theodore Quennell", "Rosalind Marlowe"})
            text += std::string("ATTENDEE;CN=") + name + ":mailto:someone@example.org\r\n";
        text += "END:VEVENT\r\n";
    }
    return text + "END:VCALENDAR\r\n";
}

TEST_F(ExchangeMenuTest, ALongSummaryIsAWindowWithinTheScreenWithTheFullListOnDemand) {
    start();
    toolkit->fileAnswers = {qpath(fileHere("big.ics", eventsWithLongAttendeeLists()))};
    // These four are filled while the summary is open and checked after the import, when its
    // widgets can no longer be relied on. The callback holds references to them, so they have to
    // outlive runImport().
    QRect screenArea;
    QRect okArea;
    QString grouped;
    QString full;
    toolkit->whileShown = [&](const QString& shown) {
        if (shown != "ImportSummary")
            return; // the file chooser
        // The summary is looked up by object name among the top-level widgets, as the callback is
        // given just the name. An ASSERT that fails in here leaves the callback, not the test.
        QWidget* summary = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == shown)
                summary = widget;
        ASSERT_NE(summary, nullptr);
        // The window must be shown and its events handled before measuring, because the layout
        // gives the button its final place and size only then.
        summary->show();
        QApplication::processEvents();
        screenArea = summary->screen()->availableGeometry();
        auto* ok = summary->findChild<QPushButton*>("SummaryOk");
        ASSERT_NE(ok, nullptr);
        // Mapped to global coordinates, since the button's own position is relative to its parent
        // while the screen area is not.
        okArea = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
        auto* text = summary->findChild<QPlainTextEdit*>("SummaryText");
        ASSERT_NE(text, nullptr);
        grouped = text->toPlainText();
        // click() runs the button's handler before it returns, so the next line already reads the
        // full list from the same text field.
        summary->findChild<QPushButton*>("FullList")->click();
        full = text->toPlainText();
    };
    runImport();

    // The 2 events of threeBooks() and the 200 imported ones: shortening a field must not cost the
    // event.
    EXPECT_EQ(column(Table::Planner, "Event").size(), 202u);
    EXPECT_TRUE(toolkit->messages.empty());
    ASSERT_EQ(toolkit->dialogs.size(), 1u);
    // A default QRect is empty, so this also fails if the callback never reached the button.
    EXPECT_FALSE(okArea.isEmpty());
    EXPECT_TRUE(screenArea.contains(okArea)) << "OK at " << okArea.x() << "," << okArea.y();
    EXPECT_TRUE(grouped.contains("200 entries added to the Calendar/Scheduler")) << grouped.toStdString();
    EXPECT_TRUE(grouped.contains("Shortened: 200 fields, by field: With Who (200)")) << grouped.toStdString();
    // 200 points have to fold into a few grouped lines, fewer than 15 line breaks in total. The
    // full list, by contrast, must carry one line per event, up to number 200.
    EXPECT_LT(grouped.count('\n'), 15);
    EXPECT_EQ(full.count("Shortened: event"), 200);
    EXPECT_TRUE(full.contains("Shortened: event 200 \"Review 200\", With Who")) << full.toStdString();
}

TEST_F(ExchangeMenuTest, TheNavigatorReachesEveryImportedEntry) {
    start();
    toolkit->fileAnswers = {qpath(fileHere("cards.vcf", kTwoCards))};
    runImport();
    auto* navigator = find<ui::RecordNavigator>("Data1");
    auto* firstName = find<QLineEdit>("Text1");
    EXPECT_EQ(firstName->text(), "Dora");
    navigator->next();
    EXPECT_EQ(firstName->text(), "Eve");
    navigator->first();
    EXPECT_EQ(firstName->text(), "Ann");
    navigator->last();
    EXPECT_EQ(firstName->text(), "Eve");
    // Positions count from zero: Ann, Bob and Cy are 0 to 2, Dora is 3 and Eve, the last, is 4.
    EXPECT_EQ(state().source(Module::Phone).absolutePosition(), 4);
}

// A file that cannot be imported is named with its fault, and the database stays exactly as it was.
TEST_F(ExchangeMenuTest, ABrokenFileIsReportedAndTheDatabaseStaysTheSame) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* fault; // a word of the message
    };
    // In these cases the word looked for is the file's own name. The first card lacks its END
    // line. The binary bytes are given with their length, 8 + 4 + 4 = 16, because the zeros among
    // them would otherwise end the string early.
    const Case cases[] = {
        {"truncated.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Zeller;Dora;;;\r\n", "truncated.vcf"},
        {"binary.vcf", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "binary.vcf"},
        {"empty.csv", "", "empty.csv"},
        {"missing.ics", "", "missing.ics"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        std::filesystem::path file = organizer->dir() / c.name;
        // The missing file is the one case that is not written, so the chooser hands over a path
        // with nothing behind it.
        if (std::string(c.name) != "missing.ics")
            file = fileHere(c.name, c.bytes);
        // Taken once the window is open, so anything written at start-up is already in it and a
        // later difference can come from the import alone.
        const std::string before = fileBytes(organizer->databasePath());
        toolkit->fileAnswers = {qpath(file)};
        runImport();
        ASSERT_EQ(toolkit->messages.size(), 1u);
        EXPECT_EQ(toolkit->messages[0].title, ui::kErrorTitle);
        EXPECT_TRUE(toolkit->messages[0].prompt.contains(c.fault))
            << toolkit->messages[0].prompt.toStdString();
        EXPECT_EQ(fileBytes(organizer->databasePath()), before);
        EXPECT_EQ(state().recordCountPanel(), "3 Records");
        EXPECT_EQ(find<QLineEdit>("Text1")->text(), "Ann");
    }
}

// Cancel at any chooser leaves the database and the folder as they were and says nothing.
TEST_F(ExchangeMenuTest, CancelInAChooserWritesNothing) {
    struct Case {
        const char* action;
        std::deque<RecordingToolkit::DialogAnswer> dialogAnswers;
        size_t fileRequests;
    };
    // No file answer is queued in any case, which stands for Cancel in the file chooser. The first
    // export is refused in its own chooser and must not reach the file chooser, hence 0 requests;
    // the second accepts CSV there and stops one step later, hence 1.
    const Case cases[] = {
        {"import", {}, 1},
        {"export", {{{}, false}}, 0},
        {"export", {{{"optionCsv"}, true}}, 1},
    };
    for (const Case& c : cases) {
        // The request count is part of the trace because two cases share the action name "export".
        SCOPED_TRACE(std::string(c.action) + " " + std::to_string(c.fileRequests));
        start();
        const std::string before = fileBytes(organizer->databasePath());
        const QStringList folderBefore = QDir(state().folderPath()).entryList(QDir::Files);
        toolkit->dialogAnswers = c.dialogAnswers;
        run(c.action);
        EXPECT_EQ(toolkit->fileRequests.size(), c.fileRequests);
        EXPECT_TRUE(toolkit->messages.empty());
        EXPECT_EQ(fileBytes(organizer->databasePath()), before);
        EXPECT_EQ(QDir(state().folderPath()).entryList(QDir::Files), folderBefore);
    }
}

// A file that takes a while to read: its progress window shows and the window keeps handling its timers.
// Cancel there, or the window closing (the program ending), ends the import with nothing added and
// nothing said; the same file imported again is added.
TEST_F(ExchangeMenuTest, AnImportStoppedWhileTheFileIsReadAddsNothing) {
    std::string cards;
    constexpr int kCards =
        250000; // enough that the reading outlasts the progress window's delay on a busy machine
    // The doubled backslash in the source puts a single one in the file, which is how a vCard
    // writes a comma inside a text.
    for (int i = 0; i < kCards; ++i)
        cards += "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Card" + std::to_string(i) + ";Dora;;;\r\nFN:Dora Card" +
                 std::to_string(i) + "\r\nNOTE:Met at the harbour\\, twice.\r\nEND:VCARD\r\n";
    struct Way {
        const char* name;
        bool closeTheWindow;
    };
    for (const Way way : {Way{"Cancel in the progress window", false}, Way{"the window closing", true}}) {
        SCOPED_TRACE(way.name);
        start();
        const std::filesystem::path file = fileHere("many.vcf", cards);
        // Read before the import starts, to show later that a cancelled one left not a single byte
        // changed.
        const std::string before = fileBytes(organizer->databasePath());

        // Stops once the window's thread has handled ten ticks with the progress window showing, so the
        // window is seen handling its timers while the file is read, however busy the machine is.
        constexpr int kTicksWhileShown = 10;
        int ticksWhileShown = 0;
        bool progressShown = false;
        bool stopped = false;
        QTimer watcher;
        watcher.setInterval(5);
        // The timer fires on the window's thread, so it ticks only while that thread is handling
        // events. The progress window is looked up afresh at each tick, as it does not exist until
        // the import has made it.
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            auto* progress = window->findChild<QProgressDialog*>(QStringLiteral("ImportProgress"));
            // The check on stopped keeps later ticks from cancelling or closing a second time
            // while the import winds down.
            if (!progress || !progress->isVisible() || stopped)
                return;
            progressShown = true;
            // The first nine ticks with the window showing just count; the tenth goes on to stop
            // the import.
            if (++ticksWhileShown < kTicksWhileShown)
                return;
            stopped = true;
            EXPECT_TRUE(progress->isModal());
            if (way.closeTheWindow)
                window->close();
            else
                progress->cancel();
        });
        watcher.start();
        toolkit->fileAnswers = {qpath(file)};
        runImport();
        // Stopped before the same file is imported again below, so that import runs undisturbed.
        watcher.stop();

        EXPECT_TRUE(progressShown) << "the reading ended before its progress window showed";
        EXPECT_TRUE(stopped) << "the reading ended after " << ticksWhileShown
                             << " ticks with its progress window showing";
        EXPECT_TRUE(toolkit->messages.empty());
        EXPECT_EQ(organizer->table(Table::Phone).size(), 3u);
        // Importing again needs a window that is still open, so this part is for Cancel alone. The
        // new import must give 3 + 250000 records, which shows that the stopped one left neither a
        // partial result nor a lasting cancelled state.
        if (!way.closeTheWindow) {
            EXPECT_EQ(fileBytes(organizer->databasePath()), before);
            EXPECT_EQ(state().recordCountPanel(), "3 Records");
            toolkit->fileAnswers = {qpath(file)};
            runImport();
            ASSERT_EQ(toolkit->messages.size(), 1u);
            EXPECT_EQ(toolkit->messages[0].title, ui::kConfirmationTitle);
            EXPECT_EQ(organizer->table(Table::Phone).size(), 3u + kCards);
        }
    }
}

// While an entry is being changed or added, Import and Export say to Save or Cancel first, ask for no file
// and leave the typed text where it is, to be saved afterwards.
TEST_F(ExchangeMenuTest, EditModeRefusesAndKeepsTheTypedText) {
    struct Case {
        const char* enter;
        const char* command;
        // Saving a changed record keeps the count at 3, while saving a new one makes it 4.
        size_t phoneRecordsAfterSave;
    };
    const Case cases[] = {
        {"edit1", "import", 3}, {"new", "import", 4}, {"edit1", "export", 3}, {"new", "export", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.enter) + " " + c.command);
        start();
        run(c.enter);
        ui::setTextOf(find("Text9"), "Typed");
        // Both choosers have answers ready although neither may be asked. A command that wrongly
        // went ahead would therefore get all the way to a file, and the checks below would show
        // it.
        toolkit->fileAnswers = {qpath(fileHere("cards.vcf", kTwoCards))};
        toolkit->dialogAnswers = {{{"optionPhone", "optionVCard"}, true}};
        run(c.command);

        ASSERT_EQ(toolkit->messages.size(), 1u);
        EXPECT_EQ(toolkit->messages[0].title, ui::kErrorTitle);
        EXPECT_TRUE(toolkit->messages[0].prompt.contains("Save"))
            << toolkit->messages[0].prompt.toStdString();
        EXPECT_TRUE(toolkit->messages[0].prompt.contains("Cancel"));
        EXPECT_TRUE(toolkit->fileRequests.empty());
        EXPECT_TRUE(toolkit->dialogs.empty());
        EXPECT_TRUE(state().isEditing());
        EXPECT_TRUE(state().saveCancelShown());
        EXPECT_EQ(find<QLineEdit>("Text9")->text(), "Typed");
        // The refusal must not save on the user's behalf either: the typed text is in the field
        // but not yet in the table.
        EXPECT_EQ(organizer->table(Table::Phone).size(), 3u);

        run("editsave");
        const auto phone = organizer->table(Table::Phone);
        ASSERT_EQ(phone.size(), c.phoneRecordsAfterSave);
        // Text9 is bound to LName. The edit was on the first record, index 0; a new record goes
        // after the three others, index 3.
        EXPECT_EQ(phone[c.phoneRecordsAfterSave == 3 ? 0 : 3].at("LName"), "Typed");
    }
}

// A change made while browsing (a Paste) is written before the import reads the table again, as a move
// off the record would write it, rather than dropped.
TEST_F(ExchangeMenuTest, AChangePendingWhileBrowsingIsWrittenBeforeTheImport) {
    start();
    ASSERT_TRUE(state().source(Module::Phone).setFieldAndShow("LName", "Pasted"));
    toolkit->fileAnswers = {qpath(fileHere("cards.vcf", kTwoCards))};
    runImport();
    // The pasted name stays with Ann, the record shown when it was made. Bob and Cy have no last
    // name, and the two imported ones follow.
    EXPECT_EQ(column(Table::Phone, "LName"), (std::vector<std::string>{"Pasted", "", "", "Zeller", "Young"}));
}

// Export writes the module the chooser names in its format, proposing a file named after both in the
// working folder; importing that file into a fresh organizer gives back the same texts.
TEST_F(ExchangeMenuTest, ExportWritesAFileThatImportsBackTheSameTexts) {
    // Quotes, commas, semicolons and line breaks have a meaning of their own in the formats
    // written here, so they come back intact only if writing and reading agree on the escaping.
    // The Cyrillic, Chinese and emoji texts do the same for the encoding.
    store::NewDatabase odd;
    odd.phone = {{{"FName", "Zoë"}, {"LName", "O'Brien, \"Jr\"; Ltd"}, {"HNotes", "line one\nline two"}},
                 {{"FName", "李"}, {"LName", "🙂"}, {"HCity", ""}}};
    odd.planner = {{{"Event", "Meeting; budget, Q3"}, {"Location", "Room \"B\""}, {"Notes", "a\nb"}}};
    odd.journal = {{{"Entry", "Dear diary,\nсегодня"}, {"Custom", "mood; fine"}}};

    struct Case {
        int tab;
        QStringList clicks;
        QString proposedName;
        QStringList disabledAtOpen;
        // Choices the case tries to click but the chooser has disabled. In the second case the
        // click on iCalendar has to have no effect, and the CSV click after it decides the format.
        QStringList unclickable;
        Table table;
        std::vector<std::string> fields;
    };
    // The tab in front picks the module the chooser opens with, so the calendar case needs no
    // click to get "Calendar.ics".
    const Case cases[] = {
        {0,
         {"optionVCard"},
         "Phone.vcf",
         {"optionICalendar"},
         {},
         Table::Phone,
         {"FName", "LName", "HNotes"}},
        {0,
         {"optionICalendar", "optionCsv"},
         "Phone.csv",
         {"optionICalendar"},
         {"optionICalendar"},
         Table::Phone,
         {"FName", "LName", "HNotes"}},
        {1, {}, "Calendar.ics", {"optionVCard"}, {}, Table::Planner, {"Event", "Location", "Notes"}},
        // Another module moves the format off one it cannot be written in.
        {0, {"optionJournal"}, "Journal.ics", {"optionICalendar"}, {}, Table::Journal, {"Entry", "Custom"}},
        {2, {"optionCsv"}, "Journal.csv", {"optionVCard"}, {}, Table::Journal, {"Entry", "Custom"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.proposedName.toStdString());
        start(odd);
        state().setCurrentTab(c.tab);
        std::vector<std::vector<store::Record>> tablesBefore;
        for (Table table : store::kAllTables)
            tablesBefore.push_back(organizer->table(table));
        QTemporaryDir elsewhere;
        // The name given differs from the proposed one and its ending fits no format, so the
        // export has to follow the chooser, and the import below has to tell the format from the
        // content.
        const std::filesystem::path target =
            std::filesystem::path(elsewhere.path().toStdString()) / "out.file";
        toolkit->dialogAnswers = {{c.clicks, true}};
        toolkit->fileAnswers = {qpath(target)};
        run("export");

        ASSERT_EQ(toolkit->dialogs.size(), 1u);
        EXPECT_EQ(toolkit->dialogs[0].name, "ExportChooser");
        EXPECT_EQ(toolkit->dialogs[0].disabledChoices, c.disabledAtOpen);
        EXPECT_EQ(toolkit->dialogs[0].unclickable, c.unclickable);
        ASSERT_EQ(toolkit->fileRequests.size(), 1u);
        EXPECT_EQ(toolkit->fileRequests[0].intent, RecordingToolkit::FileIntent::Save);
        EXPECT_EQ(toolkit->fileRequests[0].startPath, QDir(state().folderPath()).filePath(c.proposedName));
        ASSERT_EQ(toolkit->messages.size(), 1u);
        EXPECT_EQ(toolkit->messages[0].title, ui::kConfirmationTitle)
            << toolkit->messages[0].prompt.toStdString();
        // The records stay as they were; a vCard or iCalendar export gives them their lasting UIDs.
        std::vector<std::vector<store::Record>> tablesAfter;
        for (Table table : store::kAllTables)
            tablesAfter.push_back(organizer->table(table));
        EXPECT_EQ(tablesAfter, tablesBefore);
        const bool csv = c.proposedName.endsWith(QStringLiteral(".csv"));
        // Counted per record: a vCard export of the two phone entries leaves 2 UIDs, and a CSV
        // export leaves none.
        EXPECT_EQ(testing_support::uidsOf(organizer->databasePath(), c.table).size(),
                  csv ? 0u : organizer->table(c.table).size());

        QTemporaryDir fresh;
        const std::filesystem::path freshDatabase =
            std::filesystem::path(fresh.path().toStdString()) / "Kestrova.mdb";
        store::createOrganizerDatabase(freshDatabase, {.phone = {}, .planner = {}, .journal = {}});
        {
            // Imported through the exchange function itself, with no window or worker. The inner
            // scope closes the connection before the table is read back from the file.
            auto connection = store::Connection::open(freshDatabase);
            const formats::ImportSummary back = exchange::importFile(*connection, target);
            ASSERT_TRUE(back.succeeded()) << back.problem;
        }
        std::vector<store::Record> original = organizer->table(c.table);
        std::vector<store::Record> returned = store::readTable(freshDatabase, c.table);
        ASSERT_FALSE(returned.empty());
        returned.erase(returned.begin()); // the empty record a new organizer starts with
        // Equal sizes are required before the loop, which uses one index for both lists.
        ASSERT_EQ(returned.size(), original.size());
        for (std::size_t i = 0; i < original.size(); ++i)
            for (const std::string& field : c.fields) {
                // Empty notes come back as the blank Save gives them.
                const bool notes = field == "HNotes" || field == "Notes" || field == "Entry";
                // An empty notes field is expected back as a single blank. Other fields, such as
                // LName, have to match exactly, empty or not.
                const std::string expected =
                    notes && original[i].at(field).empty() ? " " : original[i].at(field);
                EXPECT_EQ(returned[i].at(field), expected) << i << " " << field;
            }
    }
}

// A file that cannot be written is reported by its path, and nothing is left behind.
TEST_F(ExchangeMenuTest, ExportFailureIsReportedAndNoFileIsLeft) {
    start();
    QTemporaryDir elsewhere;
    // The parent folder does not exist, so the file cannot be created there.
    const std::filesystem::path target =
        std::filesystem::path(elsewhere.path().toStdString()) / "no-such-folder" / "Phone.vcf";
    toolkit->dialogAnswers = {{{"optionPhone", "optionVCard"}, true}};
    toolkit->fileAnswers = {qpath(target)};
    run("export");
    ASSERT_EQ(toolkit->messages.size(), 1u);
    EXPECT_EQ(toolkit->messages[0].title, ui::kErrorTitle);
    EXPECT_TRUE(toolkit->messages[0].prompt.contains("no-such-folder"))
        << toolkit->messages[0].prompt.toStdString();
    // Also fails if the export were to create the folder on its own and write the file into it.
    EXPECT_FALSE(std::filesystem::exists(target));
}

} // namespace
