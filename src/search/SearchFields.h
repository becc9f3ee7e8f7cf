#pragma once

#include "store/Fields.h"
#include "store/Schema.h"
#include "store/Settings.h"

#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace search {

// A field that both search methods look at, with the text that tells the user where a hit was found.
struct SearchField {
    store::Field field;
    QString location; // location text, or its start when the field's custom caption follows

    std::string name() const { return std::string(store::fieldInfo(field).name); }
    // The custom caption that ends the location text, for a custom field.
    std::optional<store::Caption> caption() const { return store::fieldInfo(field).caption; }
};

// The searchable fields of a module table in the order of the exact field scan.
const std::vector<SearchField>& scanOrder(store::Table table);
// The same fields in the order of the keyed search: the scan order, except that the
// Calendar/Scheduler's notes come before its custom field.
const std::vector<SearchField>& keyedOrder(store::Table table);
// The field's location text in the user's language, for the results list.
QString shownLocation(const SearchField& field);

} // namespace search
