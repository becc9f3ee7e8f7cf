#pragma once

#include "mainwindow/StartUp.h"
#include "support/MainWindowSupport.h"
#include "support/RecordingToolkit.h"
#include "support/SearchWait.h"
#include "support/TempOrganizer.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

namespace search_testing {

enum class Method { None, Specific, Containing };

// One row of the three result lists.
struct Result {
    QString text;
    QString location;
    QString position;
    bool operator==(const Result&) const = default;
};
void PrintTo(const Result& result, std::ostream* out);

// A main window over a fresh organizer file, on its Search tab, driven through the tab's widgets.
class SearchTabTest : public ::testing::Test {
protected:
    // Starts the window over the records; the listed tables are emptied in the file first, then
    // prepare (when given) changes the file before the window opens it.
    void start(const store::NewDatabase& content, const std::vector<store::Table>& emptied = {},
               const std::function<void(const std::filesystem::path& file)>& prepare = {});

    ui::MainState& state() { return window->state(); }
    QWidget* page() const;
    template <typename T = QWidget> T* find(const QString& name) const {
        T* found = page()->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // A control anywhere in the main window (the module tabs' fields).
    template <typename T = QWidget> T* control(const QString& name) const {
        T* found = window->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    // Ticks exactly the given modules and selects the method, as the user does on the tab.
    void choose(std::initializer_list<ui::Module> modules, Method method);
    // Replaces the phrase by typing it into textsearch.
    void typePhrase(const QString& phrase);
    void pressSearch();
    // All three steps, then the results.
    std::vector<Result> search(std::initializer_list<ui::Module> modules, Method method,
                               const QString& phrase);

    std::vector<Result> results() const;
    QStringList foundTexts() const;
    // Selects a found text with a click on it.
    void selectResult(int row);
    void press(const char* buttonName);

    testing_support::RecordingToolkit::Guard toolkit;
    std::unique_ptr<testing_support::TempOrganizer> organizer;
    std::unique_ptr<mainwindow::KestrovaMain> window;
};

} // namespace search_testing
