#pragma once

#include "store/RecordSource.h"
#include "ui/Module.h"

#include <QAction>
#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTabWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace ui {

// The settings as the rest of the organizer reads them: the texts of the Options window's bound fields.
// Implemented by the Options window; reading a setting loads that window (hidden) when it is unloaded.
class SettingsAccess {
public:
    virtual ~SettingsAccess() = default;
    // The text of a settings control: "Text1" ... "Text7", "Delete", "Custom1" ... "Custom4".
    virtual QString settingText(const QString& controlName) = 0;
};

// What the main window owns and its commands share: the three record sources, the hidden state fields,
// key preview, the navigators, the Save and Cancel commands, the record-count panel, the tab control
// and the settings. Every command of the organizer is written against this, so it can be tested
// without reaching into the main window class.
class MainState : public QObject {
    Q_OBJECT
public:
    explicit MainState(std::shared_ptr<store::Connection> connection, QObject* parent = nullptr);
    ~MainState() override;

    store::RecordSource& source(Module module) { return *sources_[static_cast<int>(module)]; }
    const std::shared_ptr<store::Connection>& connection() const { return connection_; }

    // Hidden state fields, holding their exact texts.
    QString textl = QStringLiteral("Text24");
    QString text23 = QStringLiteral("1");
    QString text100 = QStringLiteral("no");

    // The module Text23 names, tested against "1", "2", "3"; none for any other text.
    std::optional<Module> currentModule() const;

    // Key preview: while on, typed characters are handed to the key handler and discarded.
    bool keyPreview() const { return keyPreview_; }
    void setKeyPreview(bool on) { keyPreview_ = on; }

    // The record count as panel 6 shows it: the decimal count followed by " Records".
    static QString recordCountText(long count);
    // Writes the module's record-count text into panel 6; leaves the panel as it is when the module's
    // record source did not open.
    void showRecordCount(Module module);
    QString recordCountPanel() const;
    void setRecordCountPanel(const QString& text);

    // Enables or disables the record navigators of Data1, Data2 and Data3, in that order.
    void setNavigatorsEnabled(bool enabled);

    // Menu commands by object name ("editsave", "cancel", "print", ...).
    QAction* action(const QString& name) const { return actions_.value(name); }
    void registerAction(QAction* action);
    // Shows or hides a menu command (Save and Cancel live on the menu bar itself).
    void setActionVisible(const QString& name, bool visible);
    bool isActionVisible(const QString& name) const;

    // The tab control: setting the tab runs the tab-change handling, as a click on the tab does.
    QTabWidget* tabs() const { return tabs_; }
    void setTabs(QTabWidget* tabs) { tabs_ = tabs; }
    int currentTab() const;
    void setCurrentTab(int tab);

    QMainWindow* window() const { return window_; }
    void setWindow(QMainWindow* window) { window_ = window; }
    // A control of the main window by object name.
    QWidget* control(const QString& objectName) const;
    // Puts the caret in a control; skipped when it is not shown.
    void focusControl(const QString& objectName) const;

    void setRecordCountLabel(QLabel* label) { recordCountLabel_ = label; }

    SettingsAccess* settings() const { return settings_; }
    void setSettings(SettingsAccess* settings) { settings_ = settings; }
    // The trimmed text of a settings control, as every reader of a setting compares it.
    QString trimmedSetting(const QString& controlName) const;

    // Writes every pending edit or addition of the three modules; used before the program ends.
    void writeAllPending();

private:
    std::shared_ptr<store::Connection> connection_;
    std::array<std::unique_ptr<store::RecordSource>, 3> sources_;
    bool keyPreview_ = true;
    QHash<QString, QAction*> actions_;
    QPointer<QTabWidget> tabs_;
    QPointer<QMainWindow> window_;
    QPointer<QLabel> recordCountLabel_;
    SettingsAccess* settings_ = nullptr;
};

// Trims blanks (spaces only) from both ends, as settings and search phrases are trimmed.
QString trimBlanks(const QString& text);

} // namespace ui
