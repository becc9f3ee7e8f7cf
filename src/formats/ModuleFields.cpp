#include "formats/ModuleFields.h"

namespace formats {
namespace {

constexpr int kNameLimit = 25;
constexpr int kLineLimit = 35;
constexpr int kCalendarNotesLimit = 1500;

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

} // namespace

const std::vector<ModuleField>& moduleFields(store::Table table) {
    using store::Caption;
    static const std::vector<ModuleField> phone = {
        {"FName", "First Name", kNameLimit, "HNotes"},
        {"MName", "Middle Name", kNameLimit, "HNotes"},
        {"LName", "Last Name", kNameLimit, "HNotes"},
        {"BDay", "Birthday", kNameLimit, "HNotes"},
        {"Ann", "Anniversary", kNameLimit, "HNotes"},
        {"Custom", "", kNameLimit, "HNotes", Caption::PhonePersonal, ""},
        {"HAreacode", "Home Area Code", kLineLimit, "HNotes"},
        {"HPhone", "Home Phone", kLineLimit, "HNotes"},
        {"HAddress", "Home Address", kLineLimit, "HNotes"},
        {"HCity", "Home City", kLineLimit, "HNotes"},
        {"HState", "Home State", kLineLimit, "HNotes"},
        {"HZIP", "Home ZIP", kLineLimit, "HNotes"},
        {"HCustom", "", kLineLimit, "HNotes", Caption::PhoneAddress, "Home "},
        {"HNotes", "Home Notes", 0, ""},
        {"BAreacode", "Business Area Code", kLineLimit, "BNotes"},
        {"BPhone", "Business Phone", kLineLimit, "BNotes"},
        {"BAddress", "Business Address", kLineLimit, "BNotes"},
        {"BCity", "Business City", kLineLimit, "BNotes"},
        {"BState", "Business State", kLineLimit, "BNotes"},
        {"BZIP", "Business ZIP", kLineLimit, "BNotes"},
        {"BCustom", "", kLineLimit, "BNotes", Caption::PhoneAddress, "Business "},
        {"BNotes", "Business Notes", 0, ""},
    };
    static const std::vector<ModuleField> planner = {
        {"Date", "Date", kLineLimit, "Notes"},
        {"Time", "Time", kLineLimit, "Notes"},
        {"Event", "Event", kLineLimit, "Notes"},
        {"Location", "Location", kLineLimit, "Notes"},
        {"WithWho", "With Who", kLineLimit, "Notes"},
        {"Custom", "", kLineLimit, "Notes", Caption::Calendar, ""},
        {"Notes", "Notes", kCalendarNotesLimit, ""},
    };
    static const std::vector<ModuleField> journal = {
        {"Date", "Date", kLineLimit, "Entry"},
        {"Custom", "", kLineLimit, "Entry", Caption::Journal, ""},
        {"Entry", "Entry", 0, ""},
    };
    static const std::vector<ModuleField> none;
    switch (table) {
    case store::Table::Phone:
        return phone;
    case store::Table::Planner:
        return planner;
    case store::Table::Journal:
        return journal;
    case store::Table::Config:
        break;
    }
    return none;
}

std::vector<std::string> moduleFieldNames(store::Table table) {
    std::vector<std::string> names;
    for (const ModuleField& field : moduleFields(table))
        names.emplace_back(field.name);
    return names;
}

int moduleFieldIndex(store::Table table, std::string_view field) {
    const auto& fields = moduleFields(table);
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (store::equalsIgnoringCase(fields[i].name, field))
            return static_cast<int>(i);
    return -1;
}

std::string fieldLabel(const ModuleField& field, const Captions& captions) {
    if (!field.caption)
        return std::string(field.label);
    std::string caption = trimmed(captions[static_cast<int>(*field.caption)]);
    if (caption.empty())
        caption = "Custom";
    return std::string(field.captionPrefix) + caption;
}

std::string fieldLabel(store::Table table, std::string_view field, const Captions& captions) {
    const int index = moduleFieldIndex(table, field);
    return index < 0 ? std::string(field) : fieldLabel(moduleFields(table)[index], captions);
}

bool isNotesField(const ModuleField& field) {
    return field.notes.empty();
}

Captions captionsOf(const std::optional<store::Settings>& settings) {
    return settings ? settings->captions : Captions{};
}

} // namespace formats
