#include "editing/EntryCommands.h"

#include "ui/Toolkit.h"

namespace editing {

void EntryCommands::edit() {
    state_.beginEdit(state_.currentModule());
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
        for (const std::string& notes : info.notesColumns)
            if (source.field(notes).empty())
                source.setFieldAndShow(notes, " ");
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
        // cause is mended, or cancelled.
        state_.setNavigatorsEnabled(false);
        ui::msgBox(QString::fromStdString(source.writeProblem()), ui::OkOnly, ui::kErrorTitle);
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

void EntryCommands::remove() {
    const store::RemovalConfirmation rule = state_.settings().removalConfirmation();
    const ui::Module module = state_.currentModule();
    if (rule == store::RemovalConfirmation::Ask &&
        ui::msgBox(QStringLiteral("Are you sure that you wish to remove this record?"), ui::YesNo,
                   ui::kConfirmationTitle) != ui::ResultYes)
        return;
    store::RecordSource& source = state_.source(module);
    if (source.recordCount() == 1) {
        ui::msgBox(QStringLiteral("You must have at least one record!"), ui::OkOnly, ui::kErrorTitle);
    } else {
        source.deleteCurrent();
        source.moveFirst();
        source.moveLast();
        source.moveFirst();
    }
    state_.showRecordCount(module);
}

} // namespace editing
