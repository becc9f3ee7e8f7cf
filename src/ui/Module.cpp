/*
 * Keeps one fixed record per module and maps between modules, tabs and translated captions.
 * Records are looked up by the module's numeric value, so their order must match the values of
 * Module.
 */
#include "ui/Module.h"

#include <QCoreApplication>

namespace ui {

const ModuleInfo& moduleInfo(Module module) {
    static const std::array<ModuleInfo, 3> infos = {{
        {"1",
         store::Table::Phone,
         "Data1",
         QT_TRANSLATE_NOOP("ui::Module", "Phone/Address Book"),
         "Text1",
         {"Text11", "Text21"},
         {store::Field::HNotes, store::Field::BNotes},
         "Phone/Address Book"},
        {"2",
         store::Table::Planner,
         "Data2",
         QT_TRANSLATE_NOOP("ui::Module", "Calendar/Scheduler"),
         "TextCalendarDate",
         {"TextCalendarEntry"},
         {store::Field::PlannerNotes},
         "Calendar/Scheduler"},
        {"3",
         store::Table::Journal,
         "Data3",
         QT_TRANSLATE_NOOP("ui::Module", "Journal/Diary"),
         "TextJournalDate",
         {"TextJournalNotes"},
         {store::Field::Entry},
         "Journal/Diary"},
    }};
    return infos[static_cast<int>(module)];
}

QString tabCaptionText(Module module) {
    // The record holds the English caption; it is looked up here on each call, in the same context
    // its QT_TRANSLATE_NOOP marker names.
    return QCoreApplication::translate("ui::Module", moduleInfo(module).tabCaption.toUtf8().constData());
}

std::optional<Module> moduleOfTab(int tab) {
    // Also rejects -1, which Qt reports when no tab is current.
    if (tab >= 0 && tab <= 2)
        return static_cast<Module>(tab);
    return std::nullopt;
}

} // namespace ui
