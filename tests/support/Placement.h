#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRect>
#include <QWidget>
#include <gtest/gtest.h>

namespace testing_support {

inline bool isCheckOrOption(const QObject* control) {
    return qobject_cast<const QCheckBox*>(control) || qobject_cast<const QRadioButton*>(control);
}

// Whether a check box or option button stands right of its laid-out corner only because one made before
// it on its row grew into its place: just clear of that one's right edge.
inline bool movedClearOfTheOneBefore(const QWidget* control, const QRect& laidOut) {
    const QRect actual = control->geometry();
    if (!isCheckOrOption(control) || actual.y() != laidOut.y() || actual.x() <= laidOut.x())
        return false;
    for (const QObject* child : control->parentWidget()->children()) {
        if (child == control)
            break;
        if (!isCheckOrOption(child))
            continue;
        const QRect before = static_cast<const QWidget*>(child)->geometry();
        const bool onRow = before.top() < laidOut.bottom() && laidOut.top() < before.bottom();
        if (onRow && before.right() >= laidOut.left() && before.right() < actual.left() &&
            actual.left() - before.right() <= 12)
            return true;
    }
    return false;
}

// Whether a control stands at its laid-out place: its corner exactly there, its size the laid-out one; a
// check box or option button may be larger, where its indicator and caption need more room, and
// further right, where one before it on its row grew into its place; a text field or label taller,
// where a line of its font needs more, and a frame larger, where a control in it grew past its edge.
inline testing::AssertionResult standsAt(const QWidget* control, const QRect& laidOut) {
    const QRect actual = control->geometry();
    const bool growsToFit = qobject_cast<const QCheckBox*>(control) ||
                            qobject_cast<const QRadioButton*>(control) ||
                            qobject_cast<const QGroupBox*>(control);
    const bool growsTaller = qobject_cast<const QLineEdit*>(control) || qobject_cast<const QLabel*>(control);
    const bool sizeRight =
        growsToFit    ? actual.width() >= laidOut.width() && actual.height() >= laidOut.height()
        : growsTaller ? actual.width() == laidOut.width() && actual.height() >= laidOut.height()
                      : actual.size() == laidOut.size();
    const bool cornerRight =
        actual.topLeft() == laidOut.topLeft() || movedClearOfTheOneBefore(control, laidOut);
    if (cornerRight && sizeRight)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "at " << actual.x() << "," << actual.y() << " " << actual.width()
                                       << "x" << actual.height() << ", laid out at " << laidOut.x() << ","
                                       << laidOut.y() << " " << laidOut.width() << "x" << laidOut.height();
}

} // namespace testing_support
