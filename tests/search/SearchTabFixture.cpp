/*
 * Drives the real main window over a temporary organizer file and reads the outcome back from the
 * three result lists. start() has to come first, since it creates the file and the window that the
 * other helpers work on. A search then ticks modules and picks a method, types the phrase, presses
 * the button, waits for the end and collects the rows. Clicks and key presses are simulated as
 * events, so the window's own handlers run as they would for a user.
 */
#include "SearchTabFixture.h"

#include <QTabWidget>
#include <QTest>
#include <SQLiteCpp/Database.h>
#include <algorithm>

using namespace testing_support;

namespace search_testing {

// GoogleTest finds this overload through its argument's namespace and uses it to print the rows of
// a failed comparison.
void PrintTo(const Result& result, std::ostream* out) {
    *out << "{" << result.text.toStdString() << " | " << result.location.toStdString() << " | "
         << result.position.toStdString() << "}";
}

void SearchTabTest::start(const store::NewDatabase& content, const std::vector<store::Table>& emptied,
                          const std::function<void(const std::filesystem::path& file)>& prepare) {
    organizer = std::make_unique<TempOrganizer>(content);
    if (!emptied.empty()) {
        // The rows are deleted before the window starts, and the block closes this connection
        // before prepare runs.
        SQLite::Database db(organizer->databasePath().string(), SQLite::OPEN_READWRITE);
        for (store::Table table : emptied)
            db.exec("DELETE FROM " + std::string(store::tableName(table)));
    }
    // The last chance for a test to change the file before the program opens it.
    if (prepare)
        prepare(organizer->databasePath());
    window = mainwindow::startOrganizer(std::filesystem::current_path());
    window->show();
    window->activateWindow();
    // Key presses and focus checks depend on the window being active, so the tests wait for that.
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    state().setCurrentTab(ui::kSearchTab);
}

QWidget* SearchTabTest::page() const {
    return window->state().tabs()->widget(ui::kSearchTab);
}

void SearchTabTest::choose(std::initializer_list<ui::Module> modules, Method method) {
    // The names are indexed by the module's numeric value and must stay in that order.
    const char* boxes[] = {"Check1", "Check2", "Check3"};
    for (ui::Module module : ui::kModules) {
        // Boxes not asked for are unticked, so nothing carries over from an earlier search.
        const bool ticked = std::find(modules.begin(), modules.end(), module) != modules.end();
        find<QCheckBox>(boxes[static_cast<int>(module)])->setChecked(ticked);
    }
    auto* specific = find<QRadioButton>("Option2");
    auto* containing = find<QRadioButton>("Option1");
    // A group's buttons cannot all be cleared while they exclude each other.
    for (QRadioButton* button : {specific, containing}) {
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
    // Clicks near the left edge, on the round indicator. The middle of a wide button may lie
    // beside its label, where a click does nothing. With Method::None neither button is clicked
    // and both stay cleared.
    if (method == Method::Specific)
        QTest::mouseClick(specific, Qt::LeftButton, {}, QPoint(5, specific->height() / 2));
    if (method == Method::Containing)
        QTest::mouseClick(containing, Qt::LeftButton, {}, QPoint(5, containing->height() / 2));
}

void SearchTabTest::typePhrase(const QString& phrase) {
    auto* field = find<QLineEdit>("textsearch");
    field->clear();
    field->setFocus();
    for (const QChar c : phrase) {
        if (c.unicode() < 0x80)
            QTest::keyClicks(field, QString(c));
        else // a character no key of the test keyboard has: sent as the text of a key press
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // A phrase longer than the field allows is expected to be cut off at its maximum length.
    EXPECT_EQ(field->text(), phrase.left(field->maxLength()));
}

void SearchTabTest::pressSearch() {
    press("Command1");
    EXPECT_TRUE(testing_support::waitForSearchToEnd(*window));
}

void SearchTabTest::press(const char* buttonName) {
    QTest::mouseClick(find<QPushButton>(buttonName), Qt::LeftButton);
}

std::vector<Result> SearchTabTest::search(std::initializer_list<ui::Module> modules, Method method,
                                          const QString& phrase) {
    choose(modules, method);
    typePhrase(phrase);
    pressSearch();
    return results();
}

std::vector<Result> SearchTabTest::results() const {
    auto* texts = find<QListWidget>("List1");
    auto* locations = find<QListWidget>("List2");
    auto* positions = find<QListWidget>("list3");
    EXPECT_EQ(texts->count(), locations->count());
    EXPECT_EQ(texts->count(), positions->count());
    std::vector<Result> all;
    // The lists run in parallel: row i of each makes up one result. The count checks above do not
    // stop the test, so the loop keeps within the shortest list.
    for (int i = 0; i < texts->count() && i < locations->count() && i < positions->count(); ++i)
        all.push_back({texts->item(i)->text(), locations->item(i)->text(), positions->item(i)->text()});
    return all;
}

QStringList SearchTabTest::foundTexts() const {
    QStringList texts;
    for (const Result& result : results())
        texts << result.text;
    return texts;
}

void SearchTabTest::selectResult(int row) {
    auto* list = find<QListWidget>("List1");
    // The item has to be scrolled into view first, because the click goes to a point in the
    // visible part of the list.
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

} // namespace search_testing
