#pragma once

#include "mainwindow/StartUp.h"
#include "options/KestrovaCustom.h"
#include "options/OptionsController.h"
#include "support/MainWindowSupport.h"
#include "support/RecordingToolkit.h"
#include "support/TempOrganizer.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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
        window = mainwindow::startOrganizer(std::filesystem::current_path());
        window->show();
    }
    void exitProgram() {
        const int before = toolkit->ends;
        testing_support::menuAction(state(), "exit")->trigger();
        EXPECT_EQ(toolkit->ends, before + 1);
    }

    // Makes the organizer file without starting the program, so a test can change the file first;
    // restart() starts it.
    void makeOrganizer() {
        window.reset();
        organizer.reset();
        organizer = std::make_unique<testing_support::TempOrganizer>(organizerWith(settingsWith({})));
    }
    // Opens the Options window by its command, types the first caption and ticks the Journal/Diary box.
    void changeSettings(const QString& caption) {
        testing_support::menuAction(state(), "options")->trigger();
        ASSERT_TRUE(optionsWindow() && optionsWindow()->isVisible());
        auto* custom1 = optionsControl<QLineEdit>("Custom1");
        custom1->clear();
        QTest::keyClicks(custom1, caption);
        optionsControl<QAbstractButton>("check33")->click();
    }
    void clickOk() { QTest::mouseClick(optionsControl<QPushButton>("Command1"), Qt::LeftButton); }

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
        T* found = qobject_cast<T*>(testing_support::mainControl(state(), name));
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

    // A setting's text as the organizer holds it now, by the name of the Options control that shows it
    // ("Text1" ... "Text7", "Delete", "Custom1" ... "Custom4").
    QString settingText(const QString& control) {
        const store::Settings& settings = state().settings();
        const std::pair<const char*, const std::string*> texts[] = {
            {"Text1", &settings.startup[0]},    {"Text2", &settings.startup[1]},
            {"Text3", &settings.startup[2]},    {"Text4", &settings.searched[0]},
            {"Text5", &settings.searched[1]},   {"Text6", &settings.searched[2]},
            {"Text7", &settings.method},        {"Delete", &settings.deleteConfirm},
            {"Custom1", &settings.captions[0]}, {"Custom2", &settings.captions[1]},
            {"Custom3", &settings.captions[2]}, {"Custom4", &settings.captions[3]}};
        for (const auto& [name, text] : texts)
            if (control == QLatin1String(name))
                return QString::fromStdString(*text);
        ADD_FAILURE() << "no setting " << control.toStdString();
        return {};
    }

    testing_support::RecordingToolkit::Guard toolkit;
    std::unique_ptr<testing_support::TempOrganizer> organizer;
    std::unique_ptr<mainwindow::KestrovaMain> window;
};

// Lets a window closed from its frame go, as the event loop would.
inline void runDeferredDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace options_testing
