/*
 * Runs the organizer's synchronizations, by command, by timer and at start and end, and tells
 * their outcome in the status line, in messages and in a report window. An attempt goes from the
 * password read through start to a worker job, whose result comes back in ended. A refused
 * password or an untrusted certificate can send the same attempt round again. withPassword sets
 * busy_ and finish clears it, so a path that gives an attempt up must go through finish; endNow is
 * the way out when everything closes. Books the sync changed are marked and read again once they
 * are not being edited.
 */
#include "sync/window/SyncCommands.h"

#include "formats/Summary.h"
#include "store/Database.h"
#include "store/IntegrityCheck.h"
#include "sync/window/Keyring.h"
#include "sync/window/SyncReportWindow.h"
#include "sync/window/TrustedCertificates.h"
#include "ui/Toolkit.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QProgressBar>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <mutex>
#include <utility>

namespace davsync {

// The latest progress the worker told, picked up by the window a few times a second.
struct SyncCommands::ProgressBox {
    // Guards latest, which the worker writes and the window's timer reads.
    std::mutex mutex;
    // A newer step overwrites an older one that was not looked at yet, so the worker does not wait
    // for the window to show it.
    SyncProgress latest;
};

namespace {

constexpr int kProgressLookMs = 100;

ui::Module moduleOf(store::Table table) {
    for (ui::Module module : ui::kModules)
        if (ui::moduleInfo(module).table == table)
            return module;
    // Reached for a table that no module lists; some module has to be returned.
    return ui::Module::Phone;
}

// Empty when QUrl finds no host in the stored address.
QString hostOf(const SyncChoices& choices) {
    return QUrl(QString::fromStdString(choices.serverUrl)).host();
}

// Has to be the key the password was written under. Address and user name are both part of it, so
// a change of either looks for another entry.
QString accountOf(const SyncChoices& choices) {
    return Keyring::accountKey(QString::fromStdString(choices.serverUrl),
                               QString::fromStdString(choices.userName));
}

void tellPerson(const QString& prompt) {
    ui::msgBox(prompt, ui::OkOnly, ui::kErrorTitle);
}

} // namespace

// The progress box is held by shared_ptr because the worker's callback holds it too: a worker that
// outlasts this object still writes to live memory.
SyncCommands::SyncCommands(ui::MainState& state, QObject* parent)
    : QObject(parent), state_(state), progress_(std::make_shared<ProgressBox>()) {
    buildStatusLine();
    progressTimer_ = new QTimer(this);
    progressTimer_->setInterval(kProgressLookMs);
    connect(progressTimer_, &QTimer::timeout, this, &SyncCommands::showProgress);
    automatic_ = new QTimer(this);
    connect(automatic_, &QTimer::timeout, this, &SyncCommands::automaticSync);
    // Queued: the command that ended the edit finishes before the book moves.
    connect(&state_, &ui::MainState::editEnded, this, &SyncCommands::showChangedBooks, Qt::QueuedConnection);
}

SyncCommands::~SyncCommands() {
    // Timers and job are ended before the widgets go, since their callbacks use them.
    endNow();
    // The status line belongs to the window and may outlive these commands.
    delete status_;
}

void SyncCommands::buildStatusLine() {
    QStatusBar* line = state_.window() ? state_.window()->statusBar() : nullptr;
    // Without a main window the status widget has no parent and joins no status bar. Its parts are
    // built all the same, so say and start need no null checks.
    status_ = new QWidget(line);
    status_->setObjectName(QStringLiteral("SyncStatus"));
    auto* layout = new QHBoxLayout(status_);
    layout->setContentsMargins(0, 0, 0, 0);
    // As small as the panels beside it, so the status line keeps its height and the tabs their room.
    const int height = status_->fontMetrics().height() + 2;
    status_->setFixedHeight(height);
    statusText_ = new QToolButton(status_);
    statusText_->setObjectName(QStringLiteral("SyncStatusText"));
    statusText_->setAutoRaise(true);
    statusText_->setFixedHeight(height);
    bar_ = new QProgressBar(status_);
    bar_->setObjectName(QStringLiteral("SyncProgress"));
    bar_->setTextVisible(false);
    // With a font height of 16 the line is 18 high and the bar 12, and the bar is as wide as six
    // letters x.
    bar_->setFixedSize(status_->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 6, height - 6);
    stopButton_ = new QToolButton(status_);
    stopButton_->setObjectName(QStringLiteral("SyncStop"));
    stopButton_->setText(QCoreApplication::translate("davsync::SyncCommands", "Stop"));
    stopButton_->setFixedHeight(height);
    for (QWidget* part : {static_cast<QWidget*>(statusText_), static_cast<QWidget*>(bar_),
                          static_cast<QWidget*>(stopButton_)}) {
        layout->addWidget(part);
        // The parts start hidden: say shows the text when there is some, and start shows the bar
        // and the Stop button.
        part->hide();
    }
    connect(stopButton_, &QToolButton::clicked, this, &SyncCommands::stop);
    // The line says what the last sync did; a click opens the report that tells the rest.
    connect(statusText_, &QToolButton::clicked, this, &SyncCommands::showReport);
    if (line)
        line->addPermanentWidget(status_);
    QWidget* window = state_.window();
    escape_ = new QShortcut(QKeySequence(Qt::Key_Escape), window ? window : status_.data(), this,
                            &SyncCommands::stop, Qt::WindowShortcut);
    // Esc while a search runs too: it stops both.
    connect(escape_, &QShortcut::activatedAmbiguously, this, &SyncCommands::stop);
    // start enables the shortcut and ended disables it, so Esc keeps its other uses in the window
    // between syncs.
    escape_->setEnabled(false);
}

// shown is the short text in the line and sentence the full one in the tooltip. Without a sentence
// the short text serves for both; an empty shown hides the button.
void SyncCommands::say(const QString& shown, const QString& sentence) {
    statusText_->setText(shown);
    statusText_->setToolTip(sentence.isEmpty() ? shown : sentence);
    statusText_->setVisible(!shown.isEmpty());
}

// True when an open edit stands in the way. The person is told so; an automatic sync gives way
// silently, and the timer's next tick tries again.
bool SyncCommands::refusedWhileEditing(Trigger trigger) {
    if (!state_.isEditing())
        return false;
    if (trigger == Trigger::Person)
        tellPerson(QCoreApplication::translate(
                       "davsync::SyncCommands",
                       "Save or Cancel first: the entry you are %1 in the %2 must be kept or "
                       "dropped before the organizer synchronizes.")
                       .arg(state_.editState().mode == ui::EditMode::Adding
                                ? QCoreApplication::translate("davsync::SyncCommands", "adding")
                                : QCoreApplication::translate("davsync::SyncCommands", "changing"),
                            ui::tabCaptionText(state_.editState().module)));
    return true;
}

void SyncCommands::synchronize() {
    // A command given during a sync is dropped, not queued. This and the checks below return
    // before busy_ is set, so they have nothing to undo.
    if (isSyncing() || ending_)
        return;
    if (!state_.databaseWritable()) {
        tellPerson(QCoreApplication::translate(
            "davsync::SyncCommands",
            "No organizer database can be written, so there is nothing to synchronize."));
        return;
    }
    if (refusedWhileEditing(Trigger::Person))
        return;
    Attempt attempt;
    // The attempt carries its own copy of the choices, so changes stored while it runs count from
    // the next sync on.
    attempt.choices = readSyncChoices(*state_.connection());
    if (!attempt.choices.hasAccount()) {
        tellPerson(QCoreApplication::translate(
            "davsync::SyncCommands",
            "No sync account is set up yet. Choose File, Sync Account... to give the "
            "server's address and your user name, then choose File, Synchronize again."));
        return;
    }
    withPassword(std::move(attempt));
}

// Returns true once an attempt is handed to withPassword, which sees to finish. False means that
// nothing was begun and finish is left to the caller; syncAtEnd relies on this.
bool SyncCommands::automaticSync() {
    // Each tick looks at the stored choices again, so a changed interval or a removed account
    // takes effect here.
    applyChoices();
    if (isSyncing() || ending_ || !state_.databaseWritable() || refusedWhileEditing(Trigger::Automatic))
        return false;
    Attempt attempt;
    attempt.trigger = Trigger::Automatic;
    attempt.choices = readSyncChoices(*state_.connection());
    if (!attempt.choices.hasAccount())
        return false;
    withPassword(std::move(attempt));
    return true;
}

void SyncCommands::applyChoices(bool starting) {
    if (!state_.databaseUsable())
        return;
    const SyncChoices choices = readSyncChoices(*state_.connection());
    if (choices.hasAccount() && choices.everyMinutes > 0) {
        // Minutes become milliseconds: 15 gives 15 * 60 * 1000 = 900000.
        const int interval = choices.everyMinutes * 60 * 1000;
        // Starting a running timer again would begin its countdown anew, so it is restarted only
        // when the interval differs.
        if (!automatic_->isActive() || automatic_->interval() != interval)
            automatic_->start(interval);
    } else {
        automatic_->stop();
    }
    if (starting && choices.hasAccount() && choices.atStartAndEnd)
        automaticSync();
}

void SyncCommands::withPassword(Attempt attempt) {
    // Busy at once, so a second command or tick does not ask the keyring twice.
    busy_ = true;
    say(QCoreApplication::translate("davsync::SyncCommands", "Syncing"),
        QCoreApplication::translate("davsync::SyncCommands", "Synchronizing..."));
    // With this as context, the answer is dropped if these commands are destroyed first.
    keyring().readPassword(
        accountOf(attempt.choices), this,
        [this, attempt](std::optional<QString> password, QString problem) mutable {
            // endNow may have run between the question and this answer, and no job may start after
            // it.
            if (ending_)
                return finish();
            // An empty password that was kept still starts the sync; only none leads to the
            // question.
            if (password) {
                attempt.password = *password;
                start(std::move(attempt));
                return;
            }
            // An empty problem means the keyring was read and holds no password; otherwise its
            // reason is put into the sentence.
            const QString why =
                problem.isEmpty()
                    ? QCoreApplication::translate("davsync::SyncCommands",
                                                  "No password is kept for %1 on %2.")
                          .arg(QString::fromStdString(attempt.choices.userName), hostOf(attempt.choices))
                    : QCoreApplication::translate("davsync::SyncCommands",
                                                  "The password cannot be read from the keyring: %1.")
                          .arg(problem);
            askPassword(std::move(attempt), why);
        });
}

void SyncCommands::askPassword(Attempt attempt, const QString& why) {
    // An automatic sync must not open a dialog over the person's work, and without a handler there
    // is no way to ask. Both leave a note in the status line and end the attempt.
    if (attempt.trigger == Trigger::Automatic || !askPassword_) {
        say(QCoreApplication::translate("davsync::SyncCommands", "Sync: password needed"),
            why + QCoreApplication::translate("davsync::SyncCommands",
                                              " Choose File, Synchronize to give it."));
        return finish();
    }
    askPassword_(why,
                 [this, guard = QPointer<SyncCommands>(this), attempt](std::optional<QString> typed) mutable {
                     // This object may be destroyed while the question is open, so the guard is
                     // tested before a member is touched.
                     if (!guard)
                         return;
                     if (!typed || ending_) {
                         say(QCoreApplication::translate("davsync::SyncCommands", "Not synced: no password"),
                             QCoreApplication::translate("davsync::SyncCommands",
                                                         "Not synchronized: no password was given."));
                         return finish();
                     }
                     attempt.password = *typed;
                     // Marks a password the keyring does not have yet. ended writes it after a
                     // finished sync, so a mistyped one is not kept.
                     attempt.passwordTyped = true;
                     start(std::move(attempt));
                 });
}

// Entered again after a retyped password or an accepted certificate, so it sets up progress, bar
// and stopAsked_ afresh for each round.
void SyncCommands::start(Attempt attempt) {
    // The file may have been let go, or an edit begun, while the password was asked.
    if (!state_.databaseWritable() || refusedWhileEditing(attempt.trigger)) {
        // Takes away the Syncing text that withPassword put up, since no job follows.
        say({});
        return finish();
    }
    // A change made while browsing goes in first, so the sync sends what the window shows; a write the
    // disk refuses has been told by the record source.
    for (ui::Module module : ui::kModules)
        if (!state_.source(module).close())
            return finish();

    SyncRequest request;
    request.serverUrl = attempt.choices.serverUrl;
    request.userName = attempt.choices.userName;
    request.password = attempt.password.toStdString();
    request.modules = attempt.choices.modules;
    request.collections = attempt.choices.collections;
    request.edits = state_.editsInProgress();
    if (attempt.certificateFile.empty())
        if (const auto trusted = trustedCertificateFile(hostOf(attempt.choices));
            trusted && QFileInfo::exists(*trusted))
            attempt.certificateFile = trusted->toStdString();
    // A file the attempt already names, as after offerCertificate, goes before the one kept for
    // the host. With neither, this stays empty.
    request.certificateFile = attempt.certificateFile;
    {
        std::lock_guard lock(progress_->mutex);
        // Without this the first tick would show the last step of the sync before.
        progress_->latest = {};
    }
    // Called by the worker, so it captures the box and not this: it must not touch widgets or
    // members.
    request.progress = [box = progress_](const SyncProgress& progress) {
        std::lock_guard lock(box->mutex);
        box->latest = progress;
    };

    say(QCoreApplication::translate("davsync::SyncCommands", "Syncing"),
        QCoreApplication::translate("davsync::SyncCommands", "Synchronizing..."));
    // A range from 0 to 0 makes the bar show activity without an amount, until a step brings a
    // total.
    bar_->setRange(0, 0);
    bar_->show();
    stopButton_->show();
    escape_->setEnabled(true);
    stopAsked_ = false;
    progressTimer_->start();
    // Both lambdas hold copies of the request and the attempt, so neither depends on locals of
    // start, which returns while the job runs.
    job_ = ui::runThenCallback(
        this,
        [checked = state_.connection(), request](std::stop_token stop) -> SyncReport {
            // A file opened a moment ago may still be read whole; its check is waited for here, not
            // on the window's thread.
            if (const std::shared_ptr<store::IntegrityCheck>& check = checked->pendingCheck())
                check->run(stop);
            // A connection of its own, so the window's stays the window's.
            const std::shared_ptr<store::Connection> connection = store::Connection::openBeside(*checked);
            // The qualifier is needed: inside this method a plain synchronize would name the
            // member function, which takes no arguments.
            return davsync::synchronize(*connection, request, stop);
        },
        [this, attempt](ui::JobResult<SyncReport> result) { ended(attempt, std::move(result)); });
}

void SyncCommands::stop() {
    // While this is set, showProgress leaves the Stopping text alone. The call below only asks:
    // the widgets are put back in ended, once the worker has answered its stop token.
    stopAsked_ = job_.running();
    job_.stop();
    if (isSyncing())
        say(QCoreApplication::translate("davsync::SyncCommands", "Stopping..."),
            QCoreApplication::translate("davsync::SyncCommands", "Stopping the synchronization..."));
}

void SyncCommands::showProgress() {
    SyncProgress progress;
    {
        // Copied under the lock and put into words after it, so the worker waits no longer than
        // the copy takes.
        std::lock_guard lock(progress_->mutex);
        progress = progress_->latest;
    }
    // No step has been told yet, so the text from start stays.
    if (progress.step.empty())
        return;
    const QString step = QString::fromStdString(progress.step);
    QString sentence =
        progress.module ? QCoreApplication::translate("davsync::SyncCommands", "Synchronizing the %1: %2")
                              .arg(QString::fromStdString(formats::moduleTitle(*progress.module)), step)
                        : QCoreApplication::translate("davsync::SyncCommands", "Synchronizing: %1").arg(step);
    const QString shown = QCoreApplication::translate("davsync::SyncCommands", "Syncing");
    // A total of zero gives no amount to show. With 3 done of 12, the sentence gains (3 of 12) and
    // the bar stands at a quarter.
    if (progress.total > 0) {
        sentence += QCoreApplication::translate("davsync::SyncCommands", " (%1 of %2)")
                        .arg(progress.done)
                        .arg(progress.total);
        bar_->setRange(0, static_cast<int>(std::min<long>(progress.total, INT_MAX)));
        // QProgressBar ignores a value outside its range, so done is held to total: 13 of 12 shows
        // a full bar.
        bar_->setValue(static_cast<int>(std::min(progress.done, progress.total)));
    } else {
        bar_->setRange(0, 0);
    }
    if (!stopAsked_)
        say(shown, sentence);
}

// Takes the result of the job, good or bad. Books are marked and shown before the outcome is
// judged, because a sync that failed halfway may already have changed entries here.
void SyncCommands::ended(const Attempt& attempt, ui::JobResult<SyncReport> result) {
    job_ = {};
    progressTimer_->stop();
    escape_->setEnabled(false);
    bar_->hide();
    stopButton_->hide();
    // A job without a value left a failure text. As the problem of an otherwise empty report, it
    // goes the same way as the rest.
    SyncReport report;
    if (result.value)
        report = std::move(*result.value);
    else
        report.problem = result.failure;
    lastReport_ = report;
    lastWhen_ = QDateTime::currentDateTime();
    markChangedBooks(report);
    showChangedBooks();
    say(syncShortLine(report),
        syncSummaryLine(report) +
            QCoreApplication::translate("davsync::SyncCommands",
                                        ". Click here or choose File, Sync Report... for the report."));
    // An open report window follows the new sync; a sync does not open one by itself.
    if (reportWindow_ && reportWindow_->isVisible())
        reportWindow_->showReport(report, QLocale().toString(lastWhen_, QLocale::ShortFormat));
    if (report.finished()) {
        // Only a typed password needs writing, as one read from the keyring is there already.
        if (attempt.passwordTyped)
            // Kept for the next sync; where the keyring cannot keep it, for this session only.
            keyring().writePassword(accountOf(attempt.choices), attempt.password, this, [](bool, QString) {});
        return finish();
    }
    // True means the attempt goes on and will reach finish by itself; calling it here as well
    // would emit syncEnded twice.
    if (!actOnProblem(attempt, report))
        finish();
}

void SyncCommands::finish() {
    // Cleared before the signal, so a slot connected to it finds these commands idle.
    busy_ = false;
    emit syncEnded();
    // The callback is taken out of the member before it is called, so it runs once even if it
    // leads back to finish.
    if (afterEndSync_)
        std::exchange(afterEndSync_, nullptr)();
}

// Answers a sync that did not finish. The person's own sync gets a message or a question; an
// automatic one gets at most a new status text in place of the one ended wrote. Returns true when
// the attempt was passed on.
bool SyncCommands::actOnProblem(const Attempt& attempt, const SyncReport& report) {
    const bool person = attempt.trigger == Trigger::Person;
    const QString problem =
        QString::fromStdString(report.problem.empty() && report.fault ? std::string() : report.problem);
    // When the timer syncs next, for a sync that could not reach its server.
    const std::optional<QString> nextTry =
        automatic_->isActive()
            ? std::optional<QString>(QLocale().toString(
                  QTime::currentTime().addMSecs(automatic_->remainingTime()), QLocale::ShortFormat))
            : std::nullopt;
    // A report without a fault is taken as BadAnswer, which has no case here and so gets the
    // general message at the end.
    switch (report.fault.value_or(Fault::BadAnswer)) {
    // A stop needs no further words: the short line from ended stands.
    case Fault::Stopped:
        return false;
    case Fault::WrongLogin:
        if (person) {
            Attempt again = attempt;
            // Only the password is dropped from the copy; the choices and an accepted certificate
            // file go into the next round.
            again.password.clear();
            askPassword(std::move(again),
                        QCoreApplication::translate("davsync::SyncCommands",
                                                    "The server did not accept the password for %1 on %2.")
                            .arg(QString::fromStdString(attempt.choices.userName), hostOf(attempt.choices)));
            // askPassword leads to start or finish on its own, even when it cannot ask.
            return true;
        }
        say(QCoreApplication::translate("davsync::SyncCommands", "Not synced: password refused"),
            QCoreApplication::translate(
                "davsync::SyncCommands",
                "Not synchronized: the server did not accept the password. Choose File, "
                "Synchronize to give it again."));
        return false;
    case Fault::CertificateUntrusted:
        if (person)
            return offerCertificate(attempt, report);
        say(QCoreApplication::translate("davsync::SyncCommands", "Not synced: certificate"),
            QCoreApplication::translate(
                "davsync::SyncCommands",
                "Not synchronized: the server's certificate is not trusted here. Choose File, "
                "Synchronize to look at it."));
        return false;
    case Fault::Unreachable:
    case Fault::TimedOut:
        if (person)
            tellPerson(QCoreApplication::translate(
                           "davsync::SyncCommands",
                           "The server %1 cannot be reached: %2 What came and went before is kept; "
                           "check the connection, then choose File, Synchronize again.")
                           .arg(hostOf(attempt.choices), problem));
        else
            say(nextTry ? QCoreApplication::translate("davsync::SyncCommands", "No server; again at %1")
                              .arg(*nextTry)
                        : QCoreApplication::translate("davsync::SyncCommands", "Not synced: no server"),
                QCoreApplication::translate("davsync::SyncCommands",
                                            "Not synchronized: the server %1 cannot be reached.")
                        .arg(hostOf(attempt.choices)) +
                    (nextTry ? QCoreApplication::translate("davsync::SyncCommands",
                                                           " The organizer tries again at %1.")
                                   .arg(*nextTry)
                             : QCoreApplication::translate("davsync::SyncCommands",
                                                           " Choose File, Synchronize to try again.")));
        return false;
    case Fault::ServerFull:
        if (person)
            tellPerson(QCoreApplication::translate(
                           "davsync::SyncCommands",
                           "The server %1 has no room for more entries: its storage or your quota "
                           "is full. What came and went before is kept; make room on the server, "
                           "then choose File, Synchronize again.")
                           .arg(hostOf(attempt.choices)));
        else
            say(QCoreApplication::translate("davsync::SyncCommands", "Not synced: server full"),
                QCoreApplication::translate("davsync::SyncCommands",
                                            "Not synchronized: the server %1 is full.")
                    .arg(hostOf(attempt.choices)));
        return false;
    default:
        break;
    }
    // Faults without a case of their own come here. For an automatic sync nothing is added to the
    // line from ended.
    if (person) {
        QString words =
            QCoreApplication::translate("davsync::SyncCommands", "The synchronization did not finish.");
        if (!report.problem.empty())
            words += QLatin1Char(' ') + QString::fromStdString(report.problem);
        // Each module that was held back adds its own sentence. A halt over too many removals goes
        // before the module's problem text, so a module is named once.
        for (const ModuleSummary& module : report.modules)
            if (module.stoppedForMassDelete)
                words += QCoreApplication::translate(
                             "davsync::SyncCommands",
                             " The %1 was left as it is: the sync would remove more than half of "
                             "its entries on one side.")
                             .arg(QString::fromStdString(formats::moduleTitle(module.table)));
            else if (!module.problem.empty())
                words += QCoreApplication::translate("davsync::SyncCommands", " %1: %2")
                             .arg(QString::fromStdString(formats::moduleTitle(module.table)),
                                  QString::fromStdString(module.problem));
        tellPerson(words + QCoreApplication::translate("davsync::SyncCommands",
                                                       " Sync Report on the status line tells the rest."));
    }
    return false;
}

// Shows the certificate's fingerprint and, on a yes, keeps the certificate and starts the attempt
// again with it. Returns true for that restart alone; in the other cases the caller finishes.
bool SyncCommands::offerCertificate(const Attempt& attempt, const SyncReport& report) {
    const ServerCertificate& certificate = report.untrustedCertificate;
    // Without a certificate there is no fingerprint to compare and nothing to keep, so the problem
    // is told and no question asked.
    if (certificate.empty()) {
        tellPerson(QCoreApplication::translate("davsync::SyncCommands",
                                               "The server's certificate is not trusted here: %1")
                       .arg(QString::fromStdString(report.problem)));
        return false;
    }
    const QString shownHost =
        certificate.host.empty() ? hostOf(attempt.choices) : QString::fromStdString(certificate.host);
    const int answer =
        ui::msgBox(QCoreApplication::translate(
                       "davsync::SyncCommands",
                       "The server %1 shows a certificate this computer does not trust.\n\nIts SHA-256 "
                       "fingerprint is\n%2\n\nCompare it with the fingerprint the server's owner gives you. "
                       "Trust this certificate for %1 from now on?")
                       .arg(shownHost, QString::fromStdString(certificate.sha256Fingerprint)),
                   ui::YesNo, ui::kConfirmationTitle);
    // An answer other than Yes counts as a refusal, and nothing is kept.
    if (answer != ui::ResultYes) {
        say(QCoreApplication::translate("davsync::SyncCommands", "Not synced: certificate"),
            QCoreApplication::translate("davsync::SyncCommands",
                                        "Not synchronized: the server's certificate is not trusted."));
        return false;
    }
    QString problem;
    // The file is named after the host the person set up, never after what the server says.
    const std::optional<QString> kept =
        keepTrustedCertificate(hostOf(attempt.choices), QByteArray::fromStdString(certificate.pem), problem);
    if (!kept) {
        tellPerson(QCoreApplication::translate("davsync::SyncCommands", "The certificate cannot be kept: %1.")
                       .arg(problem));
        return false;
    }
    Attempt again = attempt;
    // With the path in the attempt, start uses this file and does not look one up.
    again.certificateFile = kept->toStdString();
    start(std::move(again));
    return true;
}

// Counts changes made on this side; a book whose entries were only sent needs no new reading. With
// 0 added, 2 changed and 0 removed the sum is 2 and the book is marked. Marks from earlier syncs
// stay until the book is shown anew.
void SyncCommands::markChangedBooks(const SyncReport& report) {
    for (const ModuleSummary& module : report.modules)
        if (module.addedHere + module.changedHere + module.removedHere > 0)
            changedBooks_.insert(moduleOf(module.table));
}

// Reads each marked book again and puts the person back on the record shown before. Called by
// ended and again when an edit ends; a book that cannot be read anew now keeps its mark for a
// later call.
void SyncCommands::showChangedBooks() {
    if (!state_.databaseUsable())
        return;
    // The loop head does not advance, because erase already returns the next entry; a skipped book
    // steps on by itself.
    for (auto module = changedBooks_.begin(); module != changedBooks_.end();) {
        store::RecordSource& source = state_.source(*module);
        // A book being edited keeps its record set until the edit ends; it is shown anew then.
        if (source.mode() != store::RecordSource::Mode::Browse || !source.close()) {
            ++module;
            continue;
        }
        // Row id and place are noted before the refresh, as the old place says nothing certain
        // about the new record set.
        const std::optional<std::int64_t> rowid = source.currentRowid();
        const long index = source.hasCurrentRecord() ? source.absolutePosition() : -1;
        // Notifications are held over both the refresh and the move back, and released when the
        // position stands.
        source.holdNotifications();
        source.refresh();
        long position = rowid ? source.positionOfRowid(*rowid) : -1;
        // With the last of 5 records shown (index 4) and then removed, 4 remain and min(4, 3)
        // gives 3, the new last one. An emptied book gives -1.
        if (position < 0 && index >= 0)
            // The record shown was removed: the one now at its place, or the last.
            position = std::min(index, source.recordCount() - 1);
        // Position 0 and the -1 of an emptied book are left as refresh set them.
        if (position > 0)
            source.setAbsolutePosition(position);
        source.releaseNotifications();
        module = changedBooks_.erase(module);
    }
    state_.showRecordCount(state_.currentModule());
}

void SyncCommands::showReport() {
    if (!reportWindow_) {
        reportWindow_ = new SyncReportWindow(
            [this](store::Table table, std::int64_t rowid) { goToConflict(table, rowid); }, state_.window());
        // Closing the window deletes it, while the report itself stays in lastReport_ to fill the
        // next one.
        reportWindow_->setAttribute(Qt::WA_DeleteOnClose);
    }
    // Before the first sync, a report that holds nothing but a sentence is shown, with the present
    // time.
    if (lastReport_)
        reportWindow_->showReport(*lastReport_, QLocale().toString(lastWhen_, QLocale::ShortFormat));
    else
        reportWindow_->showReport(
            {.problem = QCoreApplication::translate("davsync::SyncCommands",
                                                    "No synchronization has run since the organizer started.")
                            .toStdString()},
            QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
    reportWindow_->show();
    reportWindow_->raise();
}

SyncReportWindow* SyncCommands::reportWindow() const {
    return reportWindow_;
}

// Brings the main window to the entry a line of the report names: its tab, then its record. It
// refuses during an edit, as moving on would leave the open entry.
void SyncCommands::goToConflict(store::Table table, std::int64_t rowid) {
    if (!state_.databaseUsable())
        return;
    if (state_.isEditing()) {
        tellPerson(QCoreApplication::translate(
            "davsync::SyncCommands",
            "Save or Cancel first: the entry you are changing must be kept or dropped "
            "before another one is shown."));
        return;
    }
    const ui::Module module = moduleOf(table);
    store::RecordSource& source = state_.source(module);
    long position = source.positionOfRowid(rowid);
    // The copy may be newer than the record set, as when a changed book could not be read again
    // yet. So the book is refreshed once and searched a second time before the copy is called
    // gone.
    if (position < 0 && source.close()) {
        source.refresh();
        position = source.positionOfRowid(rowid);
    }
    if (position < 0) {
        tellPerson(
            QCoreApplication::translate("davsync::SyncCommands", "That conflict copy is no longer in the %1.")
                .arg(ui::tabCaptionText(module)));
        return;
    }
    state_.setCurrentTab(ui::tabOf(module));
    source.setAbsolutePosition(position);
    state_.showRecordCount(module);
    if (state_.window())
        state_.window()->activateWindow();
}

// Only answers the question; syncAtEnd does the work. It is false once an end sync was begun, so
// closing is not held up a second time.
bool SyncCommands::wantsSyncAtEnd() {
    if (endSyncDone_ || ending_ || !state_.databaseWritable())
        return false;
    const SyncChoices choices = readSyncChoices(*state_.connection());
    return choices.hasAccount() && choices.atStartAndEnd;
}

// then is called from finish however the last sync ends: done, failed, without a password or not
// begun at all. Only endNow drops it.
void SyncCommands::syncAtEnd(std::function<void()> then) {
    // Set before the attempt, so an end sync that fails is not offered again.
    endSyncDone_ = true;
    afterEndSync_ = std::move(then);
    // A sync already running is the last one; then follows it.
    if (!isSyncing() && !automaticSync())
        finish();
}

// Ends at once and bypasses finish, so syncEnded is not emitted and a waiting end callback does
// not run.
void SyncCommands::endNow() {
    // Set first, so a keyring or password answer that still arrives starts no job.
    ending_ = true;
    automatic_->stop();
    progressTimer_->stop();
    // Stopped at the next safe point: what both sides agreed on so far is in the file.
    job_.stop();
    // Letting the handle go leaves no running job for these commands to ask about.
    job_ = {};
    afterEndSync_ = nullptr;
    busy_ = false;
}

} // namespace davsync
