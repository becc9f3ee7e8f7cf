// OK stores the confirmed settings at once, and nothing typed into the Options window is lost without a
// word: a file without a settings record gets one, and a write the disk refuses is reported with the
// file and the system's reason while the window keeps what was typed.
#include "OptionsFixture.h"
#include "support/FaultyDisk.h"
#include "support/FileBytes.h"

#include <QLineEdit>
#include <SQLiteCpp/Database.h>
#include <cerrno>

using namespace options_testing;
using namespace testing_support;

namespace {

using OptionsWriteTest = OptionsTest;

std::vector<store::Record> configRecords(const TempOrganizer& organizer) {
    return organizer.table(store::Table::Config);
}

TEST_F(OptionsWriteTest, OkWithoutASettingsRecordStoresOne) {
    makeOrganizer();
    {
        SQLite::Database db(organizer->databasePath().string(), SQLite::OPEN_READWRITE);
        db.exec("DELETE FROM Config");
    }
    restart();
    changeSettings("Pet");
    clickOk();

    EXPECT_TRUE(toolkit->messages.empty()) << toolkit->prompts().join('\n').toStdString();
    EXPECT_FALSE(optionsWindow()->isVisible());
    const auto records = configRecords(*organizer);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].at("CustomPhT"), "Pet");
    EXPECT_EQ(records[0].at("searchjo"), "true");
    // The next start reads what was confirmed.
    restart();
    EXPECT_EQ(mainCaption("Label15"), "Pet:");
    EXPECT_EQ(configRecords(*organizer).size(), 1u);
}

TEST_F(OptionsWriteTest, OkOnAFullDiskIsReportedAndKeepsWhatWasTyped) {
    FaultyDisk::install();
    makeOrganizer();
    restart();
    const store::Record before = configInFile();
    changeSettings("Pet");
    {
        const FaultyDisk::Fault full(organizer->dir(), ENOSPC);
        clickOk();
    }
    ASSERT_EQ(toolkit->messages.size(), 1u) << toolkit->prompts().join('\n').toStdString();
    EXPECT_EQ(toolkit->messages[0].title, ui::kErrorTitle);
    EXPECT_EQ(toolkit->messages[0].style, ui::OkOnly);
    EXPECT_TRUE(
        toolkit->messages[0].prompt.contains(QString::fromStdString(organizer->databasePath().string())))
        << toolkit->messages[0].prompt.toStdString();
    EXPECT_TRUE(toolkit->messages[0].prompt.contains("no space left on device"))
        << toolkit->messages[0].prompt.toStdString();
    EXPECT_EQ(configInFile(), before);
    // The window stays open with what was typed, and the settings hold it.
    EXPECT_TRUE(optionsWindow()->isVisible());
    EXPECT_EQ(optionsControl<QLineEdit>("Custom1")->text(), "Pet");
    EXPECT_EQ(settingText("Custom1"), "Pet");
    EXPECT_EQ(settingText("Text6"), "true");

    // Space again: OK stores them.
    toolkit->messages.clear();
    clickOk();
    EXPECT_TRUE(toolkit->messages.empty()) << toolkit->prompts().join('\n').toStdString();
    EXPECT_FALSE(optionsWindow()->isVisible());
    store::Record expected = before;
    expected["CustomPhT"] = "Pet";
    expected["searchjo"] = "true";
    EXPECT_EQ(configInFile(), expected);
}

} // namespace
