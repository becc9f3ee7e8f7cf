// The menu bar's overflow button, whose image the organizer's style reads only when it is needed, shows
// the platform style's own image.
#include "mainwindow/OrganizerStyle.h"

#include "mainwindow/StartUp.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

QImage imageOf(const QIcon& icon) {
    return icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(OrganizerStyleTest, TheMenuBarsOverflowButtonShowsThePlatformStylesImage) {
    // The style the program was started with (-style windows, say) stays the one under the organizer's.
    QApplication::setStyle(QStringLiteral("Windows"));
    mainwindow::useOrganizerLook();
    auto* style = dynamic_cast<mainwindow::OrganizerStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->baseStyle()->name(), QStringLiteral("windows"));
    QMainWindow window;
    for (const char* title : {"&File", "&Edit", "E&ntry", "&Help"})
        window.menuBar()->addMenu(QString::fromLatin1(title))->addAction(QStringLiteral("Item"));
    // Too narrow for the menu titles, so the overflow button shows.
    window.resize(60, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    auto* overflow = window.menuBar()->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    ASSERT_NE(overflow, nullptr);
    EXPECT_TRUE(overflow->isVisible());
    ASSERT_FALSE(overflow->icon().isNull());
    const QImage shown = imageOf(overflow->icon());
    const QImage platform =
        imageOf(style->baseStyle()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton));
    ASSERT_FALSE(platform.isNull());
    EXPECT_EQ(shown, platform);

    // Every other standard image is the platform style's, as it was.
    EXPECT_EQ(imageOf(style->standardIcon(QStyle::SP_MessageBoxWarning)),
              imageOf(style->baseStyle()->standardIcon(QStyle::SP_MessageBoxWarning)));
}

} // namespace
