// The record source over the heavy data at 1,000 to 100,000 records per module: opening, every move,
// AbsolutePosition, Cancel (Refresh) and Remove, beside the plain SQLite statements that read the same
// rows, and the ways a position could be found (bench/README.md tells which one the source uses and why).
// Also the store's part of start-up: opening the file with the whole-file check before use or deferred.
#include "BenchDatabase.h"
#include "store/IntegrityCheck.h"
#include "store/RecordSource.h"
#include "store/Settings.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using store::Table;

const std::vector<int64_t> kSizes = {1000, 10000, 100000};
// The heavy file of a million records per module (5.6 GB) for what start-up and a move cost there.
const std::vector<int64_t> kMillion = {1000000};

fs::path heavy(long records) {
    return bench::databaseWithRecords(records, bench::Texts::Heavy);
}

// The module a run works on: 0 Phone/Address Book, 1 Calendar/Scheduler, 2 Journal/Diary (3 KB entries).
Table moduleOf(const benchmark::State& state, int argument) {
    return store::kModuleTables[state.range(argument)];
}

void sizesAndModules(benchmark::internal::Benchmark* run) {
    run->ArgsProduct({kSizes, {0, 2}})->ArgNames({"records", "module"});
}

// A copy of the heavy file for benchmarks that write, removed afterwards.
struct WritableCopy {
    fs::path folder;
    fs::path file;
    explicit WritableCopy(long records)
        : folder(fs::temp_directory_path() /
                 ("kestrova-bench-copy-" + std::to_string(getpid()) + "-" + std::to_string(records))) {
        fs::create_directories(folder);
        file = folder / "Kestrova.mdb";
        fs::copy_file(heavy(records), file, fs::copy_options::overwrite_existing);
        // On disk before any timing: otherwise the first synced write pays for flushing the whole copy.
        const int descriptor = ::open(file.c_str(), O_RDONLY);
        ::fsync(descriptor);
        ::close(descriptor);
    }
    ~WritableCopy() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

// ---- Start-up, store side ----

// What start-up does before the first paint, as the file was opened before: the whole-file check, then
// each module's source read its rowids and stood on its last, then its first record; the settings.
void StartUpCheckedBeforeUse(benchmark::State& state) {
    const fs::path file = heavy(state.range(0));
    for (auto _ : state) {
        auto connection = store::Connection::open(file);
        std::vector<std::unique_ptr<store::RecordSource>> sources;
        for (Table table : store::kModuleTables) {
            sources.push_back(std::make_unique<store::RecordSource>(connection, table));
            sources.back()->moveLast();
            sources.back()->moveFirst();
            // The old source held every rowid before its first move; the count stands for that read.
            benchmark::DoNotOptimize(sources.back()->recordCount());
        }
        benchmark::DoNotOptimize(store::readSettings(*connection));
    }
}
BENCHMARK(StartUpCheckedBeforeUse)
    ->ArgsProduct({kSizes})
    ->ArgNames({"records"})
    ->Unit(benchmark::kMillisecond);

// The same with the whole-file check deferred and the positions left to the workers; nothing here reads
// the whole file. The destructors stop the workers.
void StartUpDeferred(benchmark::State& state) {
    const fs::path file = heavy(state.range(0));
    for (auto _ : state) {
        auto connection = store::Connection::open(file, store::WholeFileCheck::Deferred);
        std::vector<std::unique_ptr<store::RecordSource>> sources;
        for (Table table : store::kModuleTables) {
            sources.push_back(std::make_unique<store::RecordSource>(connection, table));
            sources.back()->moveLast();
            sources.back()->moveFirst();
            benchmark::DoNotOptimize(sources.back()->field("Date"));
        }
        benchmark::DoNotOptimize(store::readSettings(*connection));
        state.PauseTiming();
        sources.clear();
        connection.reset();
        state.ResumeTiming();
    }
    state.counters["file_MB"] = static_cast<double>(fs::file_size(file)) / 1e6;
}
BENCHMARK(StartUpDeferred)->ArgsProduct({kSizes})->ArgNames({"records"})->Unit(benchmark::kMillisecond);
BENCHMARK(StartUpDeferred)->ArgsProduct({kMillion})->ArgNames({"records"})->Unit(benchmark::kMillisecond);

// A file remembered as checked: opening finds it in the list and lets writes through at once.
void StartUpRemembered(benchmark::State& state) {
    const fs::path file = heavy(state.range(0));
    const fs::path list = fs::temp_directory_path() / ("kestrova-bench-checked-" + std::to_string(getpid()));
    auto remembered = std::make_shared<store::CheckedFiles>(list);
    store::Connection::open(file, store::WholeFileCheck::Deferred, remembered)->pendingCheck()->run();
    for (auto _ : state) {
        auto connection = store::Connection::open(file, store::WholeFileCheck::Deferred, remembered);
        if (!connection->pendingCheck()->passedFromMemory())
            state.SkipWithError("the remembered check was not used");
        benchmark::DoNotOptimize(connection->admitWrite());
    }
    fs::remove(list);
}
BENCHMARK(StartUpRemembered)->ArgsProduct({kSizes})->ArgNames({"records"})->Unit(benchmark::kMillisecond);

// The deferred whole-file check itself, as a worker runs it.
void WholeFileCheck(benchmark::State& state) {
    const fs::path file = heavy(state.range(0));
    for (auto _ : state) {
        store::IntegrityCheck check(file, nullptr, std::nullopt);
        if (check.run() != store::IntegrityCheck::State::Passed)
            state.SkipWithError("the check did not pass");
    }
}
BENCHMARK(WholeFileCheck)->ArgsProduct({kSizes})->ArgNames({"records"})->Unit(benchmark::kMillisecond);

// ---- Opening a module and its positions ----

// Open a module and stand on its last, then its first record, as start-up does.
void OpenAndPosition(benchmark::State& state) {
    auto connection = store::Connection::open(heavy(state.range(0)));
    const Table table = moduleOf(state, 1);
    for (auto _ : state) {
        auto data = std::make_unique<store::RecordSource>(connection, table);
        data->moveLast();
        data->moveFirst();
        benchmark::DoNotOptimize(data->field("Date"));
        // The destructor stops the worker; that is not part of opening.
        state.PauseTiming();
        data.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(OpenAndPosition)->Apply(sizesAndModules)->Unit(benchmark::kMicrosecond);

// From opening until the worker has read the positions (recordCount() waits for it).
void PositionsRead(benchmark::State& state) {
    auto connection = store::Connection::open(heavy(state.range(0)));
    const Table table = moduleOf(state, 1);
    for (auto _ : state) {
        store::RecordSource data(connection, table);
        benchmark::DoNotOptimize(data.recordCount());
    }
}
BENCHMARK(PositionsRead)->Apply(sizesAndModules)->Unit(benchmark::kMillisecond);
BENCHMARK(PositionsRead)
    ->ArgsProduct({kMillion, {0, 2}})
    ->ArgNames({"records", "module"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// ---- Moves, with the positions read ----

enum Move { First, Previous, Next, Last, SetPosition, ReadPosition };

// Each move from the middle of the table; the source stands there again before each (not timed).
void MoveFromTheMiddle(benchmark::State& state) {
    auto connection = store::Connection::open(heavy(state.range(0)));
    store::RecordSource data(connection, moduleOf(state, 2));
    const long middle = data.recordCount() / 2;
    const auto move = static_cast<Move>(state.range(1));
    long answer = 0;
    for (auto _ : state) {
        state.PauseTiming();
        data.setAbsolutePosition(middle);
        state.ResumeTiming();
        switch (move) {
        case First:
            data.moveFirst();
            break;
        case Previous:
            data.movePrevious();
            break;
        case Next:
            data.moveNext();
            break;
        case Last:
            data.moveLast();
            break;
        case SetPosition:
            data.setAbsolutePosition(middle / 2 + 1);
            break;
        case ReadPosition:
            answer = data.absolutePosition();
            break;
        }
        benchmark::DoNotOptimize(data.field("Date"));
    }
    benchmark::DoNotOptimize(answer);
}
BENCHMARK(MoveFromTheMiddle)
    ->ArgsProduct({kSizes, {First, Previous, Next, Last, SetPosition, ReadPosition}, {0, 2}})
    ->ArgNames({"records", "move", "module"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(MoveFromTheMiddle)
    ->ArgsProduct({kMillion, {First, Previous, Next, Last, SetPosition, ReadPosition}, {0, 2}})
    ->ArgNames({"records", "move", "module"})
    ->Unit(benchmark::kMicrosecond);

// Cancel: an edit dropped by Refresh, from the middle of the table.
void Cancel(benchmark::State& state) {
    auto connection = store::Connection::open(heavy(state.range(0)));
    store::RecordSource data(connection, moduleOf(state, 1));
    const long middle = data.recordCount() / 2;
    for (auto _ : state) {
        state.PauseTiming();
        data.setAbsolutePosition(middle);
        data.edit();
        data.setField("Custom", "typed, then cancelled");
        state.ResumeTiming();
        data.refresh();
    }
    if (data.field("Custom") == "typed, then cancelled")
        state.SkipWithError("the edit was not dropped");
}
BENCHMARK(Cancel)->Apply(sizesAndModules)->Unit(benchmark::kMicrosecond);

// Remove as the Remove command does it: delete the current record, then first, last, first.
void Remove(benchmark::State& state) {
    WritableCopy copy(state.range(0));
    auto connection = store::Connection::open(copy.file);
    store::RecordSource data(connection, moduleOf(state, 1));
    const long before = data.recordCount();
    long removed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        data.setAbsolutePosition(data.recordCount() / 2);
        state.ResumeTiming();
        data.deleteCurrent();
        data.moveFirst();
        data.moveLast();
        data.moveFirst();
        benchmark::DoNotOptimize(data.recordCount());
        ++removed;
    }
    if (data.recordCount() != before - removed)
        state.SkipWithError("a record was not removed");
}
BENCHMARK(Remove)->Apply(sizesAndModules)->Unit(benchmark::kMillisecond);

// Writing an edit through a move, as the navigator and Save do (one synced write).
void EditAndMove(benchmark::State& state) {
    WritableCopy copy(state.range(0));
    auto connection = store::Connection::open(copy.file);
    store::RecordSource data(connection, Table::Journal);
    long i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        data.setAbsolutePosition(data.recordCount() / 2);
        state.ResumeTiming();
        data.edit();
        data.setField("Custom", "Mood " + std::to_string(i++));
        data.moveNext();
    }
}
BENCHMARK(EditAndMove)->ArgsProduct({kSizes})->ArgNames({"records"})->Unit(benchmark::kMillisecond);

// The floor of Remove: one synced DELETE of one row by rowid, on a connection set up as the organizer's.
void PlainSyncedDelete(benchmark::State& state) {
    WritableCopy copy(state.range(0));
    SQLite::Database db(copy.file.string(), SQLite::OPEN_READWRITE);
    db.exec("PRAGMA journal_mode=DELETE");
    db.exec("PRAGMA synchronous=FULL");
    const std::string table = store::quoteIdentifier(store::tableName(moduleOf(state, 1)));
    int64_t rowid = db.execAndGet("SELECT max(rowid) FROM " + table).getInt64() / 2;
    SQLite::Statement remove(db, "DELETE FROM " + table + " WHERE rowid = ?1");
    for (auto _ : state) {
        remove.bind(1, rowid++);
        remove.exec();
        remove.reset();
    }
}
BENCHMARK(PlainSyncedDelete)->Apply(sizesAndModules)->Unit(benchmark::kMillisecond);

// ---- Plain SQLite: the floors and the ways to a position ----

enum Plain {
    OneRowByRowid, // the least a move or Cancel must read
    NextRowBySeek, // what a move reads: the next row through the b-tree
    MaxRowid,      // the bound a source takes when it opens
    AllRowids,     // the old opening and Cancel: every rowid in order
    CountAll,      // count(*): the record count on its own
    RowidAtOffset, // LIMIT 1 OFFSET n/2: the rowid at a position without a list
    CountBelow,    // count(*) WHERE rowid < middle: the position of a rowid without a list
};

void PlainStatement(benchmark::State& state) {
    SQLite::Database db(heavy(state.range(0)).string(), SQLite::OPEN_READONLY);
    const std::string table = store::quoteIdentifier(store::tableName(moduleOf(state, 2)));
    const int64_t middle = db.execAndGet("SELECT max(rowid) FROM " + table).getInt64() / 2;
    std::string sql;
    switch (static_cast<Plain>(state.range(1))) {
    case OneRowByRowid:
        sql = "SELECT * FROM " + table + " WHERE rowid = ?1";
        break;
    case NextRowBySeek:
        sql = "SELECT rowid, * FROM " + table + " WHERE rowid > ?1 ORDER BY rowid LIMIT 1";
        break;
    case MaxRowid:
        sql = "SELECT max(rowid) FROM " + table + " WHERE ?1 IS NOT NULL";
        break;
    case AllRowids:
        sql = "SELECT rowid FROM " + table + " WHERE ?1 IS NOT NULL ORDER BY rowid";
        break;
    case CountAll:
        sql = "SELECT count(*) FROM " + table + " WHERE ?1 IS NOT NULL";
        break;
    case RowidAtOffset:
        sql = "SELECT rowid FROM " + table + " ORDER BY rowid LIMIT 1 OFFSET ?1";
        break;
    case CountBelow:
        sql = "SELECT count(*) FROM " + table + " WHERE rowid < ?1";
        break;
    }
    SQLite::Statement statement(db, sql);
    for (auto _ : state) {
        statement.bind(1, middle);
        while (statement.executeStep())
            for (int i = 0; i < statement.getColumnCount(); ++i)
                benchmark::DoNotOptimize(statement.getColumn(i).getText());
        statement.reset();
    }
}
BENCHMARK(PlainStatement)
    ->ArgsProduct({kSizes,
                   {OneRowByRowid, NextRowBySeek, MaxRowid, AllRowids, CountAll, RowidAtOffset, CountBelow},
                   {0, 2}})
    ->ArgNames({"records", "statement", "module"})
    ->Unit(benchmark::kMicrosecond);

} // namespace
