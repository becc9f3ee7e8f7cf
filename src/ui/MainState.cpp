#include "ui/MainState.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QTabWidget>
#include <QWidget>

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

MainState::MainState(std::shared_ptr<store::Connection> connection, std::filesystem::path folder,
                     QObject* parent)
    : QObject(parent), connection_(std::move(connection)), folder_(std::move(folder)) {
    for (Module module : kModules)
        sources_[static_cast<int>(module)] =
            std::make_unique<store::RecordSource>(connection_, moduleInfo(module).table);
}

MainState::~MainState() = default;

QString MainState::folderPath() const {
    return QFile::decodeName(folder_.string().c_str());
}

std::filesystem::path MainState::databaseFile() const {
    return connection_ ? connection_->path() : store::resolveDatabasePath(folder_);
}

void MainState::beginEdit(Module module) {
    setNavigatorsEnabled(false);
    edit_ = {EditMode::Editing, module};
    focusFirstField(module);
    // A change already pending on this module stays pending, so a later Cancel still drops all of it.
    store::RecordSource& data = source(module);
    if (data.mode() == store::RecordSource::Mode::Browse)
        data.edit();
    showSaveCancel(true);
    setKeyPreview(false);
}

void MainState::beginAdd(Module module) {
    setNavigatorsEnabled(false);
    focusFirstField(module);
    source(module).addNew();
    edit_ = {EditMode::Adding, module};
    showSaveCancel(true);
    setKeyPreview(false);
}

void MainState::endEdit() {
    setNavigatorsEnabled(true);
    showSaveCancel(false);
    // On the Search tab the phrase must still take what is typed.
    setKeyPreview(!onSearchTab());
    edit_ = {};
    browseMarker_ = BrowseMarker::Ended;
    showRecordCount(currentModule_);
}

void MainState::editWrittenByTabChange() {
    lastEdited_ = edit_.module;
    edit_ = {};
    browseMarker_ = BrowseMarker::WrittenByTabChange;
    showSaveCancel(false);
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
    return QString::number(count) + QStringLiteral(" Records");
}

bool MainState::onSearchTab() const {
    return currentTab() == kSearchTab;
}

void MainState::showRecordCount(Module module) {
    // The Search tab keeps "Search Mode" whatever a command run from it changed.
    if (!source(module).isOpen() || onSearchTab())
        return;
    setRecordCountPanel(recordCountText(source(module).recordCount()));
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

void MainState::writeAllPending() {
    for (Module module : kModules)
        source(module).close();
}

} // namespace ui
