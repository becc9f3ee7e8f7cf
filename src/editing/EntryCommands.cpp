#include "editing/EntryCommands.h"

#include "ui/BoundFields.h"
#include "ui/Toolkit.h"

namespace editing {
namespace {

const QString kSave = QStringLiteral("editsave");
const QString kCancel = QStringLiteral("cancel");

} // namespace

void EntryCommands::edit() {
    state_.setNavigatorsEnabled(false);
    const auto module = state_.currentModule();
    if (!module)
        return;
    const ui::ModuleInfo& info = ui::moduleInfo(*module);
    store::RecordSource& source = state_.source(*module);
    state_.text100 = info.indicator;
    state_.focusControl(info.firstField);
    // A change already pending on this module stays pending, so a later Cancel still drops all of it.
    if (source.mode() == store::RecordSource::Mode::Browse)
        source.edit();
    state_.setActionVisible(kSave, true);
    state_.setActionVisible(kCancel, true);
    state_.setKeyPreview(false);
}

void EntryCommands::addNew() {
    state_.setNavigatorsEnabled(false);
    const auto module = state_.currentModule();
    if (!module)
        return;
    state_.focusControl(ui::moduleInfo(*module).firstField);
    state_.source(*module).addNew();
    state_.setActionVisible(kSave, true);
    state_.setActionVisible(kCancel, true);
    state_.setKeyPreview(false);
    state_.text100 = QStringLiteral("new");
}

void EntryCommands::save() {
    state_.setNavigatorsEnabled(true);
    const auto module = state_.currentModule();
    if (!module)
        return;
    const ui::ModuleInfo& info = ui::moduleInfo(*module);
    store::RecordSource& source = state_.source(*module);
    // Only a record being edited or added gets the blank; one already written by a tab change or
    // removed meanwhile is not touched.
    if (source.mode() != store::RecordSource::Mode::Browse) {
        for (const QString& name : info.notesFields) {
            QWidget* notes = state_.control(name);
            if (ui::isTextField(notes) && ui::textOf(notes).isEmpty())
                ui::setTextOf(notes, QStringLiteral(" "));
        }
    }
    if (*module == ui::Module::Phone) {
        source.movePrevious();
        source.moveNext();
    } else {
        source.update();
    }
    state_.setActionVisible(kSave, false);
    state_.setActionVisible(kCancel, false);
    state_.setKeyPreview(true);
    if (state_.text100 == QLatin1String("new"))
        source.moveLast();
    state_.text100 = QStringLiteral("null");
    state_.showRecordCount(*module);
}

void EntryCommands::cancel() {
    state_.setNavigatorsEnabled(true);
    const auto module = state_.currentModule();
    if (!module)
        return;
    state_.source(*module).refresh();
    state_.setActionVisible(kCancel, false);
    state_.setActionVisible(kSave, false);
    state_.text100 = QStringLiteral("null");
    state_.setKeyPreview(true);
    state_.showRecordCount(*module);
}

void EntryCommands::remove() {
    const QString setting = state_.trimmedSetting(QStringLiteral("Delete"));
    const bool asks = setting == QLatin1String("yes");
    if (!asks && setting != QLatin1String("no"))
        return;
    const auto module = state_.currentModule();
    if (!module)
        return;
    if (asks && ui::msgBox(QStringLiteral("Are you sure that you wish to remove this record?"), ui::YesNo,
                           ui::kConfirmationTitle) != ui::ResultYes)
        return;
    store::RecordSource& source = state_.source(*module);
    if (QString::number(source.recordCount()) == QLatin1String("1")) {
        ui::msgBox(QStringLiteral("You must have at least one record!"), ui::OkOnly, ui::kErrorTitle);
    } else {
        source.deleteCurrent();
        source.moveFirst();
        source.moveLast();
        source.moveFirst();
    }
    state_.showRecordCount(*module);
}

} // namespace editing
