/*
 * Reads the first Config record into a Settings of twelve texts, interprets those texts, and
 * writes back the ones that changed. Loading and saving both go through fieldsOf, which pairs
 * members with Config columns by position, so one order serves both directions. The setters change
 * texts in memory only; nothing reaches the file until writeSettings compares them with the record
 * as it stands in the file at that moment.
 */
#include "store/Settings.h"

#include "store/Log.h"
#include "store/WriteFailure.h"

#include <SQLiteCpp/Statement.h>
#include <vector>

namespace store {
namespace {

// Config has no place in the three-element arrays and gives -1, so a caller that may be handed
// Config must check the sign before indexing.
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
    // The pointers reach into the Settings passed in, so it must outlive the list. Position
    // counts: index 7 is deleteConfirm and goes with the eighth Config column.
    return {&settings.startup[0],  &settings.startup[1],  &settings.startup[2],  &settings.searched[0],
            &settings.searched[1], &settings.searched[2], &settings.method,      &settings.deleteConfirm,
            &settings.captions[0], &settings.captions[1], &settings.captions[2], &settings.captions[3]};
}

} // namespace

std::string trimBlanks(std::string_view text) {
    const auto start = text.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return {};
    // A non-blank character exists here, so the second search finds one too. For "  no " start is
    // 2 and the last match is 3, which gives a length of 2.
    return std::string(text.substr(start, text.find_last_not_of(' ') - start + 1));
}

bool Settings::opensOn(Table module) const {
    const int index = moduleIndex(module);
    // The sign test comes first and keeps Config from indexing the array. "True" counts as off,
    // since the comparison is exact after trimming.
    return index >= 0 && trimBlanks(startup[index]) == "true";
}

bool Settings::searches(Table module) const {
    const int index = moduleIndex(module);
    return index >= 0 && trimBlanks(searched[index]) == "true";
}

SearchMethod Settings::searchMethod() const {
    // A text other than these two, such as "true" or an empty one, means None.
    const std::string text = trimBlanks(method);
    if (text == "true1")
        return SearchMethod::Containing;
    if (text == "true2")
        return SearchMethod::Specific;
    return SearchMethod::None;
}

// Letter case is ignored here, unlike in the flags: " NO " is trimmed and still matches.
RemovalConfirmation Settings::removalConfirmation() const {
    // Only a plain "no" removes without asking; any other text, one the organizer did not write
    // included, asks rather than leaving Remove doing nothing.
    return equalsIgnoringCase(trimBlanks(deleteConfirm), "no") ? RemovalConfirmation::DontAsk
                                                               : RemovalConfirmation::Ask;
}

void Settings::setStartupModule(Table module) {
    // Rewriting each module's flag reduces several stored "true" flags to one. The index is used
    // unchecked, so kModuleTables must not hold Config.
    for (Table each : kModuleTables)
        startup[moduleIndex(each)] = each == module ? "true" : "false";
}

void Settings::setSearched(Table module, bool on) {
    if (const int index = moduleIndex(module); index >= 0)
        searched[index] = on ? "true" : "false";
}

// None has no text of its own and leaves the stored method as it was.
void Settings::setSearchMethod(SearchMethod chosen) {
    if (chosen == SearchMethod::Containing)
        method = "true1";
    else if (chosen == SearchMethod::Specific)
        method = "true2";
}

void Settings::setConfirmRemoval(bool ask) {
    deleteConfirm = ask ? "yes" : "no";
}

namespace {

// The first Config record, none when the table holds no record; throws SQLite::Exception.
std::optional<Settings> readFirstRecord(Connection& connection) {
    const auto& columns = connection.columns(Table::Config);
    std::string sql = "SELECT rowid";
    for (const std::string& column : columns)
        sql += ", " + quoteIdentifier(column);
    // The lowest rowid decides which record counts; the UPDATE in writeSettings picks the same one
    // with min(rowid).
    sql += " FROM " + quoteIdentifier(connection.table(Table::Config)) + " ORDER BY rowid LIMIT 1";
    SQLite::Statement query(connection.db(), sql);
    if (!query.executeStep())
        return std::nullopt;
    Settings settings;
    const auto fields = fieldsOf(settings);
    // Result column 0 is the rowid, so field i is read from column i + 1.
    for (std::size_t i = 0; i < fields.size() && i < columns.size(); ++i)
        *fields[i] = query.getColumn(static_cast<int>(i + 1)).getString();
    return settings;
}

} // namespace

std::optional<Settings> readSettings(Connection& connection) {
    try {
        return readFirstRecord(connection);
    } catch (const std::exception&) {
        // The caller gets the same empty result as for a table without records; only the log tells
        // the two apart.
        logCaughtFailure("The settings cannot be read");
        return std::nullopt;
    }
}

SettingsWrite writeSettings(Connection& connection, const Settings& settings) {
    std::optional<Settings> stored;
    try {
        // A failed read must not pass for an empty table, or the code below would insert a second
        // record.
        stored = readFirstRecord(connection);
    } catch (const SQLite::Exception& failure) {
        const std::string problem = writeProblem(connection, failure);
        logFailure("The settings cannot be written: " + problem);
        return {problem};
    }
    Settings wanted = settings;
    Settings before = stored.value_or(Settings{});
    const auto wantedFields = fieldsOf(wanted);
    const auto storedFields = fieldsOf(before);
    const auto& columns = connection.columns(Table::Config);
    std::vector<std::size_t> changed;
    // Texts are compared untrimmed, so "true " against "true" counts as a change.
    for (std::size_t i = 0; i < wantedFields.size() && i < columns.size(); ++i)
        if (*wantedFields[i] != *storedFields[i])
            changed.push_back(i);
    if (changed.empty())
        return {};
    // Asked only once something has to be written, so unchanged settings succeed even where a
    // write would be refused.
    if (!connection.admitWrite())
        return {connection.refusedWriteProblem()};
    const std::string table = quoteIdentifier(connection.table(Table::Config));
    std::string problem = writeInTransaction(connection, [&](SQLite::Database& db) {
        if (!stored) {
            // Every field, so the new record holds exactly what the window shows.
            std::string names;
            std::string marks;
            for (std::size_t i = 0; i < wantedFields.size() && i < columns.size(); ++i) {
                names += (i ? ", " : "") + quoteIdentifier(columns[i]);
                marks += i ? ", ?" : "?";
            }
            SQLite::Statement insert(db, "INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")");
            for (std::size_t i = 0; i < wantedFields.size() && i < columns.size(); ++i)
                insert.bind(static_cast<int>(i + 1), *wantedFields[i]);
            insert.exec();
            return;
        }
        std::string assignments;
        // With changed = {0, 7} this gives two assignments, and the loop below binds parameters 1
        // and 2 in the same order.
        for (std::size_t i : changed)
            assignments += (assignments.empty() ? "" : ", ") + quoteIdentifier(columns[i]) + " = ?";
        SQLite::Statement update(db, "UPDATE " + table + " SET " + assignments +
                                         " WHERE rowid = (SELECT min(rowid) FROM " + table + ")");
        int parameter = 1;
        for (std::size_t i : changed)
            update.bind(parameter++, *wantedFields[i]);
        update.exec();
    });
    // An update leaves the number of records alone, so only an insert that succeeded is reported.
    if (problem.empty() && !stored)
        connection.noteRowsAddedOrRemoved(Table::Config);
    if (!problem.empty())
        logFailure("The settings cannot be written: " + problem);
    return {std::move(problem)};
}

} // namespace store
