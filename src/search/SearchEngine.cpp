#include "search/SearchEngine.h"

#include "search/ContainsMatcher.h"
#include "search/SearchFunctions.h"

#include <algorithm>
#include <memory>
#include <sqlite3.h>

namespace search {
namespace {

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// A prepared statement with the phrase bound as its parameter ?1; null when either step fails.
Statement prepare(store::Connection& connection, const std::string& sql, std::string_view phrase = {}) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection.db().getHandle(), sql.c_str(), static_cast<int>(sql.size() + 1),
                           &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    Statement prepared(statement);
    if (sqlite3_bind_parameter_count(statement) > 0 &&
        sqlite3_bind_text(statement, 1, phrase.data(), static_cast<int>(phrase.size()), SQLITE_TRANSIENT) !=
            SQLITE_OK)
        return nullptr;
    return prepared;
}

std::string_view columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (!text)
        return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

// The quoted names of the fields' columns as the file spells them; empty when the file lacks one.
std::vector<std::string> columnsOf(const store::Connection& connection, store::Table table,
                                   const std::vector<SearchField>& fields) {
    std::vector<std::string> columns;
    for (const SearchField& field : fields) {
        const int index = connection.fieldIndex(table, field.name);
        if (index < 0)
            return {};
        columns.push_back(store::quoteIdentifier(connection.columns(table)[index]));
    }
    return columns;
}

std::string joined(const std::vector<std::string>& columns) {
    std::string list;
    for (const std::string& column : columns)
        list += (list.empty() ? "" : ", ") + column;
    return list;
}

void appendHit(std::vector<Hit>& hits, const SearchField& field, std::int64_t rowid, std::string_view text,
               const PositionOfRowid& positionOf) {
    const long position = positionOf(rowid);
    if (position >= 0)
        hits.push_back({&field, position, std::string(text)});
}

// One pass in which a field function marks the matching fields of each record; only records with a mark
// come back. The hits go record by record, and within a record in the order of the fields.
std::vector<Hit> markedFields(store::Connection& connection, store::Table table,
                              const std::vector<SearchField>& fields, const char* function,
                              std::string_view phrase, const PositionOfRowid& positionOf) {
    std::vector<Hit> hits;
    const std::vector<std::string> columns = columnsOf(connection, table, fields);
    if (columns.empty() || static_cast<int>(columns.size()) > kMaxMaskedFields)
        return hits;
    const std::string list = joined(columns);
    Statement query =
        prepare(connection,
                "SELECT rowid, " + std::string(function) + "(?1, " + list + ") AS marks, " + list + " FROM " +
                    store::quoteIdentifier(connection.table(table)) + " WHERE marks <> 0 ORDER BY rowid",
                phrase);
    while (query && sqlite3_step(query.get()) == SQLITE_ROW) {
        const std::int64_t rowid = sqlite3_column_int64(query.get(), 0);
        const auto marks = static_cast<std::uint64_t>(sqlite3_column_int64(query.get(), 1));
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (marks & (std::uint64_t{1} << i))
                appendHit(hits, fields[i], rowid, columnText(query.get(), static_cast<int>(i + 2)),
                          positionOf);
    }
    return hits;
}

} // namespace

std::vector<Hit> scanExact(store::Connection& connection, store::Table table, std::string_view trimmedPhrase,
                           const PositionOfRowid& positionOf) {
    if (trimmedPhrase.empty())
        return {};
    // Refused only while another statement runs, and then the function is there from an earlier search.
    registerSearchFunctions(connection);
    return markedFields(connection, table, scanOrder(table), kEqualFieldsFunction, trimmedPhrase, positionOf);
}

std::vector<Hit> searchContaining(store::Connection& connection, store::Table table, const QString& phrase,
                                  const PositionOfRowid& positionOf, ContainsMethod method) {
    std::vector<Hit> hits;
    // Without the functions the comparison is made here, which needs none.
    if (method != ContainsMethod::FetchAndCompare && !registerSearchFunctions(connection))
        method = ContainsMethod::FetchAndCompare;
    const QByteArray utf8 = phrase.toUtf8();
    const std::string_view typed(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    const auto& fields = keyedOrder(table);
    if (method == ContainsMethod::OnePass) {
        hits = markedFields(connection, table, fields, kContainingFieldsFunction, typed, positionOf);
        // Field by field, keeping the record order within each field.
        std::stable_sort(hits.begin(), hits.end(),
                         [](const Hit& a, const Hit& b) { return a.field < b.field; });
        return hits;
    }
    const std::vector<std::string> columns = columnsOf(connection, table, fields);
    const std::string tableName = store::quoteIdentifier(connection.table(table));
    const ContainsMatcher matcher(phrase);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (method == ContainsMethod::SqlFunction) {
            Statement query = prepare(connection,
                                      "SELECT rowid, " + columns[i] + " FROM " + tableName + " WHERE " +
                                          kContainsFunction + "(" + columns[i] + ", ?1) ORDER BY rowid",
                                      typed);
            while (query && sqlite3_step(query.get()) == SQLITE_ROW)
                appendHit(hits, fields[i], sqlite3_column_int64(query.get(), 0), columnText(query.get(), 1),
                          positionOf);
        } else {
            Statement query =
                prepare(connection, "SELECT rowid, " + columns[i] + " FROM " + tableName + " ORDER BY rowid");
            while (query && sqlite3_step(query.get()) == SQLITE_ROW) {
                const std::string_view text = columnText(query.get(), 1);
                if (matcher.matches(text))
                    appendHit(hits, fields[i], sqlite3_column_int64(query.get(), 0), text, positionOf);
            }
        }
    }
    return hits;
}

} // namespace search
