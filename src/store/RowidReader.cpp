#include "store/RowidReader.h"

#include "store/Database.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

namespace store {

namespace {

// Rowids per slice: a few milliseconds of reading even where each row fills a page of its own.
constexpr int kSliceRows = 2048;

} // namespace

RowidReader::RowidReader(std::filesystem::path file, std::string table, std::optional<std::int64_t> upTo,
                         std::function<void()> done) {
    thread_ = std::thread(&RowidReader::read, this, std::move(file), std::move(table), upTo, std::move(done));
}

RowidReader::~RowidReader() {
    {
        std::lock_guard lock(mutex_);
        stopAsked_ = true;
        if (readingOn_)
            sqlite3_interrupt(readingOn_);
    }
    thread_.join();
}

bool RowidReader::finished() const {
    std::lock_guard lock(mutex_);
    return finished_;
}

std::optional<std::vector<std::int64_t>> RowidReader::take() {
    std::unique_lock lock(mutex_);
    finishedChanged_.wait(lock, [this] { return finished_; });
    return std::move(result_);
}

void RowidReader::read(std::filesystem::path file, std::string table, std::optional<std::int64_t> upTo,
                       std::function<void()> done) {
    std::optional<std::vector<std::int64_t>> rowids(std::in_place);
    bool stopped = false;
    if (upTo) {
        try {
            SQLite::Database db(file.string(), SQLite::OPEN_READONLY, 5000);
            // Declared after the connection, so the destructor loses sight of it before it closes.
            struct Registration {
                RowidReader& reader;
                Registration(RowidReader& owner, sqlite3* handle) : reader(owner) {
                    std::lock_guard lock(reader.mutex_);
                    reader.readingOn_ = handle;
                }
                ~Registration() {
                    std::lock_guard lock(reader.mutex_);
                    reader.readingOn_ = nullptr;
                }
            } registration(*this, db.getHandle());
            const std::string from = " FROM " + quoteIdentifier(table);
            const std::string limit = " ORDER BY rowid LIMIT " + std::to_string(kSliceRows);
            SQLite::Statement firstSlice(db, "SELECT rowid" + from + " WHERE rowid <= ?2" + limit);
            SQLite::Statement nextSlice(db,
                                        "SELECT rowid" + from + " WHERE rowid > ?1 AND rowid <= ?2" + limit);
            SQLite::Statement* slice = &firstSlice;
            for (;;) {
                {
                    std::lock_guard lock(mutex_);
                    stopped = stopAsked_;
                }
                if (stopped)
                    break;
                if (slice == &nextSlice)
                    slice->bind(1, static_cast<int64_t>(rowids->back()));
                slice->bind(2, static_cast<int64_t>(*upTo));
                int rows = 0;
                while (slice->executeStep()) {
                    rowids->push_back(slice->getColumn(0).getInt64());
                    ++rows;
                }
                slice->reset();
                if (rows < kSliceRows)
                    break;
                slice = &nextSlice;
            }
        } catch (const std::exception&) {
            rowids.reset();
        }
    }
    if (stopped)
        rowids.reset();
    {
        std::lock_guard lock(mutex_);
        stopped = stopped || stopAsked_;
        result_ = std::move(rowids);
        finished_ = true;
    }
    finishedChanged_.notify_all();
    // Nobody waits for a read that was stopped: its owner is going away.
    if (done && !stopped)
        done();
}

} // namespace store
