// Results put into the lists a slice at a time: the same rows in the same order as when listed at once,
// a selection made meanwhile kept, and Stop, Go to, a new search and closing the window while slices
// are still to come.
#include "SearchTabFixture.h"
#include "store/Create.h"
#include "ui/BoundFields.h"

#include <QTest>
#include <algorithm>
#include <set>

using namespace search_testing;
using testing_support::records;
using ui::Module;

namespace {

const std::initializer_list<Module> kAllModules = {Module::Phone, Module::Calendar, Module::Journal};

// "Pine" in every record of every book, in one field of some and two of others: 75 results in all.
store::NewDatabase booksOfPines() {
    store::NewDatabase books;
    for (int i = 0; i < 30; ++i) {
        store::Record contact{{"FName", "Pine " + std::to_string(i)}};
        if (i % 3 == 0)
            contact["HNotes"] = "pinecones " + std::to_string(i);
        books.phone.push_back(contact);
    }
    books.planner = records("Event", {"Pine walk 0", "Pine walk 1", "Pine walk 2", "Pine walk 3",
                                      "Pine walk 4", "Pine walk 5", "Pine walk 6", "Pine walk 7"});
    for (int i = 0; i < 27; ++i)
        books.journal.push_back({{"Entry", "Among the pines, day " + std::to_string(i)}});
    return books;
}

// Whether every row of part is a row of whole, in whole's order: what a search stopped early may list.
bool isInOrderWithin(const std::vector<Result>& part, const std::vector<Result>& whole) {
    auto next = whole.begin();
    for (const Result& row : part) {
        next = std::find(next, whole.end(), row);
        if (next == whole.end())
            return false;
        ++next;
    }
    return true;
}

bool startsWith(const std::vector<Result>& rows, const std::vector<Result>& start) {
    return rows.size() >= start.size() && std::equal(start.begin(), start.end(), rows.begin());
}

class SlicedResultsTest : public SearchTabTest {
protected:
    void SetUp() override {
        start(booksOfPines());
        choose(kAllModules, Method::Containing);
        typePhrase("pine");
        // Listed at once first: what every sliced listing must come to.
        pressSearch();
        whole = results();
        ASSERT_EQ(whole.size(), 75u);
        window->searchTab().setRowsPerSlice(4);
    }
    QListWidget* list() const { return find<QListWidget>("List1"); }
    // Clicks Search and waits until the first slices are listed, with more to come.
    void startSlicedSearch() {
        press("Command1");
        ASSERT_TRUE(QTest::qWaitFor([this] { return list()->count() >= 8; }, 10000));
        ASSERT_TRUE(window->searchTab().isSearching());
        ASSERT_LT(list()->count(), 75);
    }

    std::vector<Result> whole;
};

TEST_F(SlicedResultsTest, SlicesKeepTheOrderAndTheListsInStepAndTheSearchRunsUntilAllAreListed) {
    press("Command1");
    // Counts of rows seen between none and all: the listing went by slices.
    std::set<int> partCounts;
    while (window->searchTab().isSearching()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const std::vector<Result> now = results();
        if (!now.empty() && now.size() < whole.size())
            partCounts.insert(static_cast<int>(now.size()));
        // Every row shown is already the one the whole listing has there.
        ASSERT_TRUE(startsWith(whole, now));
    }
    EXPECT_EQ(results(), whole);
    EXPECT_GE(partCounts.size(), 3u);
    EXPECT_TRUE(toolkit->messages.empty());
}

TEST_F(SlicedResultsTest, ASelectionMadeWhileSlicesComeStaysOnItsRow) {
    startSlicedSearch();
    selectResult(5);
    ASSERT_TRUE(testing_support::waitForSearchToEnd(*window));
    EXPECT_EQ(results(), whole);
    EXPECT_EQ(list()->currentRow(), 5);
    EXPECT_EQ(find<QListWidget>("List2")->currentRow(), 5);
    EXPECT_EQ(find<QListWidget>("list3")->currentRow(), 5);
    EXPECT_EQ(find<QLabel>("Label32")->text(), whole[5].location);
}

TEST_F(SlicedResultsTest, StopKeepsEveryResultListedAndListsWhatWasFound) {
    startSlicedSearch();
    const std::vector<Result> listed = results();
    QTest::keyClick(list(), Qt::Key_Escape);
    ASSERT_TRUE(testing_support::waitForSearchToEnd(*window));
    // What the workers had found when they were stopped, in order, beginning with what was shown.
    EXPECT_TRUE(startsWith(results(), listed));
    EXPECT_TRUE(isInOrderWithin(results(), whole));
}

TEST_F(SlicedResultsTest, GoToWhileSlicesComeListsTheRestAndShowsTheRecord) {
    startSlicedSearch();
    // The last Phone/Address Book result: the record at position 29.
    int row = 0;
    for (int i = 0; i < static_cast<int>(whole.size()); ++i)
        if (whole[i].location.startsWith("Phone") && whole[i].position == "29")
            row = i;
    ASSERT_GT(row, 0);
    // Not listed yet: selected once it is, while the listing still goes on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list()->count() > row; }, 10000));
    selectResult(row);
    press("CommandSearchGoTo");
    EXPECT_FALSE(window->searchTab().isSearching());
    EXPECT_EQ(state().currentTab(), ui::tabOf(Module::Phone));
    EXPECT_EQ(state().source(Module::Phone).absolutePosition(), 29);
    EXPECT_EQ(ui::textOf(control("Text1")), "Pine 29");
    state().setCurrentTab(ui::kSearchTab);
    EXPECT_TRUE(isInOrderWithin(results(), whole));
    EXPECT_GT(static_cast<int>(results().size()), row);
}

TEST_F(SlicedResultsTest, ANewSearchWhileSlicesComeShowsOnlyItsOwnResults) {
    startSlicedSearch();
    choose({Module::Calendar}, Method::Specific);
    typePhrase("Pine walk 3");
    window->searchTab().setRowsPerSlice(0);
    pressSearch();
    ASSERT_EQ(results().size(), 1u);
    EXPECT_EQ(results()[0].text, "Pine walk 3");
    EXPECT_EQ(results()[0].position, "3");
}

TEST_F(SlicedResultsTest, ClosingTheWindowWhileSlicesComeEndsTheSearchFirst) {
    startSlicedSearch();
    const std::vector<Result> listed = results();
    window->close();
    // The search ended as the window closed, with what it had found listed.
    EXPECT_FALSE(window->searchTab().isSearching());
    EXPECT_TRUE(startsWith(results(), listed));
    EXPECT_TRUE(isInOrderWithin(results(), whole));
    window.reset();
    // No slice is due to a window that is gone.
    QTest::qWait(20);
    EXPECT_EQ(store::readTable(organizer->databasePath(), store::Table::Phone).size(), 30u);
}

} // namespace
