// The window ends while a search is still at work on its threads: the workers stop, nothing reaches the
// window that is gone, and the file is as it was.
#include "SearchTabFixture.h"
#include "support/FileBytes.h"

#include <QPushButton>
#include <QTest>
#include <SQLiteCpp/Database.h>

using namespace search_testing;
using testing_support::fileBytes;
using testing_support::records;
using ui::Module;

TEST_F(SearchTabTest, TheWindowEndingWhileASearchRunsDeliversNothingAndLeavesTheFileAsItWas) {
    std::vector<std::string> names;
    for (int i = 0; i < 4000; ++i)
        names.push_back("Name " + std::to_string(i) + std::string(600, 'x'));
    start({.phone = records("FName", names), .journal = records("Entry", names)});
    const std::filesystem::path file = organizer->databasePath();
    const std::string before = fileBytes(file);

    choose({Module::Phone, Module::Journal}, Method::Containing);
    typePhrase("no such words");
    QTest::mouseClick(find<QPushButton>("Command1"), Qt::LeftButton);
    // Another program holds the file, so the workers wait for it when the window ends.
    SQLite::Database holder(file.string(), SQLite::OPEN_READWRITE, 10000);
    holder.exec("BEGIN EXCLUSIVE");
    ASSERT_TRUE(window->searchTab().isSearching());

    window.reset();
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(toolkit->messages.empty());
    holder.exec("ROLLBACK");
    EXPECT_EQ(fileBytes(file), before);
}
