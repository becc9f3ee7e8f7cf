#pragma once

#include "mainwindow/StartUp.h"
#include "store/Create.h"
#include "support/FileBytes.h"
#include "support/MainWindowSupport.h"
#include "support/RecordingToolkit.h"
#include "support/TempOrganizer.h"
#include "ui/Module.h"

#include <QString>
#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace faults {

using testing_support::fileBytes;
using testing_support::writeFileBytes;
// The names of the entries of a directory.
std::set<std::string> directoryEntries(const std::filesystem::path& directory);

// The four tables of an organizer file, read back with SQLite, in the order of store::kAllTables.
using AllTables = std::array<std::vector<store::Record>, 4>;
AllTables readAllTables(const std::filesystem::path& file);

// Text as the file holds it: UTF-8.
std::string utf8(const QString& text);

// A text field of a module tab: its object name, the field it shows and its length limit (0: none).
struct ModuleField {
    const char* name;
    ui::Module module;
    const char* column;
    int limit;
};
// Every text field of the three module tabs.
const std::vector<ModuleField>& allModuleFields();

// A main window over a real organizer file in a fresh temporary directory, driven through its
// commands and widgets, with message boxes recorded instead of shown.
class MainWindowFixture : public ::testing::Test {
protected:
    // Makes the organizer file; the window is built by openWindow().
    void makeOrganizer(const store::NewDatabase& content = {});
    void openWindow();

    ui::MainState& state() { return window->state(); }
    void run(const char* command);
    template <typename T = QWidget> T* find(const QString& name) const {
        T* found = window->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    testing_support::RecordingToolkit::Guard toolkit;
    std::unique_ptr<testing_support::TempOrganizer> organizer;
    std::unique_ptr<mainwindow::KestrovaMain> window;
};

// Replaces the text of a field by typing: ASCII by key clicks, anything else one key event per
// character carrying the character's text, as an input method delivers it.
void typeInto(QWidget* field, const QString& text);
// Replaces the text of a field of the main window by the window's Paste command.
void pasteInto(ui::MainState& state, QWidget* field, const QString& text);
// Selects the whole text of a text field.
void selectAllOf(QWidget* field);

} // namespace faults
