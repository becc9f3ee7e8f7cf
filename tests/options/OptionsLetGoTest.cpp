// The Options window open while the whole-file check behind the main window finds the file damaged:
// the window lets go of the file, and nothing the Options window does afterwards writes to it or says
// more than the damage message did.
#include "OptionsFixture.h"
#include "store/IntegrityCheck.h"
#include "support/DeepDamage.h"
#include "support/FileBytes.h"

#include <QLineEdit>

using namespace options_testing;
using namespace testing_support;

namespace {

using OptionsLetGoTest = OptionsTest;

// The whole-file check behind the window finds the file damaged while the Options window is open: the
// window lets go of the file, and OK afterwards writes nothing and says nothing more.
TEST_F(OptionsLetGoTest, OkAfterTheFileWasLetGoWritesNothing) {
    makeOrganizer();
    fillJournalWithPages(organizer->databasePath());
    damageDeepInTheJournal(organizer->databasePath());
    const std::string before = fileBytes(organizer->databasePath());
    restart();
    changeSettings("Pet");

    window->startWholeFileCheck();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toolkit->messages.empty(); }, 60000));
    const QStringList damage = toolkit->prompts();
    ASSERT_EQ(damage.size(), 1);
    EXPECT_TRUE(damage[0].contains("damaged")) << damage[0].toStdString();

    ASSERT_NE(optionsWindow(), nullptr);
    clickOk();
    EXPECT_EQ(toolkit->prompts(), damage);
    EXPECT_FALSE(optionsWindow()->isVisible());
    EXPECT_EQ(mainCaption("Label15"), "Pet:");
    // Nor does anything else that writes settings: closing the Options window, ending the program.
    menuAction(state(), "options")->trigger();
    optionsWindow()->close();
    runDeferredDeletes();
    window->close();
    window.reset();
    EXPECT_EQ(toolkit->prompts(), damage);
    EXPECT_EQ(fileBytes(organizer->databasePath()), before);
}

// The same as the window will meet it once a file let go keeps its connection (closed to writes) for
// whatever still holds it: the Options window over such a connection writes nothing, says nothing and
// is not kept open by a write that could never succeed.
TEST_F(OptionsLetGoTest, OkOverAConnectionClosedToWritesWritesNothing) {
    makeOrganizer();
    fillJournalWithPages(organizer->databasePath());
    damageDeepInTheJournal(organizer->databasePath());
    const std::string before = fileBytes(organizer->databasePath());
    {
        auto opened = store::openOrganizerDatabase(organizer->dir(), store::WholeFileCheck::Deferred);
        ASSERT_NE(opened.connection, nullptr) << opened.problem;
        ui::MainState state(opened.connection, organizer->dir());
        state.setSettings(store::readSettings(*opened.connection).value());
        options::OptionsController controller(state);
        controller.showOptions();
        auto* custom1 = controller.window()->findChild<QLineEdit*>("Custom1");
        ASSERT_NE(custom1, nullptr);
        QTest::keyClicks(custom1, " and more");
        ASSERT_EQ(opened.connection->pendingCheck()->run(), store::IntegrityCheck::State::Failed);
        ASSERT_EQ(opened.connection->writeGate(), store::Connection::WriteGate::Closed);

        controller.okCommand();
        EXPECT_FALSE(controller.window()->isVisible());
        controller.unload();
    }
    EXPECT_TRUE(toolkit->messages.empty()) << toolkit->prompts().join('\n').toStdString();
    EXPECT_EQ(fileBytes(organizer->databasePath()), before);
}

} // namespace
