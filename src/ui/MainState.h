#pragma once

#include "store/EditsInProgress.h"
#include "store/RecordSource.h"
#include "store/Settings.h"
#include "ui/Module.h"
#include "ui/WholeFileCheckRunner.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTabWidget>
#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

namespace ui {

// Whether the user is browsing, or changing or adding a record of one module.
enum class EditMode { Browsing, Editing, Adding };

struct EditState {
    EditMode mode = EditMode::Browsing;
    Module module = Module::Phone; // the module being edited or added to; Phone while browsing
    bool operator==(const EditState&) const = default;
};

// Where the main window shows the settings: the custom captions and the Search tab's defaults.
class SettingsDisplay {
public:
    virtual ~SettingsDisplay() = default;
    // The caption texts as the user typed them; the window shows each followed by ":".
    virtual void showCaptions(const std::array<QString, 4>& captions) = 0;
    // Ticks the Search tab's box of a module; never clears one.
    virtual void tickSearchedModule(Module module) = 0;
    virtual void selectSearchMethod(store::SearchMethod method) = 0;
};

// What the main window owns and its commands share: the three record sources, the current module, the
// edit state with Save and Cancel, key preview, the navigators, the record-count panel, the tab control
// and the settings. Every command of the organizer is written against this, so it can be tested
// without the main window.
class MainState : public QObject {
    Q_OBJECT
public:
    // The sources open over the connection (a null connection gives sources that fail every
    // operation); folder is the working folder the organizer was started in.
    MainState(std::shared_ptr<store::Connection> connection, std::filesystem::path folder,
              QObject* parent = nullptr);
    ~MainState() override;

    store::RecordSource& source(Module module) { return *sources_[static_cast<int>(module)]; }
    // The connection lives as long as this state, also once the file was let go, so a command holding it
    // never holds freed memory; whether it may still be used is databaseUsable()'s answer.
    const std::shared_ptr<store::Connection>& connection() const { return connection_; }
    // Whether commands may read and write the organizer database: false when no file could be opened at
    // start-up and once the file was let go. A command asks again after every dialog it opens, since the
    // file may be let go while the dialog waits for the user.
    bool databaseUsable() const { return connection_ && !letGo_; }
    // Whether a command may still write: usable, and its whole-file check has not failed (a failure
    // closes the gate before the window hears of it and lets the file go).
    bool databaseWritable() const {
        return databaseUsable() && connection_->writeGate() != store::Connection::WriteGate::Closed;
    }
    // The file was open and has been let go (the whole-file check found it damaged).
    bool databaseLetGo() const { return letGo_; }
    // Tells the user that a command stopped because the file was let go while it waited; nothingWas names
    // what did not happen ("imported").
    void tellNoLongerInUse(const QString& nothingWas) const;
    const std::filesystem::path& folder() const { return folder_; }
    QString folderPath() const;
    // The organizer database file: the one open, else the one the folder would hold.
    std::filesystem::path databaseFile() const;

    // Start-up opens the gate once the books are positioned; until then a tab change changes nothing.
    bool startUpDone() const { return startUpDone_; }
    void finishStartUp() { startUpDone_ = true; }

    // The module of the last module tab shown; Phone at start.
    Module currentModule() const { return currentModule_; }

    // The records being edited, shared with work on other connections (a sync) that must not write
    // them: beginEdit enters the record before it reads it again, endEdit takes it out.
    const std::shared_ptr<store::EditsInProgress>& editsInProgress() const { return edits_; }

    EditState editState() const { return edit_; }
    bool isEditing() const { return edit_.mode != EditMode::Browsing; }
    // Enters edit mode on the module's current record: navigators off, caret in the module's first
    // field, the record entered among the edits in progress and read again from the file, then opened
    // for editing (a change already pending stays pending), Save and Cancel shown, key preview off.
    void beginEdit(Module module);
    // The same for a new record added at the end of the module.
    void beginAdd(Module module);
    // Back to browsing on the current module: navigators on, Save and Cancel hidden, key preview on
    // and the module's record count shown (on the Search tab key preview stays off and the panel keeps
    // "Search Mode").
    void endEdit();
    // A tab change wrote the edit of the module being edited: Save and Cancel go, the rest stays.
    void editWrittenByTabChange();

    // The document's hidden state fields, derived from the typed state: textl is "l" once start-up is
    // done; Text23 the current module's indicator; Text100 "no" before any edit, the module's
    // indicator while it is edited, "new" while adding, "null" after Save or Cancel.
    QString textl() const;
    QString text23() const;
    QString text100() const;

    // Key preview: while on, typed characters are handed to the key handler and discarded.
    bool keyPreview() const { return keyPreview_; }
    void setKeyPreview(bool on) { keyPreview_ = on; }

    // The record count as panel 6 shows it: the decimal count followed by " Records".
    static QString recordCountText(long count);
    // Writes the module's record-count text into panel 6; leaves the panel as it is when the module's
    // record source did not open or the Search tab is shown.
    void showRecordCount(Module module);
    QString recordCountPanel() const;
    void setRecordCountPanel(const QString& text);

    // Enables or disables the record navigators of Data1, Data2 and Data3, in that order.
    void setNavigatorsEnabled(bool enabled);

    // Save and Cancel live on the menu bar and show only in edit mode.
    void setSaveCancelActions(QAction* save, QAction* cancel);
    bool saveCancelShown() const;

    // The tab control: setting the tab runs the tab-change handling, as a click on the tab does.
    QTabWidget* tabs() const { return tabs_; }
    void setTabs(QTabWidget* tabs) { tabs_ = tabs; }
    int currentTab() const;
    bool onSearchTab() const;
    void setCurrentTab(int tab);
    // The tab-change handling makes the module of a module tab the current one.
    void setCurrentModule(Module module) { currentModule_ = module; }

    QMainWindow* window() const { return window_; }
    void setWindow(QMainWindow* window) { window_ = window; }
    void setRecordCountLabel(QLabel* label);
    // The field that takes the caret when a module enters edit mode.
    void setFirstField(Module module, QWidget* field);

    // The settings as they stand, edited by the Options window and written to Config when it unloads.
    const store::Settings& settings() const { return settings_; }
    store::Settings& settings() { return settings_; }
    void setSettings(const store::Settings& settings) { settings_ = settings; }
    // A custom caption as typed.
    QString caption(store::Caption which) const;
    SettingsDisplay* settingsDisplay() const { return settingsDisplay_; }
    void setSettingsDisplay(SettingsDisplay* display) { settingsDisplay_ = display; }

    // Writes every pending edit or addition of the three modules; used before the program ends. A write
    // that fails is reported like any other unless the user is no longer there to read it (the end of
    // the session or a signal): then it goes to the standard error, never to a box. False when a write
    // failed. A whole-file check that failed during the writes is reported at once, not left queued
    // for a window that may be about to go.
    enum class FailureReport { Tell, Quiet };
    bool writeAllPending(FailureReport report = FailureReport::Tell);
    // From now on the user is no longer there (a signal or the session ends the program): failures are
    // written to the standard error instead of shown in a box.
    void stopTellingTheUser() { tellWriteFailures_ = false; }
    // Reports a failure to write for the user: a box, or the standard error once nobody reads boxes.
    void reportWriteFailure(const std::string& problem) const;

    // The deferred whole-file check of the open file: started on a worker thread once the window shows.
    // A file it finds damaged is reported in the start-up message's words and let go of (dropDatabase).
    // A file remembered as checked is read whole too, after confirmAfter and at low priority.
    void startWholeFileCheck(std::chrono::milliseconds confirmAfter = WholeFileCheckRunner::kConfirmAfter);
    // Waits for that check to decide and reports a failure at once; for tests and benchmarks.
    void settleWholeFileCheck();

    // The file turned out unusable after the window opened: the sources let go of it, the fields empty
    // and the record-count panel clears, as when it could not be opened at all. The connection stays (a
    // command may hold it) but nothing writes through it: its write gate stays closed, and commands
    // ask databaseUsable() before they read.
    void dropDatabase();

signals:
    // An edit or addition ended (Save, Cancel, or written by a tab change).
    void editEnded();

private:
    void showSaveCancel(bool shown);
    // Takes the record edited until now out of the edits in progress.
    void leaveEditsInProgress();
    void focusFirstField(Module module) const;

    // Text100 while browsing.
    enum class BrowseMarker { NeverEdited, Ended, WrittenByTabChange };

    // A box for the user, or a line on the standard error once nobody reads boxes.
    void tell(const std::string& problem) const;
    store::RecordSource::GoneRecordChoice askAboutRemovedRecord() const;
    void wholeFileCheckFailed(const std::string& problem);
    void tellWholeFileCheckIfFailed();
    // A write came while the check still reads the file: waits for it, saying so on the status line.
    void waitForCheckBeforeWriting();

    std::shared_ptr<store::Connection> connection_;
    std::filesystem::path folder_;
    bool letGo_ = false;
    bool tellWriteFailures_ = true;
    std::array<std::unique_ptr<store::RecordSource>, 3> sources_;
    bool startUpDone_ = false;
    Module currentModule_ = Module::Phone;
    EditState edit_;
    std::shared_ptr<store::EditsInProgress> edits_ = std::make_shared<store::EditsInProgress>();
    std::optional<std::pair<store::Table, std::int64_t>> enteredEdit_;
    BrowseMarker browseMarker_ = BrowseMarker::NeverEdited;
    Module lastEdited_ = Module::Phone;
    bool keyPreview_ = true;
    QPointer<QAction> save_;
    QPointer<QAction> cancel_;
    QPointer<QTabWidget> tabs_;
    QPointer<QMainWindow> window_;
    QPointer<QLabel> recordCountLabel_;
    std::array<QPointer<QWidget>, 3> firstFields_;
    store::Settings settings_;
    SettingsDisplay* settingsDisplay_ = nullptr;
    // Last, so it goes first: a check still reading the file is stopped before anything it reports to.
    std::unique_ptr<WholeFileCheckRunner> wholeFileCheck_;
};

// Where a failure goes when nobody is there to read a box (the program ends by a signal or with the
// session): one line on the standard error.
void reportOnStandardError(const std::string& problem);

// Trims blanks (spaces only) from both ends, as search phrases are trimmed.
QString trimBlanks(const QString& text);

} // namespace ui
