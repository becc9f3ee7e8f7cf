#include "store/RowidReader.h"

#include "store/Database.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

namespace store {

namespace {

// Rowids per slice: a few milliseconds of reading even where each row fills a page of its own.
constexpr int kSliceRows = 2048;

// The rowids up to the bound, slice by slice; none when the read failed or was stopped.
std::optional<std::vector<std::int64_t>> readRowids(const std::filesystem::path& file,
                                                    const std::string& table, std::int64_t upTo,
                                                    const std::stop_token& stop) {
    std::vector<std::int64_t> rowids;
    SQLite::Database db(file.string(), SQLite::OPEN_READONLY, 5000);
    const StopOnToken stopping(db.getHandle(), stop);
    const std::string from = " FROM " + quoteIdentifier(table);
    const std::string limit = " ORDER BY rowid LIMIT " + std::to_string(kSliceRows);
    SQLite::Statement firstSlice(db, "SELECT rowid" + from + " WHERE rowid <= ?2" + limit);
    SQLite::Statement nextSlice(db, "SELECT rowid" + from + " WHERE rowid > ?1 AND rowid <= ?2" + limit);
    SQLite::Statement* slice = &firstSlice;
    for (;;) {
        if (stop.stop_requested())
            return std::nullopt;
        if (slice == &nextSlice)
            slice->bind(1, static_cast<int64_t>(rowids.back()));
        slice->bind(2, static_cast<int64_t>(upTo));
        int rows = 0;
        while (slice->executeStep()) {
            rowids.push_back(slice->getColumn(0).getInt64());
            ++rows;
        }
        slice->reset();
        if (rows < kSliceRows)
            return rowids;
        slice = &nextSlice;
    }
}

} // namespace

RowidReader::RowidReader(std::filesystem::path file, std::string table, std::optional<std::int64_t> upTo,
                         std::function<void()> done) {
    job_ = std::make_unique<BackgroundJob>(
        [this, file = std::move(file), table = std::move(table), upTo](std::stop_token stop) {
            std::optional<std::vector<std::int64_t>> rowids(std::in_place);
            try {
                if (upTo)
                    rowids = readRowids(file, table, *upTo, stop);
            } catch (const SQLite::Exception&) {
                // The file could not be read (or the read was stopped inside a slice).
                rowids.reset();
            }
            std::lock_guard lock(mutex_);
            result_ = std::move(rowids);
            stopped_ = stop.stop_requested();
        },
        [this, done = std::move(done)](const std::string&) {
            bool stopped = false;
            {
                std::lock_guard lock(mutex_);
                stopped = stopped_;
            }
            // Nobody waits for a read that was stopped: its owner is going away.
            if (done && !stopped)
                done();
        });
}

bool RowidReader::finished() const {
    return job_->finished();
}

std::optional<std::vector<std::int64_t>> RowidReader::take() {
    job_->wait();
    std::lock_guard lock(mutex_);
    // A read that threw (the file unreadable, no memory) leaves the positions to the asker.
    if (!job_->failure().empty() || stopped_)
        return std::nullopt;
    return std::move(result_);
}

} // namespace store
