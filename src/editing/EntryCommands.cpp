#include "editing/EntryCommands.h"

#include "ui/Toolkit.h"

#include <QCoreApplication>

namespace editing {

void EntryCommands::edit() {
    const ui::Module module = state_.currentModule();
    const store::RecordSource& source = state_.source(module);
    // With no record to change (a module left empty by another program), what is typed becomes a new
    // entry rather than going nowhere.
    if (source.isOpen() && source.mode() == store::RecordSource::Mode::Browse && !source.hasCurrentRecord()) {
        state_.beginAdd(module);
        return;
    }
    state_.beginEdit(module);
}

void EntryCommands::addNew() {
    state_.beginAdd(state_.currentModule());
}

void EntryCommands::save() {
    state_.setNavigatorsEnabled(true);
    const ui::Module module = state_.currentModule();
    const ui::ModuleInfo& info = ui::moduleInfo(module);
    store::RecordSource& source = state_.source(module);
    // Only a record being edited or added gets the blank; one already written by a tab change or
    // removed meanwhile is not touched.
    if (source.mode() != store::RecordSource::Mode::Browse) {
        for (const store::Field field : info.notesColumns) {
            const std::string notes(store::fieldInfo(field).name);
            if (source.field(notes).empty())
                source.setFieldAndShow(notes, " ");
        }
    }
    if (module == ui::Module::Phone) {
        source.movePrevious();
        if (source.writeProblem().empty())
            source.moveNext();
    } else {
        source.update();
    }
    if (!source.writeProblem().empty()) {
        // Nothing typed is lost: the entry stays in edit mode as it is, to be saved again once the
        // cause is mended, or cancelled. The record source has told the user why.
        state_.setNavigatorsEnabled(false);
        return;
    }
    const bool added = state_.editState().mode == ui::EditMode::Adding;
    if (added)
        source.moveLast();
    state_.endEdit();
}

void EntryCommands::cancel() {
    state_.setNavigatorsEnabled(true);
    state_.source(state_.currentModule()).refresh();
    state_.endEdit();
}

bool EntryCommands::keepsEntryOfRemovedRecord() const {
    for (ui::Module module : ui::kModules)
        if (state_.source(module).writeOutcome() == store::RecordSource::WriteOutcome::RecordGone)
            return true;
    return false;
}

void EntryCommands::remove() {
    const store::RemovalConfirmation rule = state_.settings().removalConfirmation();
    const ui::Module module = state_.currentModule();
    if (rule == store::RemovalConfirmation::Ask &&
        ui::msgBox(QCoreApplication::translate("editing::EntryCommands",
                                               "Are you sure that you wish to remove this record?"),
                   ui::YesNo, ui::kConfirmationTitle) != ui::ResultYes)
        return;
    store::RecordSource& source = state_.source(module);
    // The last record is the only one when none stands before or after it; two seeks, whatever the size.
    const bool onlyRecord =
        source.hasCurrentRecord() && !source.hasRecordBeforeCurrent() && !source.hasRecordAfterCurrent();
    if (onlyRecord) {
        ui::msgBox(
            QCoreApplication::translate("editing::EntryCommands", "You must have at least one record!"),
            ui::OkOnly, ui::kErrorTitle);
    } else if (source.deleteCurrent() || source.writeProblem().empty()) {
        // A removal the file refused leaves the record where it stands; the source told the user why.
        source.moveFirst();
        source.moveLast();
        source.moveFirst();
    }
    state_.showRecordCount(module);
}

} // namespace editing
