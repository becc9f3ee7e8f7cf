#include "ui/MainState.h"

#include "ui/LocalPath.h"
#include "ui/StoreMessages.h"
#include "ui/Toolkit.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QTabWidget>
#include <QWidget>
#include <cstdio>

namespace ui {

QString trimBlanks(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

void reportOnStandardError(const std::string& problem) {
    std::fprintf(stderr, "Kestrova 95: %s\n", problem.c_str());
    std::fflush(stderr);
}

MainState::MainState(std::shared_ptr<store::Connection> connection, std::filesystem::path folder,
                     QObject* parent)
    : QObject(parent), connection_(std::move(connection)), folder_(std::move(folder)) {
    for (Module module : kModules) {
        auto& created = sources_[static_cast<int>(module)];
        created = std::make_unique<store::RecordSource>(connection_, moduleInfo(module).table);
        // Every failed write, whatever command caused it, reaches the user with the file and the reason.
        created->setWriteFailureListener([this](const std::string& problem) { reportWriteFailure(problem); });
        created->setGoneRecordHandler([this] { return askAboutRemovedRecord(); });
        // Told on the worker's thread: the panel is brought up to date on this one.
        created->setPositionsListener([this, module] {
            QMetaObject::invokeMethod(
                this,
                [this, module] {
                    if (module == currentModule_ && startUpDone_)
                        showRecordCount(module);
                },
                Qt::QueuedConnection);
        });
    }
    if (connection_ && connection_->pendingCheck()) {
        wholeFileCheck_ = std::make_unique<WholeFileCheckRunner>(
            connection_->pendingCheck(), this,
            [this](const std::string& problem) { wholeFileCheckFailed(problem); });
        // A save while the check reads the file waits with the window painting, not frozen.
        connection_->setCheckWait([state = QPointer<MainState>(this)] {
            if (state)
                state->waitForCheckBeforeWriting();
        });
    }
}

void MainState::waitForCheckBeforeWriting() {
    QStatusBar* line = window_ ? window_->statusBar() : nullptr;
    if (line)
        line->showMessage(tr("Checking the organizer file before saving..."));
    wholeFileCheck_->waitForDecision();
    if (line)
        line->clearMessage();
}

void MainState::reportWriteFailure(const std::string& problem) const {
    // A write refused because the whole-file check failed is told once, by wholeFileCheckFailed.
    if (connection_ && connection_->writeGate() == store::Connection::WriteGate::Closed)
        return;
    tell(problem);
}

void MainState::tell(const std::string& problem) const {
    if (tellWriteFailures_) {
        msgBox(storeMessageText(problem), OkOnly, kErrorTitle);
        return;
    }
    // Nobody reads a box while the program ends by a signal or with the session: the box would only
    // keep it from ending.
    reportOnStandardError(problem);
}

void MainState::tellNoLongerInUse(const QString& nothingWas) const {
    msgBox(tr("The organizer database file \"%1\" is no longer in use, so nothing was %2.")
               .arg(qtPath(databaseFile()), nothingWas),
           OkOnly, kErrorTitle);
}

store::RecordSource::GoneRecordChoice MainState::askAboutRemovedRecord() const {
    using Choice = store::RecordSource::GoneRecordChoice;
    // With nobody left to answer (the session or the program ends), what was typed is kept as a new entry.
    if (!tellWriteFailures_)
        return Choice::AddAsNew;
    const int answer = msgBox(tr("This entry was removed by another program while you changed it. "
                                 "Add what you typed as a new entry?"),
                              YesNo, kConfirmationTitle);
    return answer == ResultYes ? Choice::AddAsNew : Choice::KeepPending;
}

void MainState::startWholeFileCheck(std::chrono::milliseconds confirmAfter) {
    if (wholeFileCheck_)
        wholeFileCheck_->start(confirmAfter);
}

void MainState::settleWholeFileCheck() {
    if (wholeFileCheck_)
        wholeFileCheck_->settle();
}

void MainState::wholeFileCheckFailed(const std::string& problem) {
    // Told once, whichever way the failure arrives first.
    if (letGo_)
        return;
    const std::filesystem::path file = databaseFile();
    // Nothing is written from here on; the words are those of a check made before the window opened.
    dropDatabase();
    tell(store::problemSentence(file, problem));
}

void MainState::tellWholeFileCheckIfFailed() {
    if (!connection_)
        return;
    const std::shared_ptr<store::IntegrityCheck>& check = connection_->pendingCheck();
    if (check && check->state() == store::IntegrityCheck::State::Failed)
        wholeFileCheckFailed(check->problem());
}

MainState::~MainState() {
    if (connection_)
        connection_->setCheckWait({});
    wholeFileCheck_.reset();
}

QString MainState::folderPath() const {
    return qtPath(folder_);
}

std::filesystem::path MainState::databaseFile() const {
    return connection_ ? connection_->path() : store::resolveDatabasePath(folder_);
}

void MainState::beginEdit(Module module) {
    setNavigatorsEnabled(false);
    edit_ = {EditMode::Editing, module};
    focusFirstField(module);
    store::RecordSource& data = source(module);
    leaveEditsInProgress();
    if (const std::optional<std::int64_t> rowid = data.currentRowid()) {
        // Entered first, then read: a sync that wrote the record a moment before is seen, and from here
        // on it leaves the record alone.
        enteredEdit_.emplace(data.table(), *rowid);
        edits_->begin(data.table(), *rowid);
        data.rereadCurrent();
    }
    // A change already pending on this module stays pending, so a later Cancel still drops all of it.
    if (data.mode() == store::RecordSource::Mode::Browse)
        data.edit();
    showSaveCancel(true);
    setKeyPreview(false);
}

void MainState::beginAdd(Module module) {
    leaveEditsInProgress();
    setNavigatorsEnabled(false);
    focusFirstField(module);
    source(module).addNew();
    edit_ = {EditMode::Adding, module};
    showSaveCancel(true);
    setKeyPreview(false);
}

void MainState::leaveEditsInProgress() {
    if (!enteredEdit_)
        return;
    edits_->end(enteredEdit_->first, enteredEdit_->second);
    enteredEdit_.reset();
}

void MainState::endEdit() {
    leaveEditsInProgress();
    setNavigatorsEnabled(true);
    showSaveCancel(false);
    // On the Search tab the phrase must still take what is typed.
    setKeyPreview(!onSearchTab());
    edit_ = {};
    browseMarker_ = BrowseMarker::Ended;
    showRecordCount(currentModule_);
    emit editEnded();
}

void MainState::editWrittenByTabChange() {
    lastEdited_ = edit_.module;
    edit_ = {};
    browseMarker_ = BrowseMarker::WrittenByTabChange;
    showSaveCancel(false);
    leaveEditsInProgress();
    emit editEnded();
}

QString MainState::textl() const {
    return startUpDone_ ? QStringLiteral("l") : QStringLiteral("Text24");
}

QString MainState::text23() const {
    return moduleInfo(currentModule_).indicator;
}

QString MainState::text100() const {
    switch (edit_.mode) {
    case EditMode::Editing:
        return moduleInfo(edit_.module).indicator;
    case EditMode::Adding:
        return QStringLiteral("new");
    case EditMode::Browsing:
        break;
    }
    switch (browseMarker_) {
    case BrowseMarker::NeverEdited:
        return QStringLiteral("no");
    case BrowseMarker::Ended:
        return QStringLiteral("null");
    case BrowseMarker::WrittenByTabChange:
        break;
    }
    return moduleInfo(lastEdited_).indicator;
}

QString MainState::recordCountText(long count) {
    // German and other languages say one record differently from many; English keeps " Records" always.
    return tr("%n Records", nullptr, static_cast<int>(count));
}

bool MainState::onSearchTab() const {
    return currentTab() == kSearchTab;
}

void MainState::showRecordCount(Module module) {
    // The Search tab keeps "Search Mode" whatever a command run from it changed.
    if (!source(module).isOpen() || onSearchTab())
        return;
    // A big table's count comes from a worker a moment after the window shows; until then the panel
    // is blank rather than the window waiting. A worker that could not read it leaves it to this thread.
    store::RecordSource& counted = source(module);
    std::optional<long> count = counted.knownRecordCount();
    if (!count && !counted.positionsBeingRead())
        count = counted.recordCount();
    setRecordCountPanel(count ? recordCountText(*count) : QString());
}

QString MainState::recordCountPanel() const {
    return recordCountLabel_ ? recordCountLabel_->text() : QString();
}

void MainState::setRecordCountPanel(const QString& text) {
    if (recordCountLabel_)
        recordCountLabel_->setText(text);
}

void MainState::setRecordCountLabel(QLabel* label) {
    recordCountLabel_ = label;
}

void MainState::setNavigatorsEnabled(bool enabled) {
    for (Module module : kModules)
        source(module).setNavigatorEnabled(enabled);
}

void MainState::setSaveCancelActions(QAction* save, QAction* cancel) {
    save_ = save;
    cancel_ = cancel;
    showSaveCancel(isEditing());
}

bool MainState::saveCancelShown() const {
    return save_ && save_->isVisible();
}

void MainState::showSaveCancel(bool shown) {
    if (save_)
        save_->setVisible(shown);
    if (cancel_)
        cancel_->setVisible(shown);
}

int MainState::currentTab() const {
    return tabs_ ? tabs_->currentIndex() : -1;
}

void MainState::setCurrentTab(int tab) {
    if (tabs_)
        tabs_->setCurrentIndex(tab);
}

void MainState::setFirstField(Module module, QWidget* field) {
    firstFields_[static_cast<int>(module)] = field;
}

void MainState::focusFirstField(Module module) const {
    // Skipped when the field is not shown, as a hidden control cannot take the caret.
    QWidget* field = firstFields_[static_cast<int>(module)];
    if (field && field->isVisible() && field->isEnabled())
        field->setFocus(Qt::OtherFocusReason);
}

QString MainState::caption(store::Caption which) const {
    return QString::fromStdString(settings_.captions[static_cast<int>(which)]);
}

bool MainState::writeAllPending(FailureReport report) {
    const bool tellBefore = tellWriteFailures_;
    tellWriteFailures_ = tellBefore && report == FailureReport::Tell;
    bool allWritten = true;
    for (Module module : kModules)
        allWritten = source(module).close() && allWritten;
    // A write runs the check at once when it has not decided yet; its failure would otherwise wait in
    // the event queue of a window that may be going.
    tellWholeFileCheckIfFailed();
    tellWriteFailures_ = tellBefore;
    return allWritten;
}

void MainState::dropDatabase() {
    // The connection stays for any command that holds it; the failed check closed its write gate for
    // good, so nothing writes through it.
    letGo_ = true;
    for (Module module : kModules)
        source(module).detach();
    if (!onSearchTab())
        setRecordCountPanel(QString());
}

} // namespace ui
