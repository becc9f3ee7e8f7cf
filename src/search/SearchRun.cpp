#include "search/SearchRun.h"

#include "store/SlicedScan.h"

namespace search {

ModuleOutcome searchModule(const store::FileLayout& layout, const ModuleSearch& search, std::stop_token stop,
                           std::atomic<long>& recordsRead) {
    ModuleOutcome outcome;
    if (search.matchesNothing()) {
        outcome.complete = true;
        return outcome;
    }
    try {
        store::ReadOnlyConnection connection(layout, [stop] { return stop.stop_requested(); });
        // Told in batches: a counter the workers share costs more when touched at every record.
        constexpr long kBatch = 64;
        long unreported = 0;
        const store::ReadEnd end =
            store::readEachRecord(connection, search.table(), search.fieldNames(),
                                  [&](std::int64_t rowid, const std::vector<std::string_view>& texts) {
                                      if (stop.stop_requested())
                                          return false;
                                      search.examine(rowid, texts, outcome.found);
                                      if (++unreported == kBatch) {
                                          recordsRead.fetch_add(unreported, std::memory_order_relaxed);
                                          unreported = 0;
                                      }
                                      return true;
                                  });
        recordsRead.fetch_add(unreported, std::memory_order_relaxed);
        outcome.complete = end == store::ReadEnd::Finished;
    } catch (const store::DatabaseError&) {
        // A file that cannot be read gives no results, as a failed step does everywhere.
    }
    search.putInOrder(outcome.found);
    return outcome;
}

SearchRun::SearchRun(store::FileLayout layout, std::vector<ModuleSearch> searches, Done done)
    : layout_(std::move(layout)), searches_(std::move(searches)), done_(std::move(done)),
      outcomes_(searches_.size()) {
    workers_.reserve(searches_.size());
    for (std::size_t i = 0; i < searches_.size(); ++i)
        workers_.emplace_back(
            [this, i](std::stop_token stop) { work(stop, i, layout_, searches_[i], done_); });
}

SearchRun::~SearchRun() {
    stop();
}

void SearchRun::work(std::stop_token stop, std::size_t index, const store::FileLayout& layout,
                     const ModuleSearch& search, const Done& done) {
    ModuleOutcome outcome = searchModule(layout, search, stop, recordsRead_);
    {
        std::lock_guard lock(mutex_);
        outcomes_[index] = std::move(outcome);
    }
    if (done)
        done();
}

bool SearchRun::isDone(std::size_t index) const {
    std::lock_guard lock(mutex_);
    return outcomes_[index].has_value();
}

ModuleOutcome SearchRun::take(std::size_t index) {
    std::lock_guard lock(mutex_);
    ModuleOutcome outcome = std::move(*outcomes_[index]);
    outcomes_[index]->found.clear();
    return outcome;
}

void SearchRun::stop() {
    for (std::jthread& worker : workers_)
        worker.request_stop();
    for (std::jthread& worker : workers_)
        if (worker.joinable())
            worker.join();
}

} // namespace search
