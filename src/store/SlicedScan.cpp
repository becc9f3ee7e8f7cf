#include "store/SlicedScan.h"

#include "store/Log.h"

#include <SQLiteCpp/Statement.h>
#include <cstdint>
#include <limits>
#include <memory>
#include <sqlite3.h>

namespace store {
namespace {

// Records per slice: a few milliseconds of reading even for entries that fill a page each, so a save
// that arrives meanwhile is not held up noticeably.
constexpr int kSliceRecords = 512;

} // namespace

ReadEnd readEachRecord(ReadOnlyConnection& connection, Table table, const std::vector<std::string>& fields,
                       const RecordVisitor& visit, const RowidRange& range) {
    const FileLayout& layout = connection.layout();
    const auto& columns = layout.columns[static_cast<int>(table)];
    std::string sql = "SELECT rowid";
    for (const std::string& field : fields) {
        const int index = layout.fieldIndex(table, field);
        if (index < 0)
            return ReadEnd::Failed;
        sql += ", " + quoteIdentifier(columns[index]);
    }
    sql += " FROM " + quoteIdentifier(layout.tables[static_cast<int>(table)]) +
           " WHERE rowid > ?1 AND rowid <= ?2 ORDER BY rowid LIMIT " + std::to_string(kSliceRecords);
    // SQLite's own calls in the row loop: a wrapper's column objects cost more than reading the columns.
    sqlite3* db = connection.db().getHandle();
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &prepared, nullptr) != SQLITE_OK)
        return ReadEnd::Failed;
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> slice(prepared, &sqlite3_finalize);
    const int count = static_cast<int>(fields.size());
    std::vector<std::string_view> texts(fields.size());
    std::int64_t after = range.after.value_or(std::numeric_limits<std::int64_t>::min());
    sqlite3_bind_int64(slice.get(), 2, range.upTo.value_or(std::numeric_limits<std::int64_t>::max()));
    for (;;) {
        sqlite3_bind_int64(slice.get(), 1, after);
        int records = 0;
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(slice.get())) == SQLITE_ROW) {
            for (int i = 0; i < count; ++i) {
                // Text first, then its length, as SQLite asks; a NULL field reads empty.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(slice.get(), i + 1));
                const int bytes = sqlite3_column_bytes(slice.get(), i + 1);
                texts[i] =
                    text ? std::string_view(text, static_cast<std::size_t>(bytes)) : std::string_view();
            }
            after = sqlite3_column_int64(slice.get(), 0);
            ++records;
            if (!visit(after, texts)) {
                sqlite3_reset(slice.get());
                return ReadEnd::Stopped;
            }
        }
        // Ends the slice's read transaction.
        sqlite3_reset(slice.get());
        if (step != SQLITE_DONE)
            return ReadEnd::Failed;
        if (records < kSliceRecords)
            return ReadEnd::Finished;
    }
}

std::optional<std::int64_t> middleRowid(ReadOnlyConnection& connection, Table table) {
    // Two statements: SQLite answers min(rowid) and max(rowid) each with one seek, but reads the whole
    // table for both in one.
    const std::string from = " FROM " + quoteIdentifier(connection.layout().tables[static_cast<int>(table)]);
    try {
        const SQLite::Column first = connection.db().execAndGet("SELECT min(rowid)" + from);
        if (first.isNull())
            return std::nullopt;
        const std::int64_t low = first.getInt64();
        const std::int64_t high = connection.db().execAndGet("SELECT max(rowid)" + from).getInt64();
        return low + (high - low) / 2;
    } catch (const SQLite::Exception&) {
        logCaughtFailure("The middle of a table cannot be found; it is read in one piece");
        return std::nullopt;
    }
}

} // namespace store
