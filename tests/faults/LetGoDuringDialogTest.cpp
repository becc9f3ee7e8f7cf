// The whole-file check behind the window finds the file damaged while a command waits in one of its
// dialogs: the file is let go, the command stops with one clear message, and nothing reaches the file.
#include "faults/FaultSupport.h"
#include "printing/KestrovaPrint.h"
#include "printing/PrintCommand.h"
#include "store/Settings.h"
#include "support/DeepDamage.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <ostream>

using namespace faults;
using testing_support::records;
namespace fs = std::filesystem;

namespace {

// A file whose damage lies where opening it never looks, so only the check behind the window finds it.
class LetGoDuringDialogTest : public MainWindowFixture {
protected:
    void SetUp() override {
        makeOrganizer({.phone = records("FName", {"Ann", "Bob"})});
        file = organizer->databasePath();
        testing_support::fillJournalWithPages(file);
        testing_support::damageDeepInTheJournal(file);
        before = fileBytes(file);
        window = mainwindow::startOrganizer(fs::current_path());
        window->show();
        ASSERT_EQ(find<QLineEdit>("Text1")->text(), "Ann");
        ASSERT_TRUE(toolkit->messages.empty()) << toolkit->prompts().join('\n').toStdString();
    }

    // The check decides now and its failure is told at once, as when it arrives while a dialog is open.
    void failTheCheck() { window->settleWholeFileCheck(); }

    // The check's own message, then the command's, and nothing else.
    void expectToldOnce(const QString& nothingWas) {
        const QString damage = QString::fromStdString(store::problemSentence(file, "it is damaged"));
        const QString stopped = QStringLiteral("The organizer database file \"%1\" is no longer in use, so "
                                               "nothing was %2.")
                                    .arg(QString::fromStdString(file.string()), nothingWas);
        EXPECT_EQ(toolkit->prompts(), QStringList({damage, stopped}));
    }

    fs::path file;
    std::string before;
};

const std::string kOneCard = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Zeller;Dora;;;\r\nEND:VCARD\r\n";

// A command that asks through a chooser or modal dialog, and the one during which the check fails.
struct DialogCase {
    const char* name;
    const char* command;
    const char* failsWhile; // the chooser's title or the dialog's object name
    const char* nothingWas;
};

void PrintTo(const DialogCase& dialogCase, std::ostream* out) {
    *out << dialogCase.name;
}

class CheckFailsInDialog : public LetGoDuringDialogTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(CheckFailsInDialog, CommandStopsWithOneMessageAndWritesNothing) {
    const DialogCase& dialogCase = GetParam();
    const fs::path card = organizer->dir() / "card.vcf";
    writeFileBytes(card, kOneCard);
    const fs::path exported = organizer->dir() / "exported.vcf";
    toolkit->fileAnswers = {QString::fromStdString(card.string())};
    if (std::string_view(dialogCase.command) == "export") {
        toolkit->dialogAnswers = {{{"optionPhone", "optionVCard"}, true}};
        toolkit->fileAnswers = {QString::fromStdString(exported.string())};
    }
    QStringList shown;
    toolkit->whileShown = [&](const QString& name) {
        shown << name;
        if (name == QLatin1String(dialogCase.failsWhile))
            failTheCheck();
    };

    run(dialogCase.command);
    QApplication::processEvents();

    ASSERT_TRUE(shown.contains(QLatin1String(dialogCase.failsWhile))) << shown.join(", ").toStdString();
    // The command asked nothing more once the file was let go.
    EXPECT_EQ(shown.last(), QLatin1String(dialogCase.failsWhile));
    expectToldOnce(QString::fromLatin1(dialogCase.nothingWas));
    EXPECT_EQ(find<QLineEdit>("Text1")->text(), "");
    EXPECT_FALSE(fs::exists(exported));
    window.reset();
    EXPECT_EQ(fileBytes(file), before);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CheckFailsInDialog,
    ::testing::Values(DialogCase{"ImportChooser", "import", "Import Entries", "imported"},
                      DialogCase{"ExportChooser", "export", "ExportChooser", "exported"},
                      DialogCase{"ExportSaveDialog", "export", "Export Entries", "exported"}),
    [](const auto& info) { return std::string(info.param.name); });

// Letting the file go never destroys the connection a command may hold, and nothing writes through it:
// a write is refused, and commands started afterwards stop before their first dialog.
TEST_F(LetGoDuringDialogTest, TheConnectionOutlivesTheLetGoAndNothingWritesThroughIt) {
    const std::shared_ptr<store::Connection> held = state().connection();
    ASSERT_NE(held, nullptr);
    ASSERT_TRUE(state().databaseUsable());
    failTheCheck();

    EXPECT_EQ(state().connection(), held);
    EXPECT_FALSE(state().databaseUsable());
    store::Settings changed = state().settings();
    changed.captions[0] = "Written after the let go";
    EXPECT_FALSE(store::writeSettings(*held, changed));
    writeFileBytes(organizer->dir() / "card.vcf", kOneCard);
    toolkit->fileAnswers = {QString::fromStdString((organizer->dir() / "card.vcf").string())};
    toolkit->dialogAnswers = {{{"optionPhone", "optionVCard"}, true}};
    run("import");
    run("export");
    EXPECT_TRUE(toolkit->fileRequests.empty());
    EXPECT_TRUE(toolkit->dialogs.empty());
    window.reset();
    EXPECT_EQ(fileBytes(file), before);
}

// The rejection arrives after the Print window loaded: its Print reads nothing of the file let go.
TEST_F(LetGoDuringDialogTest, PrintWindowOpenWhenTheCheckFails) {
    run("print");
    printing::KestrovaPrint* print = window->printCommand().window();
    ASSERT_NE(print, nullptr);
    failTheCheck();
    QApplication::processEvents();

    auto* printButton = print->findChild<QPushButton*>("Command1");
    ASSERT_NE(printButton, nullptr);
    printButton->click();
    QApplication::processEvents();

    expectToldOnce(QStringLiteral("printed"));
    for (QWidget* shown : QApplication::topLevelWidgets())
        EXPECT_NE(shown->objectName(), "ReportPreview") << "a report was shown";
    window.reset();
    EXPECT_EQ(fileBytes(file), before);
}

// Backup/Restore closes the main window, whose pending edit runs the check then: the damage is told
// once, before the window goes, the edit never reaches the file and the Backup/Restore window stays
// open (a backup can still be restored over the damaged file).
TEST_F(LetGoDuringDialogTest, BackupRestoreOpenedWithAnEditPendingWhenTheCheckFails) {
    run("edit1");
    typeInto(find("Text1"), QStringLiteral("Typed before Backup"));
    // The window unloads itself for the Backup/Restore window.
    QPointer<mainwindow::KestrovaMain> unloaded = window.release();
    testing_support::menuAction(unloaded->state(), QStringLiteral("backup"))->trigger();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(unloaded.isNull());
    EXPECT_EQ(toolkit->prompts(),
              QStringList(QString::fromStdString(store::problemSentence(file, "it is damaged"))));
    QWidget* utility = nullptr;
    for (QWidget* shown : QApplication::topLevelWidgets())
        if (shown->objectName() == QLatin1String("Kestrova") && shown->isVisible())
            utility = shown;
    ASSERT_NE(utility, nullptr);
    delete utility;
    EXPECT_EQ(fileBytes(file), before);
}

} // namespace
