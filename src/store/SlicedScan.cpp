#include "store/SlicedScan.h"

#include <SQLiteCpp/Statement.h>
#include <cstdint>
#include <limits>

namespace store {
namespace {

// Records per slice: a few milliseconds of reading even for entries that fill a page each, so a save
// that arrives meanwhile is not held up noticeably.
constexpr int kSliceRecords = 512;

} // namespace

ReadEnd readEachRecord(ReadOnlyConnection& connection, Table table, const std::vector<std::string>& fields,
                       const RecordVisitor& visit) {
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
           " WHERE rowid > ? ORDER BY rowid LIMIT " + std::to_string(kSliceRecords);
    try {
        SQLite::Statement slice(connection.db(), sql);
        std::vector<std::string_view> texts(fields.size());
        std::int64_t after = std::numeric_limits<std::int64_t>::min();
        for (;;) {
            slice.bind(1, static_cast<int64_t>(after));
            int records = 0;
            while (slice.executeStep()) {
                for (std::size_t i = 0; i < fields.size(); ++i) {
                    const SQLite::Column column = slice.getColumn(static_cast<int>(i + 1));
                    // Text first, then its length, as SQLite asks.
                    const char* text = column.getText();
                    texts[i] = std::string_view(text, static_cast<std::size_t>(column.getBytes()));
                }
                after = slice.getColumn(0).getInt64();
                ++records;
                if (!visit(after, texts))
                    return ReadEnd::Stopped;
            }
            // Ends the slice's read transaction.
            slice.reset();
            if (records < kSliceRecords)
                return ReadEnd::Finished;
        }
    } catch (const std::exception&) {
        return ReadEnd::Failed;
    }
}

} // namespace store
