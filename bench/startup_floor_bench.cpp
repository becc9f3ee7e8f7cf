// Start-up of a fresh process showing a minimal Qt Widgets window (floor_window), from the start of the
// process to its end after the first paint: the floor the organizer's own start-up is compared with.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

void FloorWindowProcess(benchmark::State& state) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    char* arguments[] = {const_cast<char*>(KESTROVA_FLOOR_WINDOW), nullptr};
    double childCpu = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        pid_t child = 0;
        if (posix_spawn(&child, KESTROVA_FLOOR_WINDOW, nullptr, nullptr, arguments, environ) != 0) {
            state.SkipWithError("floor_window did not start");
            break;
        }
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("floor_window failed");
            break;
        }
        childCpu += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                    static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    // The process's own CPU time (user and system), which the benchmark's CPU column does not see.
    state.counters["process_cpu_ms"] =
        benchmark::Counter(childCpu * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(FloorWindowProcess)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
