/*
 * Turns a list of field names into one SELECT and feeds its rows to a visitor. forEachRecord
 * resolves the names through the connection before running the query, so an unknown field fails
 * with no record visited. readRecords is the same scan with a visitor that copies each row. A
 * std::exception thrown while reading is logged and becomes a failed result.
 */
#include "store/Scan.h"

#include "store/Log.h"

#include <SQLiteCpp/Statement.h>

namespace store {

bool forEachRecord(Connection& connection, Table table, const std::vector<std::string>& fields,
                   const RecordVisitor& visit, const std::optional<FieldEquals>& only) {
    std::string sql = "SELECT rowid";
    for (const std::string& field : fields) {
        const int index = connection.fieldIndex(table, field);
        if (index < 0)
            return false;
        sql += ", " + quoteIdentifier(connection.columns(table)[index]);
    }
    sql += " FROM " + quoteIdentifier(connection.table(table));
    if (only) {
        const int index = connection.fieldIndex(table, only->field);
        if (index < 0)
            return false;
        sql += " WHERE " + quoteIdentifier(connection.columns(table)[index]) + " = ?";
    }
    sql += " ORDER BY rowid";
    try {
        SQLite::Statement query(connection.db(), sql);
        if (only)
            query.bind(1, only->value);
        std::vector<std::string_view> texts(fields.size());
        while (query.executeStep()) {
            for (std::size_t i = 0; i < fields.size(); ++i) {
                // Column 0 is the rowid, so the asked field i sits in column i + 1.
                const SQLite::Column column = query.getColumn(static_cast<int>(i + 1));
                // Text first, then its length, as SQLite asks.
                const char* text = column.getText();
                texts[i] = std::string_view(text, static_cast<std::size_t>(column.getBytes()));
            }
            // A visitor that stops early has had what it wanted, so the scan still counts as
            // successful.
            if (!visit(query.getColumn(0).getInt64(), texts))
                break;
        }
        return true;
    } catch (const std::exception&) {
        // Also reached when the visitor itself throws a std::exception.
        logCaughtFailure("The records cannot be read");
        return false;
    }
}

std::optional<std::vector<std::vector<std::string>>> readRecords(Connection& connection, Table table,
                                                                 const std::vector<std::string>& fields,
                                                                 const std::optional<FieldEquals>& only) {
    std::vector<std::vector<std::string>> records;
    const bool read = forEachRecord(
        connection, table, fields,
        [&records](std::int64_t, const std::vector<std::string_view>& texts) {
            // The views end with the call, so the texts are copied into strings here.
            records.emplace_back(texts.begin(), texts.end());
            return true;
        },
        only);
    // Records gathered before a failure are dropped, so a partial list cannot pass for the whole.
    if (!read)
        return std::nullopt;
    return records;
}

} // namespace store
