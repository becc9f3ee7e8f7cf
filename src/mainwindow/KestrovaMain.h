#pragma once

#include "mainwindow/LockKeys.h"
#include "ui/MainState.h"

#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QTabWidget>
#include <array>
#include <filesystem>
#include <memory>
#include <vector>

class QAction;
class QTimer;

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
namespace exchange {
class ExchangeCommands;
}
namespace davsync {
class AccountCommand;
class SyncCommands;
}

namespace mainwindow {

class KeyPreviewFilter;

// The menu commands of the main window.
struct MenuActions {
    QAction* importEntries = nullptr;
    QAction* exportEntries = nullptr;
    QAction* syncAccount = nullptr;
    QAction* synchronize = nullptr;
    QAction* syncReport = nullptr;
    QAction* print = nullptr;
    QAction* options = nullptr;
    QAction* backup = nullptr;
    QAction* exit = nullptr;
    QAction* cut = nullptr;
    QAction* copy = nullptr;
    QAction* paste = nullptr;
    QAction* edit = nullptr;
    QAction* addNew = nullptr;
    QAction* remove = nullptr;
    QAction* search = nullptr;
    QAction* help = nullptr;
    QAction* about = nullptr;
    QAction* save = nullptr;
    QAction* cancel = nullptr;
};

// The organizer's main window: the four tabs with the three books and the Search tab, the menus and the
// status line, over an open organizer database (or none, when the file could not be used).
class KestrovaMain : public QMainWindow, private ui::SettingsDisplay {
    Q_OBJECT
public:
    KestrovaMain(std::shared_ptr<store::Connection> connection, std::filesystem::path folder,
                 QWidget* parent = nullptr);
    ~KestrovaMain() override;

    // The start-up steps once the window is built: positions the books, shows the Phone/Address Book
    // count, reads the settings, loads the Options window hidden and applies them, selecting the
    // startup tab.
    void positionAndApplySettings();

    ui::MainState& state() { return *state_; }
    const MenuActions& actions() const { return actions_; }
    options::OptionsController& optionsController() { return *options_; }
    printing::PrintCommand& printCommand() { return *print_; }
    search::SearchTab& searchTab() { return *search_; }
    exchange::ExchangeCommands& exchangeCommands() { return *exchange_; }
    davsync::SyncCommands& syncCommands() { return *sync_; }

    // The deferred whole-file check (MainState): started once the window shows; settled for tests.
    void startWholeFileCheck() { state_->startWholeFileCheck(); }
    void settleWholeFileCheck() { state_->settleWholeFileCheck(); }

    // Writes every pending edit or addition and the settings, leaving the window as it is; what cannot
    // be written is said on the standard error, never in a box, since the session may be ending. False
    // when something could not be written.
    bool writeEverything();
    // The program ends without the user (a signal): writes what can be written, says on the standard
    // error what could not, and never opens a box from now on; the window can then close at once.
    // False when something could not be written.
    bool endWithoutTheUser();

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
    void updateClock();
    void updateLockPanels(quint32 nativeModifiers);
    bool eventFilter(QObject* watched, QEvent* event) override;

    void showCaptions(const std::array<QString, 4>& captions) override;
    void tickSearchedModule(ui::Module module) override;
    void selectSearchMethod(store::SearchMethod method) override;

    std::unique_ptr<ui::MainState> state_;
    std::unique_ptr<options::OptionsController> options_;
    std::unique_ptr<editing::EntryCommands> entry_;
    std::unique_ptr<editing::ClipboardCommands> clipboard_;
    std::unique_ptr<printing::PrintCommand> print_;
    std::unique_ptr<exchange::ExchangeCommands> exchange_;
    std::unique_ptr<davsync::AccountCommand> account_;
    std::unique_ptr<davsync::SyncCommands> sync_;
    search::SearchTab* search_ = nullptr;
    KeyPreviewFilter* keyPreview_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    MenuActions actions_;
    // Label15, Label17, Label18, Label21: the custom captions, in the order of the settings.
    std::array<QLabel*, 4> captionLabels_ = {};
    // The custom fields, named for screen readers by their captions (with Home or Business before).
    struct CaptionField {
        QPointer<QWidget> field;
        store::Caption caption;
        QString prefix;
    };
    std::vector<CaptionField> captionFields_;
    QLabel* panels_[6] = {};
    QTimer* clock_ = nullptr;
    LockKeys eventLockKeys_;
    bool lockPanelsUpdateQueued_ = false;
    bool closed_ = false;
    // Everything was written (or said not to be) for an end without the user: nothing is written again.
    bool endedWithoutTheUser_ = false;
};

} // namespace mainwindow
