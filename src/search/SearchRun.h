#pragma once

#include "search/SearchEngine.h"
#include "store/BackgroundJob.h"
#include "store/ReadOnlyConnection.h"
#include "store/SlicedScan.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <vector>

namespace search {

// What one module search found: every result of the records it read, in the method's order, and
// whether it read the whole table (false when it was stopped or the file could not be read).
struct ModuleOutcome {
    std::vector<FoundField> found;
    bool complete = false;
};

// Reads a whole table with a module search on the calling thread, over a reading connection of its own,
// and looks at the stop token between records: a stopped search gives the results of the records read
// so far (a beginning of the table), in the method's order. recordsRead counts the records as they go.
// With a range, only the records it holds are read.
ModuleOutcome searchModule(const store::FileLayout& layout, const ModuleSearch& search, std::stop_token stop,
                           std::atomic<long>& recordsRead, const store::RowidRange& range = {});

// Runs module searches at once, each table's read cut in two halves by rowid, each half on a worker thread
// of its own with its own read-only connection to the file, so the window's thread keeps working and the
// work shares the machine's cores evenly whatever the sizes of the tables. A module's outcome is its two
// halves' results put together in the method's order; when the first half was stopped, only its results
// count, so a stopped search still shows the results of a beginning of the table. The outcomes are taken in
// any order on the thread that made the run; positions are found there.
class SearchRun {
public:
    // Called on a worker's thread each time a search has stored its outcome (isDone is then true): it
    // must only hand the news to the thread that owns the run.
    using Done = std::function<void()>;

    SearchRun(store::FileLayout layout, std::vector<ModuleSearch> searches, Done done);
    // Stops the workers and waits for them.
    ~SearchRun();
    SearchRun(const SearchRun&) = delete;
    SearchRun& operator=(const SearchRun&) = delete;

    std::size_t size() const { return outcomes_.size(); }
    bool isDone(std::size_t index) const;
    // The outcome of a search that is done, handed over once.
    ModuleOutcome take(std::size_t index);

    // Asks every worker to stop after the record it is reading and waits for all of them: afterwards
    // every search is done, with what it found so far. Doing it again changes nothing.
    void stop();

    // Records read so far by all the workers together.
    long recordsRead() const { return recordsRead_.load(std::memory_order_relaxed); }

private:
    // One worker's share: a search over a stretch of its table.
    struct Part {
        std::size_t search;
        store::RowidRange range;
    };

    // Stores a half's outcome; the last half of a module puts the module's outcome together.
    void finishPart(std::size_t part, ModuleOutcome outcome);

    const store::FileLayout layout_;
    const std::vector<ModuleSearch> searches_;
    const Done done_;
    std::vector<Part> parts_;
    mutable std::mutex mutex_;
    std::vector<std::optional<ModuleOutcome>> partOutcomes_;
    std::vector<std::optional<ModuleOutcome>> outcomes_;
    std::atomic<long> recordsRead_{0};
    // Last, so the workers are stopped and joined before anything they use goes.
    std::vector<std::unique_ptr<store::BackgroundJob>> workers_;
};

} // namespace search
