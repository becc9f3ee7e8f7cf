#include "search/SearchRun.h"

namespace search {

ModuleOutcome searchModule(const store::FileLayout& layout, const ModuleSearch& search, std::stop_token stop,
                           std::atomic<long>& recordsRead, const store::RowidRange& range) {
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
        const store::ReadEnd end = store::readEachRecord(
            connection, search.table(), search.fieldNames(),
            [&](std::int64_t rowid, const std::vector<std::string_view>& texts) {
                if (stop.stop_requested())
                    return false;
                search.examine(rowid, texts, outcome.found);
                if (++unreported == kBatch) {
                    recordsRead.fetch_add(unreported, std::memory_order_relaxed);
                    unreported = 0;
                }
                return true;
            },
            range);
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
    // Where each table is cut: asked once here, so the two halves meet exactly. A file that cannot be
    // read now leaves every table whole, and its worker meets the same failure.
    std::vector<std::optional<std::int64_t>> cuts(searches_.size());
    try {
        store::ReadOnlyConnection probe(layout_);
        for (std::size_t i = 0; i < searches_.size(); ++i)
            if (!searches_[i].matchesNothing())
                cuts[i] = store::middleRowid(probe, searches_[i].table());
    } catch (const store::DatabaseError&) {
    }
    for (std::size_t i = 0; i < searches_.size(); ++i) {
        if (cuts[i]) {
            parts_.push_back({i, {std::nullopt, cuts[i]}});
            parts_.push_back({i, {cuts[i], std::nullopt}});
        } else {
            parts_.push_back({i, {}});
        }
    }
    partOutcomes_.resize(parts_.size());
    workers_.reserve(parts_.size());
    for (std::size_t part = 0; part < parts_.size(); ++part)
        workers_.push_back(std::make_unique<store::BackgroundJob>(
            [this, part](std::stop_token stop) {
                finishPart(part, searchModule(layout_, searches_[parts_[part].search], stop, recordsRead_,
                                              parts_[part].range));
            },
            [this, part](const std::string& failure) {
                // A half that failed (no memory left) found nothing; the module still ends.
                if (!failure.empty())
                    finishPart(part, ModuleOutcome{});
            }));
}

SearchRun::~SearchRun() {
    stop();
}

void SearchRun::finishPart(std::size_t part, ModuleOutcome outcome) {
    const std::size_t index = parts_[part].search;
    const ModuleSearch& search = searches_[index];
    std::vector<ModuleOutcome> halves;
    {
        std::lock_guard lock(mutex_);
        partOutcomes_[part] = std::move(outcome);
        // The last half of a module to end puts the module's outcome together.
        for (std::size_t other = 0; other < parts_.size(); ++other)
            if (parts_[other].search == index && !partOutcomes_[other])
                return;
        for (std::size_t other = 0; other < parts_.size(); ++other)
            if (parts_[other].search == index)
                halves.push_back(std::move(*partOutcomes_[other]));
    }
    // A stopped half ends what the module shows: the results stay those of a beginning of its records,
    // with no gap where a stopped first half left off.
    ModuleOutcome whole;
    whole.complete = true;
    for (ModuleOutcome& half : halves) {
        whole.found.insert(whole.found.end(), std::make_move_iterator(half.found.begin()),
                           std::make_move_iterator(half.found.end()));
        if (!half.complete) {
            whole.complete = false;
            break;
        }
    }
    // Each half is in the method's order; together, the record order within a field still holds.
    search.putInOrder(whole.found);
    {
        std::lock_guard lock(mutex_);
        outcomes_[index] = std::move(whole);
    }
    if (done_)
        done_();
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
    for (const auto& worker : workers_)
        worker->stop();
    for (const auto& worker : workers_)
        worker->wait();
}

} // namespace search
