// Opening and moving a record source over tables of 1,000 to 100,000 records, beside the plain SQLite
// statements that read the same rows.
#include "BenchDatabase.h"
#include "store/RecordSource.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <benchmark/benchmark.h>

namespace {

std::shared_ptr<store::Connection> connect(long records) {
    return store::Connection::open(bench::databaseWithRecords(records));
}

// Open a module and position it as start-up does: MoveLast, then MoveFirst.
void OpenAndPosition(benchmark::State& state) {
    auto connection = connect(state.range(0));
    for (auto _ : state) {
        store::RecordSource data(connection, store::Table::Phone);
        data.moveLast();
        data.moveFirst();
        benchmark::DoNotOptimize(data.recordCount());
    }
}
BENCHMARK(OpenAndPosition)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The plain statements that do the same work: every rowid in order, then the first and last rows.
void PlainOpenAndPosition(benchmark::State& state) {
    SQLite::Database db(bench::databaseWithRecords(state.range(0)).string(), SQLite::OPEN_READONLY);
    for (auto _ : state) {
        std::vector<int64_t> rowids;
        SQLite::Statement all(db, "SELECT rowid FROM Phone ORDER BY rowid");
        while (all.executeStep())
            rowids.push_back(all.getColumn(0).getInt64());
        for (int64_t rowid : {rowids.back(), rowids.front()}) {
            SQLite::Statement one(db, "SELECT * FROM Phone WHERE rowid=?");
            one.bind(1, static_cast<int64_t>(rowid));
            one.executeStep();
            benchmark::DoNotOptimize(one.getColumn(0).getString());
        }
    }
}
BENCHMARK(PlainOpenAndPosition)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A navigator step at the start, the middle and the end of the table.
void MoveNextAt(benchmark::State& state) {
    auto connection = connect(state.range(0));
    store::RecordSource data(connection, store::Table::Phone);
    const long count = data.recordCount();
    const long start = state.range(1) == 0 ? 0 : state.range(1) == 1 ? count / 2 : count - 2;
    for (auto _ : state) {
        data.setAbsolutePosition(start);
        data.moveNext();
        benchmark::DoNotOptimize(data.field("FName"));
    }
}
BENCHMARK(MoveNextAt)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1, 2}})
    ->ArgNames({"records", "place"})
    ->Unit(benchmark::kMicrosecond);

// Writing an edit through a move, as the navigator and Save do.
void EditAndMove(benchmark::State& state) {
    auto connection = connect(state.range(0));
    store::RecordSource data(connection, store::Table::Journal);
    long i = 0;
    for (auto _ : state) {
        data.setAbsolutePosition(data.recordCount() / 2);
        data.edit();
        data.setField("Custom", "Mood " + std::to_string(i++));
        data.moveNext();
    }
}
BENCHMARK(EditAndMove)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
