#pragma once

#include "store/Schema.h"
#include "store/Settings.h"

#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace search {

// A field that both search methods look at, with the text that tells the user where a hit was found.
struct SearchField {
    std::string name;                      // the field as the organizer spells it ("FName")
    QString location;                      // location text, or its start when a caption follows
    std::optional<store::Caption> caption; // the custom caption that ends the location text
};

// The searchable fields of a module table in the order of the exact field scan.
const std::vector<SearchField>& scanOrder(store::Table table);
// The same fields in the order of the keyed search: the scan order, except that the
// Calendar/Scheduler's notes come before its custom field.
const std::vector<SearchField>& keyedOrder(store::Table table);

} // namespace search
