// Work beside the window's thread, seen from the window: a save that waits for the whole-file check
// keeps the window handling its timers; a file remembered as checked is still read whole behind the
// window; the import's reading turns a failure into a message; and the window ending while each job
// runs delivers nothing afterwards and leaves the file as it was.
#include "exchange/ExchangeCommands.h"
#include "exchange/ImportReading.h"
#include "mainwindow/StartUp.h"
#include "store/IntegrityCheck.h"
#include "support/DeepDamage.h"
#include "support/FileBytes.h"
#include "support/MainWindowSupport.h"
#include "support/RecordingToolkit.h"
#include "support/TempOrganizer.h"

#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <SQLiteCpp/Database.h>
#include <chrono>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

using namespace testing_support;
using store::Table;
using ui::Module;
namespace fs = std::filesystem;

namespace {

QString qpath(const fs::path& file) {
    return QString::fromStdString(file.string());
}

class JobsWindowTest : public ::testing::Test {
protected:
    // An organizer file of about 8 MB, so the positions of the Journal/Diary are read by a worker.
    void makeOrganizer() {
        window.reset();
        organizer.reset();
        *toolkit = RecordingToolkit();
        organizer =
            std::make_unique<TempOrganizer>(store::NewDatabase{.phone = records("FName", {"Ann", "Bob"})});
        fillJournalWithPages(organizer->databasePath());
        // The checked-files list of this test only.
        qputenv("XDG_CACHE_HOME", QByteArray::fromStdString((organizer->dir() / "cache").string()));
    }
    void openWindow() {
        window = mainwindow::startOrganizer(fs::current_path());
        window->show();
    }
    ui::MainState& state() { return window->state(); }
    fs::path file() const { return organizer->databasePath(); }
    QString damagedWords() const {
        return QString::fromStdString(store::problemSentence(file(), "it is damaged"));
    }
    // Handles whatever the workers queued for the window, as its event loop would.
    static void handleQueuedEvents() {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    RecordingToolkit::Guard toolkit;
    std::unique_ptr<TempOrganizer> organizer;
    std::unique_ptr<mainwindow::KestrovaMain> window;
};

// Another program holds the file locked, so the check behind the window is surely still running when
// the save comes; the test's own timer lets go of the lock only if the window's thread handles timers
// while the save waits.
TEST_F(JobsWindowTest, ASaveWaitingForTheCheckKeepsTheWindowHandlingItsTimers) {
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged file" : "whole file");
        makeOrganizer();
        if (damaged)
            damageDeepInTheJournal(file());
        const std::string before = fileBytes(file());
        openWindow();
        store::RecordSource& phone = state().source(Module::Phone);
        ASSERT_TRUE(phone.edit());
        phone.setField("FName", "Saved while checked");

        // The window's own reader of the Journal's positions may still hold the file for a moment.
        SQLite::Database holder(file().string(), SQLite::OPEN_READWRITE, 30000);
        holder.exec("BEGIN EXCLUSIVE");
        window->startWholeFileCheck();
        constexpr int kTicksBeforeLettingGo = 20;
        int ticks = 0;
        QString statusLine;
        QTimer ticker;
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            if (++ticks == kTicksBeforeLettingGo) {
                statusLine = window->statusBar()->currentMessage();
                holder.exec("ROLLBACK");
            }
        });
        ticker.start();
        const bool saved = phone.update();
        ticker.stop();

        EXPECT_GE(ticks, kTicksBeforeLettingGo);
        EXPECT_EQ(statusLine, "Checking the organizer file before saving...");
        EXPECT_EQ(window->statusBar()->currentMessage(), "");
        EXPECT_EQ(saved, !damaged);
        if (!damaged) {
            EXPECT_TRUE(toolkit->messages.empty());
            EXPECT_EQ(organizer->table(Table::Phone).at(0).at("FName"), "Saved while checked");
            continue;
        }
        // The failure is told once the save is off the stack, never under it.
        EXPECT_TRUE(phone.isOpen());
        EXPECT_TRUE(toolkit->messages.empty());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !toolkit->messages.empty(); }, 30000));
        EXPECT_EQ(toolkit->prompts(), QStringList{damagedWords()});
        window.reset();
        EXPECT_EQ(fileBytes(file()), before);
    }
}

// Bit rot, or a copy that kept the time: the file keeps the size, time and change counter it was
// checked with. Start-up stays instant, and the check behind the window still finds the damage.
TEST_F(JobsWindowTest, ARememberedFileDamagedUnderItsStampIsFoundBehindTheWindowAndNeverWrittenAgain) {
    makeOrganizer();
    {
        auto remembered = std::make_shared<store::CheckedFiles>(*store::CheckedFiles::defaultLocation());
        auto opened =
            store::openOrganizerDatabase(organizer->dir(), store::WholeFileCheck::Deferred, remembered);
        ASSERT_EQ(opened.connection->pendingCheck()->run(), store::IntegrityCheck::State::Passed);
    }
    const auto checkedTime = fs::last_write_time(file());
    damageDeepInTheJournal(file());
    fs::last_write_time(file(), checkedTime);
    const std::string damaged = fileBytes(file());

    openWindow();
    ASSERT_TRUE(state().connection()->pendingCheck()->passedFromMemory());
    EXPECT_EQ(state().connection()->writeGate(), store::Connection::WriteGate::Open);
    state().startWholeFileCheck(std::chrono::milliseconds::zero());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toolkit->messages.empty(); }, 60000));
    EXPECT_EQ(toolkit->prompts(), QStringList{damagedWords()});

    store::RecordSource& phone = state().source(Module::Phone);
    phone.edit();
    phone.setField("FName", "Typed after the damage was found");
    EXPECT_FALSE(phone.update());
    window.reset();
    EXPECT_EQ(fileBytes(file()), damaged);
}

// A failure on the import's worker (no memory, a broken rule in the reader) is a file that could not be
// read, with its words; the program goes on and nothing is added.
TEST_F(JobsWindowTest, AFailureWhileTheImportReadsIsToldAndNothingIsAdded) {
    struct Case {
        const char* name;
        std::function<void()> fail;
        QString words;
    };
    const Case cases[] = {
        {"OutOfMemory", [] { throw std::bad_alloc(); }, "there was not enough memory"},
        {"LogicError", [] { throw std::logic_error("the reader met a state it never expected"); },
         "the reader met a state it never expected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeOrganizer();
        openWindow();
        window->settleWholeFileCheck();
        const fs::path cards = organizer->dir() / "cards.vcf";
        writeFileBytes(cards, "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Dora Zeller\r\nEND:VCARD\r\n");
        const std::string before = fileBytes(file());
        exchange::ImportReading::setReaderForTests(
            [fail = c.fail](const fs::path&, const formats::Captions&, const std::stop_token&) {
                fail();
                return exchange::ReadImport{};
            });
        toolkit->fileAnswers = {qpath(cards)};
        menuAction(state(), "import")->trigger();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window->exchangeCommands().isImporting(); }, 30000));
        exchange::ImportReading::setReaderForTests({});

        ASSERT_EQ(toolkit->messages.size(), 1u);
        EXPECT_EQ(toolkit->messages[0].title, ui::kErrorTitle);
        EXPECT_TRUE(toolkit->messages[0].prompt.contains("could not be read: " + c.words))
            << toolkit->messages[0].prompt.toStdString();
        EXPECT_EQ(fileBytes(file()), before);
    }
}

// The window ends while a job is still at work: the job is stopped, nothing it would have told reaches
// anyone, and the file is as it was. The file is held locked by another program meanwhile, so each job
// is surely still waiting for it when the window ends.
TEST_F(JobsWindowTest, TheWindowEndingWhileAJobRunsDeliversNothingAndLeavesTheFileAsItWas) {
    enum class Job { PositionsRead, WholeFileCheck, ImportReading };
    const std::pair<Job, const char*> jobs[] = {{Job::PositionsRead, "positions read"},
                                                {Job::WholeFileCheck, "whole-file check"},
                                                {Job::ImportReading, "import reading"}};
    for (const auto& [job, name] : jobs) {
        SCOPED_TRACE(name);
        makeOrganizer();
        // A damaged file: a check that went on would say so.
        damageDeepInTheJournal(file());
        const fs::path cards = organizer->dir() / "many.vcf";
        std::string text;
        for (int i = 0; i < 50000; ++i)
            text += "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Card " + std::to_string(i) + "\r\nEND:VCARD\r\n";
        writeFileBytes(cards, text);
        const std::string before = fileBytes(file());
        openWindow();

        // The lock waits for a slice the window's reader is reading, so that reader waits for the next one
        // (on a slow machine it may have read them all by then: the window then ends with nothing running).
        std::optional<SQLite::Database> holder;
        switch (job) {
        case Job::PositionsRead:
            holder.emplace(file().string(), SQLite::OPEN_READWRITE, 30000);
            holder->exec("BEGIN EXCLUSIVE");
            break;
        case Job::WholeFileCheck:
            holder.emplace(file().string(), SQLite::OPEN_READWRITE, 30000);
            holder->exec("BEGIN EXCLUSIVE");
            window->startWholeFileCheck();
            break;
        case Job::ImportReading:
            toolkit->fileAnswers = {qpath(cards)};
            menuAction(state(), "import")->trigger();
            ASSERT_TRUE(window->exchangeCommands().isImporting());
            break;
        }
        window.reset();
        handleQueuedEvents();
        EXPECT_TRUE(toolkit->messages.empty()) << toolkit->prompts().join('\n').toStdString();
        holder.reset();
        EXPECT_EQ(fileBytes(file()), before);
    }
}

} // namespace
