#pragma once

#include "store/Fields.h"
#include "store/Schema.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace ui {

// The three record books; the value is also the index of the module's tab.
enum class Module { Phone = 0, Calendar = 1, Journal = 2 };

inline constexpr std::array<Module, 3> kModules = {Module::Phone, Module::Calendar, Module::Journal};
inline constexpr int kSearchTab = 3;

struct ModuleInfo {
    QString indicator;                      // "1", "2", "3": the value of Text23 and of Text100 after Edit
    store::Table table;                     // the table the module's record source covers
    QString sourceName;                     // "Data1", "Data2", "Data3"
    QString tabCaption;                     // caption of the module's tab
    QString firstField;                     // object name of the field that takes the focus in edit mode
    QStringList notesFields;                // object names of the module's notes fields, in order
    std::vector<store::Field> notesColumns; // their table fields, which Save fills when empty
    QString locationPrefix;                 // the module's name at the start of every location text
};

const ModuleInfo& moduleInfo(Module module);
// The caption of the module's tab in the user's language.
QString tabCaptionText(Module module);
inline int tabOf(Module module) {
    return static_cast<int>(module);
}
// The module a tab shows; none for the Search tab.
std::optional<Module> moduleOfTab(int tab);

} // namespace ui
