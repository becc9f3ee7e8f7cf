#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class QWidget;

namespace testing_support {

// A control a person operates (a text field, a button, a box, a list), as assistive technology meets it.
struct AccessibleControl {
    QString objectName; // of the widget behind it, to say which one
    QString role;
    QString name; // what a screen reader announces
};

// The shown controls of a window, found by walking its accessibility tree (hidden pages are left out).
std::vector<AccessibleControl> operableControls(QWidget* window);

// What is wrong with a window's controls for a screen reader: each control without a name and each name
// two controls share, one line each; empty when nothing is.
QStringList accessibilityProblems(QWidget* window);

} // namespace testing_support
