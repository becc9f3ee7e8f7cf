/*
 * Holds the fixed layout of the organizer's tables: what each is called, which fields it has and
 * how names are compared. The module tables take their fields from the shared catalogue, while
 * those of Config are listed here by hand.
 */
#include "store/Schema.h"

#include "store/Fields.h"

#include <algorithm>
#include <cctype>

namespace store {

std::string_view tableName(Table table) {
    switch (table) {
    case Table::Phone:
        return "Phone";
    case Table::Planner:
        return "Planner";
    case Table::Journal:
        return "Journal";
    case Table::Config:
        return "Config";
    }
    return {};
}

const std::vector<std::string>& tableFields(Table table) {
    // A module's table: its fields as the catalogue lists them, then the print mark.
    const auto moduleTable = [](Table module) {
        std::vector<std::string> names;
        for (const FieldInfo& field : moduleFields(module))
            names.emplace_back(field.name);
        names.emplace_back("printflag");
        return names;
    };
    // Each list is built once, on the first call, and the returned reference stays good until the
    // statics are destroyed at program exit.
    static const std::vector<std::string> phone = moduleTable(Table::Phone);
    static const std::vector<std::string> planner = moduleTable(Table::Planner);
    static const std::vector<std::string> journal = moduleTable(Table::Journal);
    static const std::vector<std::string> config = {"phone",     "calendar",  "journal",   "searchph",
                                                    "searchca",  "searchjo",  "search",    "DeleteConfirm",
                                                    "CustomPhT", "CustomPhB", "CustomCal", "CustomJour"};
    switch (table) {
    case Table::Phone:
        return phone;
    case Table::Planner:
        return planner;
    case Table::Journal:
        return journal;
    case Table::Config:
        return config;
    }
    // Reached only by a value outside the enum.
    return config;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // Sizes are compared first, as std::equal would read past the end of a shorter b. The casts
    // matter because tolower is undefined for a negative char other than EOF.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace store
