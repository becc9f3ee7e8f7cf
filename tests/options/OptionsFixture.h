#pragma once

#include "options/KestrovaCustom.h"
#include "options/OptionsController.h"
#include "support/RecordingToolkit.h"
#include "support/TempOrganizer.h"
#include "ui/KestrovaMain.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace options_testing {

// The Config record of the tests: a whole record, every field given.
inline store::Record settingsWith(const store::Record& changes) {
    store::Record settings = {{"phone", "true"},       {"calendar", "false"},     {"journal", "false"},
                              {"searchph", "true"},    {"searchca", "false"},     {"searchjo", "false"},
                              {"search", "true2"},     {"DeleteConfirm", "yes"},  {"CustomPhT", "Nickname"},
                              {"CustomPhB", "E-mail"}, {"CustomCal", "Reminder"}, {"CustomJour", "Mood"}};
    for (const auto& [field, value] : changes)
        settings[field] = value;
    return settings;
}

// Books with a few records each, so that every tab shows its own count.
inline store::NewDatabase organizerWith(const store::Record& settings) {
    return {.phone = testing_support::records("FName", {"Ann", "Bob", "Cy"}),
            .planner = testing_support::records("Event", {"Dentist", "Lunch"}),
            .journal = testing_support::records("Entry", {"Snow", "Rain", "Sun", "Wind"}),
            .settings = settings};
}

// A main window started over a fresh organizer, with the Options window it loads.
class OptionsTest : public ::testing::Test {
protected:
    void start(const store::Record& settings) {
        // The previous window and folder go first, so the new folder is the current directory.
        window.reset();
        organizer.reset();
        organizer = std::make_unique<testing_support::TempOrganizer>(organizerWith(settings));
        restart();
    }
    // The next start of the program over the same file.
    void restart() {
        window.reset();
        window = std::make_unique<ui::KestrovaMain>();
        window->show();
    }
    void exitProgram() {
        const int before = toolkit->ends;
        state().action("exit")->trigger();
        EXPECT_EQ(toolkit->ends, before + 1);
    }

    ui::MainState& state() { return window->state(); }
    options::OptionsController& options() { return window->optionsController(); }
    options::KestrovaCustom* optionsWindow() { return options().window(); }

    // A control of the Options window; the test fails when it is missing.
    template <typename T = QWidget> T* optionsControl(const QString& name) {
        T* found = optionsWindow() ? optionsWindow()->findChild<T*>(name) : nullptr;
        EXPECT_NE(found, nullptr) << "Options window: " << name.toStdString();
        return found;
    }
    // A control of the main window (Search tab boxes and buttons included).
    template <typename T = QWidget> T* mainControl(const QString& name) {
        T* found = qobject_cast<T*>(state().control(name));
        EXPECT_NE(found, nullptr) << "main window: " << name.toStdString();
        return found;
    }
    bool optionsChecked(const QString& name) {
        auto* button = optionsControl<QAbstractButton>(name);
        return button && button->isChecked();
    }
    bool mainChecked(const QString& name) {
        auto* button = mainControl<QAbstractButton>(name);
        return button && button->isChecked();
    }
    QString mainCaption(const QString& name) {
        auto* label = mainControl<QLabel>(name);
        return label ? label->text() : QString();
    }

    store::Record configInFile() const { return organizer->settings(); }

    testing_support::RecordingToolkit::Guard toolkit;
    std::unique_ptr<testing_support::TempOrganizer> organizer;
    std::unique_ptr<ui::KestrovaMain> window;
};

// Lets a window closed from its frame go, as the event loop would.
inline void runDeferredDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace options_testing
