#include "store/Schema.h"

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
    static const std::vector<std::string> phone = {
        "FName",    "MName", "LName",  "BDay", "Ann",     "Custom", "HAreacode", "HPhone",
        "HAddress", "HCity", "HState", "HZIP", "HCustom", "HNotes", "BAreacode", "BPhone",
        "BAddress", "BCity", "BState", "BZIP", "BCustom", "BNotes", "printflag"};
    static const std::vector<std::string> planner = {"Date",    "Time",   "Event", "Location",
                                                     "WithWho", "Custom", "Notes", "printflag"};
    static const std::vector<std::string> journal = {"Date", "Custom", "Entry", "printflag"};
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
    return config;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace store
