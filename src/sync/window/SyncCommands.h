#pragma once

#include "sync/SyncChoices.h"
#include "sync/SyncRun.h"
#include "ui/MainState.h"
#include "ui/RunThenCallback.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <set>

class QLabel;
class QProgressBar;
class QToolButton;
class QShortcut;
class QTimer;
class QWidget;

namespace davsync {

class SyncReportWindow;

// The main window's File, Synchronize and File, Sync Report..., and the syncs the organizer runs on its
// own (every few minutes, at start and at end, as the person chose).
//
// A sync runs on a worker over a connection of its own to the organizer file while the window stays
// usable; the status line shows what it does with a progress bar and a Stop button (Esc stops it too).
// Records being edited are left for the next sync (MainState's edits in progress). Afterwards the books
// show what came, the status line says it in one line and the report window tells the rest. A sync the
// person started asks about what they can act on (the password, a certificate, a full or unreachable
// server); an automatic one never opens a box, its outcome goes to the status line only.
class SyncCommands : public QObject {
    Q_OBJECT
public:
    // Asks the person for the account's password, saying why; answers none when they cancel.
    using PasswordAnswer = std::function<void(std::optional<QString> password)>;
    using AskPassword = std::function<void(const QString& why, PasswordAnswer answer)>;

    explicit SyncCommands(ui::MainState& state, QObject* parent = nullptr);
    // Stops a running sync at its next safe point and waits for it.
    ~SyncCommands() override;
    SyncCommands(const SyncCommands&) = delete;
    SyncCommands& operator=(const SyncCommands&) = delete;

    // Where the password is asked when the keyring holds none or the server refused it.
    void setAskPassword(AskPassword ask) { askPassword_ = std::move(ask); }

    // File, Synchronize: refused while an entry is changed or added, and without an account.
    void synchronize();
    // Stop on the status line, Esc: the sync ends at its next safe point; the next one goes on from there.
    void stop();
    // File, Sync Report...: what the last sync did.
    void showReport();
    // From the command until its outcome is shown, also while the password is looked up or asked.
    bool isSyncing() const { return busy_; }
    const std::optional<SyncReport>& lastReport() const { return lastReport_; }
    SyncReportWindow* reportWindow() const;

    // Reads the choices again and sets the timer; starting: also syncs now when chosen "at start and end".
    void applyChoices(bool starting = false);
    // Whether the person chose a sync when the organizer ends, and it has not run yet.
    bool wantsSyncAtEnd();
    // The sync at the end; then is called once it ended (at once when it cannot run).
    void syncAtEnd(std::function<void()> then);
    // The program ends: a running sync is stopped at its next safe point and waited for; no sync starts.
    void endNow();

    // Makes a conflict copy the current record of its module's tab (the report window's Go to).
    void goToConflict(store::Table table, std::int64_t rowid);

signals:
    // A sync ended and its outcome is shown; no other sync was started in its place.
    void syncEnded();

private:
    enum class Trigger { Person, Automatic };
    struct Attempt {
        Trigger trigger = Trigger::Person;
        SyncChoices choices;
        QString password;
        bool passwordTyped = false;
        std::string certificateFile;
    };

    bool refusedWhileEditing(Trigger trigger);
    // Whether a sync began (it may still wait for the password).
    bool automaticSync();
    void withPassword(Attempt attempt);
    void askPassword(Attempt attempt, const QString& why);
    void start(Attempt attempt);
    void ended(const Attempt& attempt, ui::JobResult<SyncReport> result);
    // Acts on a sync that did not finish; true when another sync was started in its place.
    bool actOnProblem(const Attempt& attempt, const SyncReport& report);
    bool offerCertificate(const Attempt& attempt, const SyncReport& report);
    void markChangedBooks(const SyncReport& report);
    void showChangedBooks();
    void showProgress();
    // The status line: a short text, and the whole sentence when the pointer rests on it.
    void say(const QString& shown, const QString& sentence = {});
    void buildStatusLine();
    void finish();

    ui::MainState& state_;
    AskPassword askPassword_;
    ui::JobHandle job_;
    struct ProgressBox;
    std::shared_ptr<ProgressBox> progress_;
    QTimer* progressTimer_ = nullptr;
    QTimer* automatic_ = nullptr;
    QPointer<QWidget> status_;
    QToolButton* statusText_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QToolButton* stopButton_ = nullptr;
    QShortcut* escape_ = nullptr;
    std::optional<SyncReport> lastReport_;
    QDateTime lastWhen_;
    QPointer<SyncReportWindow> reportWindow_;
    // Books a sync changed that were being edited then: shown anew once the edit ends.
    std::set<ui::Module> changedBooks_;
    std::function<void()> afterEndSync_;
    bool endSyncDone_ = false;
    bool ending_ = false;
    bool busy_ = false;
    bool stopAsked_ = false;
};

} // namespace davsync
