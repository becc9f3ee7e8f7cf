// The Options window open while the whole-file check behind the main window finds the file damaged:
// the window lets go of the file, and nothing the Options window does afterwards writes to it or says
// more than the damage message did.
#include "OptionsFixture.h"
#include "support/DeepDamage.h"
#include "support/FileBytes.h"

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

} // namespace
