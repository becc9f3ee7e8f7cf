// A database file the organizer cannot use: one clear message at start-up, no crash whatever the user
// does next, and the file exactly as it was.
#include "faults/FaultSupport.h"
#include "mainwindow/StartUp.h"
#include "options/KestrovaCustom.h"
#include "options/OptionsController.h"
#include "store/Database.h"
#include "support/HostileSchemas.h"
#include "ui/BoundFields.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <SQLiteCpp/Database.h>
#include <functional>
#include <optional>
#include <random>
#include <stdexcept>
#include <string_view>

using namespace faults;
using testing_support::records;
using ui::Module;
namespace fs = std::filesystem;

namespace {

std::string randomBytes(size_t count, unsigned seed) {
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes(count, '\0');
    for (char& c : bytes)
        c = static_cast<char>(byte(generator));
    return bytes;
}

// An organizer with enough records that the file spans many pages.
store::NewDatabase severalPages() {
    std::vector<store::Record> journal;
    for (int i = 0; i < 300; ++i)
        journal.push_back({{"Date", "Day " + std::to_string(i)}, {"Entry", std::string(400, 'a' + i % 26)}});
    return {.phone = records("FName", {"Ann", "Bob"}),
            .planner = records("Event", {"Dentist", "Lunch"}),
            .journal = journal};
}

void truncateTo(const fs::path& file, std::uintmax_t size) {
    fs::resize_file(file, size);
}

void dropField(const fs::path& file, const std::string& table, const std::string& field) {
    SQLite::Database db(file.string(), SQLite::OPEN_READWRITE);
    db.exec("ALTER TABLE \"" + table + "\" DROP COLUMN \"" + field + "\"");
}

void replaceWithOtherProgramsDatabase(const fs::path& file, bool writeAheadLog) {
    fs::remove(file);
    SQLite::Database db(file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    if (writeAheadLog)
        db.exec("PRAGMA journal_mode=WAL");
    db.exec("CREATE TABLE songs (title TEXT, artist TEXT)");
    db.exec("INSERT INTO songs VALUES ('Blue Moon', 'Someone')");
}

// A schema change of another program that would run statements of its own on a save.
void addHostileSchema(const fs::path& file, std::string_view name) {
    for (const testing_support::SchemaChange& change : testing_support::hostileSchemas())
        if (name == change.name) {
            testing_support::applySchemaChange(file, change);
            return;
        }
    throw std::invalid_argument("no schema change " + std::string(name));
}

struct DamagedFile {
    const char* name;
    std::function<void(const fs::path&)> damage;
    const char* problem; // part of the message that says what is wrong
};

void PrintTo(const DamagedFile& file, std::ostream* out) {
    *out << file.name;
}

const DamagedFile kDamagedFiles[] = {
    {"TruncatedToNothing", [](const fs::path& file) { truncateTo(file, 0); }, "the table Phone is missing"},
    {"TruncatedInsideTheHeader", [](const fs::path& file) { truncateTo(file, 50); }, "damaged"},
    {"TruncatedAfterTheFirstPage", [](const fs::path& file) { truncateTo(file, 4096); }, "damaged"},
    {"TruncatedInHalf", [](const fs::path& file) { truncateTo(file, fs::file_size(file) / 2); }, "damaged"},
    {"RandomBytes", [](const fs::path& file) { writeFileBytes(file, randomBytes(64 * 1024, 95)); },
     "not an organizer database"},
    {"RandomBytesAfterADatabaseHeader",
     [](const fs::path& file) {
         writeFileBytes(file, fileBytes(file).substr(0, 100) + randomBytes(64 * 1024, 7));
     },
     "damaged"},
    {"PageOverwrittenWithNoise",
     [](const fs::path& file) {
         std::string bytes = fileBytes(file);
         bytes.replace(8 * 4096, 4096, randomBytes(4096, 3));
         writeFileBytes(file, bytes);
     },
     "damaged"},
    {"OtherProgramsDatabase", [](const fs::path& file) { replaceWithOtherProgramsDatabase(file, false); },
     "the table Phone is missing"},
    {"OtherProgramsDatabaseWithWriteAheadLog",
     [](const fs::path& file) { replaceWithOtherProgramsDatabase(file, true); },
     "the table Phone is missing"},
    {"MissingPhoneField", [](const fs::path& file) { dropField(file, "Phone", "BNotes"); },
     "the field BNotes of the table Phone is missing"},
    {"MissingPlannerField", [](const fs::path& file) { dropField(file, "Planner", "WithWho"); },
     "the field WithWho of the table Planner is missing"},
    {"MissingJournalField", [](const fs::path& file) { dropField(file, "Journal", "Entry"); },
     "the field Entry of the table Journal is missing"},
    {"MissingConfigField", [](const fs::path& file) { dropField(file, "Config", "CustomJour"); },
     "the field CustomJour of the table Config is missing"},
    {"ReadOnly",
     [](const fs::path& file) {
         fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
     },
     "read-only"},
    {"TriggerThatWipesTheJournal",
     [](const fs::path& file) { addHostileSchema(file, "TriggerThatWipesTheJournal"); },
     "a trigger \"wipe\""},
    {"TriggerThatAbortsEverySave",
     [](const fs::path& file) { addHostileSchema(file, "TriggerThatAbortsEverySave"); },
     "a trigger \"refuse\""},
    {"TriggerOnConfig", [](const fs::path& file) { addHostileSchema(file, "TriggerOnConfig"); },
     "a trigger \"keep\""},
    {"View", [](const fs::path& file) { addHostileSchema(file, "View"); }, "a view \"everyone\""},
};

class UnusableFileTest : public MainWindowFixture {
protected:
    // Every command a user can reach on the main window, in an order a user might try them.
    void useEveryCommand() {
        for (Module module : ui::kModules) {
            const QString navigator = ui::moduleInfo(module).sourceName;
            for (const char* button : {"Next", "Last", "Previous", "First"})
                QTest::mouseClick(find(navigator + button), Qt::LeftButton);
        }
        for (Module module : ui::kModules) {
            const ui::ModuleInfo& info = ui::moduleInfo(module);
            state().setCurrentTab(ui::tabOf(module));
            run("edit1");
            typeInto(find(info.firstField), QStringLiteral("edited"));
            run("editsave");
            run("edit1");
            typeInto(find(info.firstField), QStringLiteral("dropped"));
            run("cancel");
            run("new");
            typeInto(find(info.firstField), QStringLiteral("added"));
            for (const QString& notes : info.notesFields)
                pasteInto(state(), find(notes), QStringLiteral("line one\nline two"));
            run("editsave");
            run("new");
            run("cancel");
            run("remove");
            run("print");
        }
        run("search");
        for (const char* method : {"Option2", "Option1"}) {
            for (const char* box : {"Check1", "Check2", "Check3"})
                find<QCheckBox>(box)->setChecked(true);
            find<QRadioButton>(method)->setChecked(true);
            typeInto(find("textsearch"), QStringLiteral("edited"));
            QTest::mouseClick(find("Command1"), Qt::LeftButton);
        }
        run("options");
        options::KestrovaCustom* options = window->optionsController().window();
        ASSERT_NE(options, nullptr);
        typeInto(options->captionField(store::Caption::PhonePersonal), QStringLiteral("Caption"));
        options->deletionBox()->click();
        options->okButton()->click();
        run("exit");
    }
};

class DamagedFileTest : public UnusableFileTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(DamagedFileTest, IsReportedOnceAndNeverWritten) {
    makeOrganizer(severalPages());
    const fs::path file = organizer->databasePath();
    GetParam().damage(file);
    const std::string before = fileBytes(file);
    const auto entriesBefore = directoryEntries(organizer->dir());

    openWindow();
    ASSERT_EQ(toolkit->messages.size(), 1u) << toolkit->prompts().join('\n').toStdString();
    const auto& message = toolkit->messages.front();
    EXPECT_EQ(message.title, ui::kErrorTitle);
    EXPECT_EQ(message.style, ui::OkOnly);
    EXPECT_TRUE(message.prompt.contains(QString::fromStdString(file.string())))
        << message.prompt.toStdString();
    EXPECT_TRUE(message.prompt.contains(QString::fromLatin1(GetParam().problem)))
        << message.prompt.toStdString();
    EXPECT_EQ(find<QLineEdit>("Text1")->text(), "");
    EXPECT_EQ(ui::textOf(find("TextJournalNotes")), "");
    EXPECT_EQ(state().recordCountPanel(), "");

    useEveryCommand();
    EXPECT_EQ(toolkit->ends, 1);
    window.reset();

    EXPECT_EQ(fileBytes(file), before);
    EXPECT_EQ(directoryEntries(organizer->dir()), entriesBefore);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedFileTest, ::testing::ValuesIn(kDamagedFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// Damage deep in a big table, which only the check that reads the whole file finds.
class DeepDamageTest : public UnusableFileTest {
protected:
    // A file of about 9 MB whose tables and first records read well, with a page of noise near its end.
    void SetUp() override {
        std::vector<store::Record> journal;
        for (int i = 0; i < 3000; ++i)
            journal.push_back(
                {{"Date", "Day " + std::to_string(i)}, {"Entry", std::string(3000, 'a' + i % 26)}});
        makeOrganizer({.phone = records("FName", {"Ann", "Bob"}), .journal = journal});
        file = organizer->databasePath();
        std::string bytes = fileBytes(file);
        bytes.replace(bytes.size() - 40 * 4096, 4096, randomBytes(4096, 11));
        writeFileBytes(file, bytes);
        before = fileBytes(file);
    }
    QString startUpWords() const {
        return QString::fromStdString(store::problemSentence(file, "it is damaged"));
    }
    // The window has let go of the file, and nothing the user does afterwards writes to it.
    void expectLetGoAndNeverWritten() {
        EXPECT_EQ(find<QLineEdit>("Text1")->text(), "");
        EXPECT_EQ(state().recordCountPanel(), "");
        useEveryCommand();
        window.reset();
        EXPECT_EQ(fileBytes(file), before);
    }

    fs::path file;
    std::string before;
};

// A user who saves at once, before that check has finished, never gets the save into the damaged file:
// the save waits for the check and is refused, the start-up message follows in its usual words, and
// the window lets go of the file.
TEST_F(DeepDamageTest, ASaveMadeBeforeTheCheckEndsIsNeverWritten) {
    window = mainwindow::startOrganizer(std::filesystem::current_path());
    window->show();
    EXPECT_EQ(find<QLineEdit>("Text1")->text(), "Ann");
    run("edit1");
    typeInto(find("Text1"), QStringLiteral("Saved at once"));
    run("editsave");
    QApplication::processEvents();

    EXPECT_EQ(fileBytes(file), before);
    const QStringList prompts = toolkit->prompts();
    ASSERT_FALSE(prompts.isEmpty());
    EXPECT_TRUE(prompts.contains(startUpWords())) << prompts.join('\n').toStdString();
    expectLetGoAndNeverWritten();
}

// The check's own worker finds the damage while the user only reads: the start-up message follows and
// the window lets go of the file.
TEST_F(DeepDamageTest, FoundByTheCheckBehindTheWindowTheFileIsLetGo) {
    window = mainwindow::startOrganizer(std::filesystem::current_path());
    window->show();
    EXPECT_EQ(find<QLineEdit>("Text1")->text(), "Ann");
    window->startWholeFileCheck();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toolkit->messages.empty(); }, 30000));
    EXPECT_EQ(toolkit->prompts(), QStringList{startUpWords()});
    expectLetGoAndNeverWritten();
}

// Another program holds the file locked while the organizer starts; once it lets go, nothing the user
// does in the organizer writes to the file.
TEST_F(UnusableFileTest, FileLockedByAnotherConnectionAtStartUp) {
    makeOrganizer(severalPages());
    const fs::path file = organizer->databasePath();
    const std::string before = fileBytes(file);
    const auto entriesBefore = directoryEntries(organizer->dir());
    {
        SQLite::Database other(file.string(), SQLite::OPEN_READWRITE);
        other.exec("BEGIN EXCLUSIVE");
        openWindow();
        other.exec("ROLLBACK");
    }
    ASSERT_EQ(toolkit->messages.size(), 1u) << toolkit->prompts().join('\n').toStdString();
    EXPECT_TRUE(toolkit->messages[0].prompt.contains(QString::fromStdString(file.string())));
    EXPECT_TRUE(toolkit->messages[0].prompt.contains("locked")) << toolkit->messages[0].prompt.toStdString();

    useEveryCommand();
    EXPECT_EQ(toolkit->ends, 1);
    window.reset();

    EXPECT_EQ(fileBytes(file), before);
    EXPECT_EQ(directoryEntries(organizer->dir()), entriesBefore);
}

} // namespace
