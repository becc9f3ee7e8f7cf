#include "store/Settings.h"

#include "store/Log.h"

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <vector>

namespace store {
namespace {

int moduleIndex(Table module) {
    switch (module) {
    case Table::Phone:
        return 0;
    case Table::Planner:
        return 1;
    case Table::Journal:
        return 2;
    case Table::Config:
        break;
    }
    return -1;
}

// The Config fields in the order of tableFields(Table::Config), each with its place in Settings.
std::vector<std::string*> fieldsOf(Settings& settings) {
    return {&settings.startup[0],  &settings.startup[1],  &settings.startup[2],  &settings.searched[0],
            &settings.searched[1], &settings.searched[2], &settings.method,      &settings.deleteConfirm,
            &settings.captions[0], &settings.captions[1], &settings.captions[2], &settings.captions[3]};
}

} // namespace

std::string trimBlanks(std::string_view text) {
    const auto start = text.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return {};
    return std::string(text.substr(start, text.find_last_not_of(' ') - start + 1));
}

bool Settings::opensOn(Table module) const {
    const int index = moduleIndex(module);
    return index >= 0 && trimBlanks(startup[index]) == "true";
}

bool Settings::searches(Table module) const {
    const int index = moduleIndex(module);
    return index >= 0 && trimBlanks(searched[index]) == "true";
}

SearchMethod Settings::searchMethod() const {
    const std::string text = trimBlanks(method);
    if (text == "true1")
        return SearchMethod::Containing;
    if (text == "true2")
        return SearchMethod::Specific;
    return SearchMethod::None;
}

RemovalConfirmation Settings::removalConfirmation() const {
    // Only a plain "no" removes without asking; any other text, one the organizer did not write
    // included, asks rather than leaving Remove doing nothing.
    return equalsIgnoringCase(trimBlanks(deleteConfirm), "no") ? RemovalConfirmation::DontAsk
                                                               : RemovalConfirmation::Ask;
}

void Settings::setStartupModule(Table module) {
    for (Table each : kModuleTables)
        startup[moduleIndex(each)] = each == module ? "true" : "false";
}

void Settings::setSearched(Table module, bool on) {
    if (const int index = moduleIndex(module); index >= 0)
        searched[index] = on ? "true" : "false";
}

void Settings::setSearchMethod(SearchMethod chosen) {
    if (chosen == SearchMethod::Containing)
        method = "true1";
    else if (chosen == SearchMethod::Specific)
        method = "true2";
}

void Settings::setConfirmRemoval(bool ask) {
    deleteConfirm = ask ? "yes" : "no";
}

std::optional<Settings> readSettings(Connection& connection) {
    try {
        const auto& columns = connection.columns(Table::Config);
        std::string sql = "SELECT rowid";
        for (const std::string& column : columns)
            sql += ", " + quoteIdentifier(column);
        sql += " FROM " + quoteIdentifier(connection.table(Table::Config)) + " ORDER BY rowid LIMIT 1";
        SQLite::Statement query(connection.db(), sql);
        if (!query.executeStep())
            return std::nullopt;
        Settings settings;
        const auto fields = fieldsOf(settings);
        for (std::size_t i = 0; i < fields.size() && i < columns.size(); ++i)
            *fields[i] = query.getColumn(static_cast<int>(i + 1)).getString();
        return settings;
    } catch (const std::exception&) {
        logCaughtFailure("The settings cannot be read");
        return std::nullopt;
    }
}

bool writeSettings(Connection& connection, const Settings& settings) {
    try {
        const auto stored = readSettings(connection);
        if (!stored)
            return false;
        Settings wanted = settings;
        Settings before = *stored;
        const auto wantedFields = fieldsOf(wanted);
        const auto storedFields = fieldsOf(before);
        const auto& columns = connection.columns(Table::Config);
        std::string assignments;
        std::vector<const std::string*> values;
        for (std::size_t i = 0; i < wantedFields.size() && i < columns.size(); ++i) {
            if (*wantedFields[i] == *storedFields[i])
                continue;
            assignments += (assignments.empty() ? "" : ", ") + quoteIdentifier(columns[i]) + " = ?";
            values.push_back(wantedFields[i]);
        }
        if (values.empty())
            return true;
        if (!connection.admitWrite())
            return false;
        const std::string table = quoteIdentifier(connection.table(Table::Config));
        SQLite::Transaction transaction(connection.db());
        SQLite::Statement update(connection.db(), "UPDATE " + table + " SET " + assignments +
                                                      " WHERE rowid = (SELECT min(rowid) FROM " + table +
                                                      ")");
        for (std::size_t i = 0; i < values.size(); ++i)
            update.bind(static_cast<int>(i + 1), *values[i]);
        update.exec();
        transaction.commit();
        return true;
    } catch (const std::exception&) {
        logCaughtFailure("The settings cannot be written");
        return false;
    }
}

} // namespace store
