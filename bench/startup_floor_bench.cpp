// Start-up of a fresh process, from the start of the process to its end after the first paint: a minimal
// Qt Widgets window (floor_window) at its own size and filling the screen, and the organizer's own
// start-up (organizer_window) over the heavy files of 1,000, 10,000 and 100,000 records per module, in one
// run so that their ratios are clean.
#include "BenchDatabase.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

// Runs the program to its end once per iteration, timing each run and adding up its CPU time.
void timeProcess(benchmark::State& state, const char* program, std::vector<std::string> arguments) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::vector<char*> argv{const_cast<char*>(program)};
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    double childCpu = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        pid_t child = 0;
        if (posix_spawn(&child, program, nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("the program did not start");
            break;
        }
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program failed");
            break;
        }
        childCpu += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                    static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    // The process's own CPU time (user and system), which the benchmark's CPU column does not see.
    state.counters["process_cpu_ms"] =
        benchmark::Counter(childCpu * 1000, benchmark::Counter::kAvgIterations);
}

void FloorWindowProcess(benchmark::State& state) {
    timeProcess(state, KESTROVA_FLOOR_WINDOW, {});
}

// The same window filling the screen: the organizer's splash and main window both do, and the first
// paint of a window writes every pixel of its image.
void FloorWindowMaximizedProcess(benchmark::State& state) {
    timeProcess(state, KESTROVA_FLOOR_WINDOW, {"--maximized"});
}

// The file is one the organizer has not checked before (the checked-files list is kept in a folder of
// this run), so the whole-file check starts behind the window as on a first start.
void OrganizerProcess(benchmark::State& state) {
    const std::filesystem::path folder =
        bench::databaseWithRecords(state.range(0), bench::Texts::Heavy).parent_path();
    const std::filesystem::path cache = folder / "cache";
    std::filesystem::create_directories(cache);
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    timeProcess(state, KESTROVA_ORGANIZER_WINDOW, {folder.string()});
    std::filesystem::remove_all(cache);
}

BENCHMARK(FloorWindowProcess)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FloorWindowMaximizedProcess)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(OrganizerProcess)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
