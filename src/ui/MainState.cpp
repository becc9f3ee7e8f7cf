#include "ui/MainState.h"

#include <QAction>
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

MainState::MainState(std::shared_ptr<store::Connection> connection, QObject* parent)
    : QObject(parent), connection_(std::move(connection)) {
    for (Module module : kModules)
        sources_[static_cast<int>(module)] =
            std::make_unique<store::RecordSource>(connection_, moduleInfo(module).table);
}

MainState::~MainState() = default;

std::optional<Module> MainState::currentModule() const {
    for (Module module : kModules)
        if (text23 == moduleInfo(module).indicator)
            return module;
    return std::nullopt;
}

QString MainState::recordCountText(long count) {
    return QString::number(count) + QStringLiteral(" Records");
}

void MainState::showRecordCount(Module module) {
    if (!source(module).isOpen())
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

void MainState::setNavigatorsEnabled(bool enabled) {
    for (Module module : kModules)
        source(module).setNavigatorEnabled(enabled);
}

void MainState::registerAction(QAction* action) {
    actions_.insert(action->objectName(), action);
}

void MainState::setActionVisible(const QString& name, bool visible) {
    if (QAction* found = action(name))
        found->setVisible(visible);
}

bool MainState::isActionVisible(const QString& name) const {
    QAction* found = action(name);
    return found && found->isVisible();
}

int MainState::currentTab() const {
    return tabs_ ? tabs_->currentIndex() : -1;
}

void MainState::setCurrentTab(int tab) {
    if (tabs_)
        tabs_->setCurrentIndex(tab);
}

QWidget* MainState::control(const QString& objectName) const {
    return window_ ? window_->findChild<QWidget*>(objectName) : nullptr;
}

void MainState::focusControl(const QString& objectName) const {
    QWidget* widget = control(objectName);
    if (widget && widget->isVisible() && widget->isEnabled())
        widget->setFocus(Qt::OtherFocusReason);
}

QString MainState::trimmedSetting(const QString& controlName) const {
    return settings_ ? trimBlanks(settings_->settingText(controlName)) : QString();
}

void MainState::writeAllPending() {
    for (Module module : kModules)
        source(module).close();
}

} // namespace ui
