#pragma once

#include "ui/MainState.h"

#include <QAction>
#include <QMainWindow>
#include <QString>
#include <gtest/gtest.h>

namespace testing_support {

// A menu command of the main window by its object name ("exit", "editsave", ...), as a user finds it.
inline QAction* menuAction(const ui::MainState& state, const QString& name) {
    QAction* found = state.window() ? state.window()->findChild<QAction*>(name) : nullptr;
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

// A control of the main window by object name.
inline QWidget* mainControl(const ui::MainState& state, const QString& name) {
    return state.window() ? state.window()->findChild<QWidget*>(name) : nullptr;
}

} // namespace testing_support
