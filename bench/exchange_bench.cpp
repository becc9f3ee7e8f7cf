// Export and import of a whole module of 10,000 records, each format, through exchange::exportModule and
// exchange::importFile on a real database file, and the import of a file whose 100,000 entries are all
// already here. Import appends, so each import runs on a fresh copy of an
// empty organizer; copying it is left out of the time.
#include "BenchDatabase.h"
#include "exchange/Export.h"
#include "exchange/Import.h"
#include "store/Create.h"
#include "store/Database.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
constexpr long kRecords = 10000;

struct Case {
    store::Table table;
    formats::Format format;
};

const Case kCases[] = {
    {store::Table::Phone, formats::Format::VCard},       {store::Table::Phone, formats::Format::Csv},
    {store::Table::Planner, formats::Format::ICalendar}, {store::Table::Planner, formats::Format::Csv},
    {store::Table::Journal, formats::Format::ICalendar}, {store::Table::Journal, formats::Format::Csv}};

fs::path workFolder() {
    static const fs::path folder = [] {
        const fs::path made =
            fs::temp_directory_path() / ("kestrova-bench-exchange-" + std::to_string(getpid()));
        fs::create_directories(made);
        return made;
    }();
    return folder;
}

struct RemoveWorkFolder {
    // Made here, so the folder's name outlives this remover (statics end in the reverse order they began).
    RemoveWorkFolder() { workFolder(); }
    ~RemoveWorkFolder() {
        std::error_code ignored;
        fs::remove_all(workFolder(), ignored);
    }
} removeWorkFolder;

std::string label(const Case& c) {
    return std::string(c.table == store::Table::Phone     ? "contacts"
                       : c.table == store::Table::Planner ? "appointments"
                                                          : "diary") +
           " " + std::string(formats::formatName(c.format));
}

void Export(benchmark::State& state) {
    const Case& c = kCases[state.range(0)];
    state.SetLabel(label(c));
    auto connection = store::Connection::open(bench::databaseWithRecords(kRecords));
    const fs::path file = workFolder() / ("export-" + std::to_string(state.range(0)));
    for (auto _ : state) {
        const formats::ExportSummary summary = exchange::exportModule(*connection, c.table, c.format, file);
        if (!summary.succeeded() || summary.written != static_cast<std::size_t>(kRecords)) {
            state.SkipWithError(summary.problem.empty() ? "not every record was written"
                                                        : summary.problem.c_str());
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(file));
}

void Import(benchmark::State& state) {
    const Case& c = kCases[state.range(0)];
    state.SetLabel(label(c));
    // The file to import: the module exported once.
    const fs::path file = workFolder() / ("import-" + std::to_string(state.range(0)));
    {
        auto source = store::Connection::open(bench::databaseWithRecords(kRecords));
        const auto summary = exchange::exportModule(*source, c.table, c.format, file);
        if (!summary.succeeded()) {
            state.SkipWithError(summary.problem.c_str());
            return;
        }
    }
    const fs::path empty = workFolder() / "empty.mdb";
    if (!fs::exists(empty))
        store::createOrganizerDatabase(empty);
    const fs::path target = workFolder() / "target" / "Kestrova.mdb";
    fs::create_directories(target.parent_path());
    for (auto _ : state) {
        state.PauseTiming();
        fs::copy_file(empty, target, fs::copy_options::overwrite_existing);
        auto connection = store::Connection::open(target);
        state.ResumeTiming();
        const formats::ImportSummary summary = exchange::importFile(*connection, file);
        if (!summary.succeeded() || summary.totalAdded() != static_cast<std::size_t>(kRecords)) {
            state.SkipWithError(summary.problem.empty() ? "not every record was added"
                                                        : summary.problem.c_str());
            break;
        }
    }
}

// The same file imported again into the organizer it came from: every one of 100,000 entries is already
// here (by its UID, or for CSV by its every field), so the time is the comparison alone.
constexpr long kManyRecords = 100000;

void ImportAgain(benchmark::State& state) {
    const Case& c = kCases[state.range(0)];
    state.SetLabel(label(c) + ", 100,000 already here");
    const fs::path source = workFolder() / ("again-" + std::to_string(state.range(0)) + ".mdb");
    fs::copy_file(bench::databaseWithRecords(kManyRecords), source, fs::copy_options::overwrite_existing);
    const fs::path file = workFolder() / ("again-" + std::to_string(state.range(0)));
    {
        // The export gives the records their identities in the source.
        auto connection = store::Connection::open(source);
        const auto summary = exchange::exportModule(*connection, c.table, c.format, file);
        if (!summary.succeeded()) {
            state.SkipWithError(summary.problem.c_str());
            return;
        }
    }
    const fs::path target = workFolder() / "again" / "Kestrova.mdb";
    fs::create_directories(target.parent_path());
    for (auto _ : state) {
        state.PauseTiming();
        fs::copy_file(source, target, fs::copy_options::overwrite_existing);
        auto connection = store::Connection::open(target);
        state.ResumeTiming();
        const formats::ImportSummary summary = exchange::importFile(*connection, file);
        if (!summary.succeeded() || summary.totalAdded() != 0 ||
            summary.alreadyHere != static_cast<std::size_t>(kManyRecords)) {
            state.SkipWithError(summary.problem.empty() ? "not every entry was found here"
                                                        : summary.problem.c_str());
            break;
        }
    }
}

} // namespace

BENCHMARK(ImportAgain)
    ->DenseRange(0, 5)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(Export)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(Import)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
