// The Search tab's controls: names, kinds, captions and places.
#include "SearchTabFixture.h"
#include "support/Placement.h"
#include "ui/Twips.h"

#include <QGroupBox>
#include <QTabBar>
#include <QTabWidget>

using namespace search_testing;

namespace {

// Checks one table row per control. find() searches the page's whole subtree by object name, so a
// control is found wherever it sits, and its direct parent is then compared separately.
TEST_F(SearchTabTest, EveryControlStandsAtItsPlaceWithItsCaption) {
    start({});
    // A strip taller than the places were drawn for moves them down by the difference.
    const int strip = state().tabs()->tabBar()->sizeHint().height() - ui::tabStripExcess(state().tabs());
    // Places are in twips, 1440 to the inch, so a left of 720 is half an inch. They count from the
    // corner of the named frame when there is one.
    struct Control {
        const char* name;
        const char* kind;
        const char* parent; // the frame that holds it, or the page
        QString caption;
        int left, top, width, height; // a width of 0: sized to its text
    };
    const Control controls[] = {
        {"Frame1", "QGroupBox", nullptr, "Search Options", 3300, 600, 5475, 2415},
        {"Label30", "QLabel", "Frame1", "Choose Which Kestrova 95 Modules You Wish to Search:", 180, 300,
         1815, 735},
        {"Check1", "QCheckBox", "Frame1", "Phone/Address Book", 180, 1020, 1875, 195},
        {"Check2", "QCheckBox", "Frame1", "Calendar/Scheduler", 180, 1260, 1755, 195},
        {"Check3", "QCheckBox", "Frame1", "Journal/Diary", 180, 1500, 1275, 195},
        {"Option2", "QRadioButton", "Frame1", "Match Specific", 2160, 1020, 1455, 195},
        {"Option1", "QRadioButton", "Frame1", "Match Containing", 2160, 1260, 1695, 195},
        {"Label31", "QLabel", "Frame1", "Search Phrase:", 180, 1920, 0, 0},
        {"textsearch", "QLineEdit", "Frame1", "", 1440, 1920, 3855, 285},
        {"Command1", "QPushButton", "Frame1", "&Search", 3960, 1380, 1335, 375},
        {"Frame2", "QGroupBox", nullptr, "", 720, 600, 2415, 1455},
        {"CommandSearchGoTo", "QPushButton", "Frame2", "&Go to Selected Entry", 180, 300, 2055, 375},
        {"CommandSearchEdit", "QPushButton", "Frame2", "&Edit Selected Entry", 180, 780, 2055, 375},
        {"Label27", "QLabel", nullptr, "Text Found:", 720, 3180, 0, 0},
        {"List1", "QListWidget", nullptr, "", 720, 3420, 3735, 2010},
        {"Label28", "QLabel", nullptr, "Location of Selected Record:", 4740, 3240, 2235, 195},
        {"Label32", "QLabel", nullptr, "", 4740, 3420, 4035, 255},
        {"List2", "QListWidget", nullptr, "", 5520, 3840, 2595, 1395},
        {"list3", "QListWidget", nullptr, "", 8220, 3420, 810, 1815},
    };
    for (const Control& c : controls) {
        QWidget* widget = find(c.name);
        // find() only records a failure for a missing name and goes on, so this stops the test
        // before the null pointer is used below.
        ASSERT_NE(widget, nullptr);
        // inherits() also accepts subclasses, so a control may be a specialised class of the
        // listed kind.
        EXPECT_TRUE(widget->inherits(c.kind)) << c.name;
        QWidget* parent = c.parent ? find(c.parent) : page();
        EXPECT_EQ(widget->parentWidget(), parent) << c.name;
        // Stays empty for the list widgets, which match no branch below; their rows carry an empty
        // caption, and a null QString compares equal to an empty one.
        QString caption;
        if (auto* frame = qobject_cast<QGroupBox*>(widget))
            caption = frame->title();
        else if (auto* label = qobject_cast<QLabel*>(widget))
            caption = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            caption = button->text();
        else if (auto* field = qobject_cast<QLineEdit*>(widget))
            caption = field->text();
        EXPECT_EQ(caption, c.caption) << c.name;
        // Places on the page count from the tab control's corner, tab strip included.
        QRect expected = ui::twipsRect(c.left, c.top, c.width, c.height, widget);
        // Controls inside a frame are placed relative to it, so the tab strip doesn't shift them.
        if (!c.parent)
            expected.translate(0, -strip);
        // Only the size is replaced; the corner still comes from the table. Label31 and Label27
        // take this path.
        if (c.width == 0)
            expected.setSize(widget->sizeHint());
        EXPECT_TRUE(testing_support::standsAt(widget, expected)) << c.name;
    }
}

TEST_F(SearchTabTest, StartsReadyForAPhraseWithTheResultCommandsDisabled) {
    start({});
    EXPECT_EQ(find<QLineEdit>("textsearch")->maxLength(), 100);
    EXPECT_FALSE(find("CommandSearchGoTo")->isEnabled());
    EXPECT_FALSE(find("CommandSearchEdit")->isEnabled());
    // isVisible() is true only when every ancestor is shown too, so this also proves that the
    // Search tab is in front.
    EXPECT_TRUE(find("List1")->isVisible());
    EXPECT_FALSE(find("List2")->isVisible());
    EXPECT_FALSE(find("list3")->isVisible());
    EXPECT_FALSE(state().keyPreview());

    // The two method buttons are one group.
    auto* specific = find<QRadioButton>("Option2");
    auto* containing = find<QRadioButton>("Option1");
    // Option2 is checked first so that the click on Option1 has something to clear; otherwise the
    // last expectation could hold without any grouping.
    specific->click();
    EXPECT_TRUE(specific->isChecked());
    containing->click();
    EXPECT_TRUE(containing->isChecked());
    EXPECT_FALSE(specific->isChecked());

    // A phrase longer than 100 characters is cut at 100.
    typePhrase(QString(120, QChar('w')));
    EXPECT_EQ(find<QLineEdit>("textsearch")->text(), QString(100, QChar('w')));
}

} // namespace
