#pragma once

#include "ui/MainState.h"

#include <QLabel>
#include <QMainWindow>
#include <QTabWidget>
#include <memory>

namespace options {
class OptionsController;
}
namespace editing {
class EntryCommands;
class ClipboardCommands;
} // namespace editing
namespace search {
class SearchTab;
}
namespace printing {
class PrintCommand;
}

namespace ui {

class KeyPreviewFilter;

// The organizer's main window: the four tabs with the three books and the Search tab, the menus and the
// status line. Building it runs the start-up: it opens Kestrova.mdb in the current directory (reporting
// a file it cannot use), positions the books, loads the settings and selects the startup tab.
class KestrovaMain : public QMainWindow {
    Q_OBJECT
public:
    explicit KestrovaMain(QWidget* parent = nullptr);
    ~KestrovaMain() override;

    MainState& state() { return *state_; }
    options::OptionsController& optionsController() { return *options_; }
    printing::PrintCommand& printCommand() { return *print_; }
    search::SearchTab& searchTab() { return *search_; }

    // The menu commands with no subsystem of their own.
    void exitCommand();
    void searchCommand();
    void backupCommand();
    void aboutCommand();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildTabs();
    void buildPhoneTab(QWidget* page);
    void buildCalendarTab(QWidget* page);
    void buildJournalTab(QWidget* page);
    void buildMenus();
    void buildStatusBar();
    void startUp();
    void updateClock();
    void updateLockPanels(quint32 nativeModifiers);
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::unique_ptr<MainState> state_;
    std::unique_ptr<options::OptionsController> options_;
    std::unique_ptr<editing::EntryCommands> entry_;
    std::unique_ptr<editing::ClipboardCommands> clipboard_;
    std::unique_ptr<printing::PrintCommand> print_;
    search::SearchTab* search_ = nullptr;
    KeyPreviewFilter* keyPreview_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QLabel* panels_[6] = {};
    bool closed_ = false;
};

} // namespace ui
