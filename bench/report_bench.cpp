// The reports of marked records as a user runs them to the screen: the preview window laying out the
// pages beside the window's thread, from its opening until its pages are shown, then Save as PDF of those
// pages until the file is written; for the full Phone/Address Book and Calendar/Scheduler reports and the
// phone list, over 1,000 to 100,000 marked records. Beside each time, the longest gap between two ticks of
// a 10 ms timer on the window's thread while the work runs (the counter GapMs).
#include "BenchDatabase.h"
#include "BenchWindow.h"
#include "printing/ReportEngine.h"
#include "printing/ReportPageView.h"
#include "printing/ReportPages.h"
#include "printing/ReportPreview.h"
#include "store/Database.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <SQLiteCpp/Database.h>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <map>

namespace {

namespace fs = std::filesystem;

struct Report {
    const char* file;
    const char* table;
};

const Report kPhoneBook{"kestph.rpt", "Phone"};
const Report kCalendar{"kestpl.rpt", "Planner"};
const Report kPhoneList{"phonelist.rpt", "Phone"};

// A copy of the generated file with every record marked for printing, and the shipped reports beside it.
fs::path markedFolder(long records) {
    static std::map<long, fs::path> made;
    if (auto found = made.find(records); found != made.end())
        return found->second;
    const fs::path source = bench::databaseWithRecords(records);
    const fs::path folder = source.parent_path() / "marked";
    fs::create_directories(folder);
    fs::copy_file(source, folder / "Kestrova.mdb", fs::copy_options::overwrite_existing);
    {
        SQLite::Database db((folder / "Kestrova.mdb").string(), SQLite::OPEN_READWRITE);
        db.exec("UPDATE Phone SET printflag = '1'; UPDATE Planner SET printflag = '1'");
    }
    for (const char* name : {"kestph.rpt", "kestpl.rpt", "phonelist.rpt"})
        fs::copy_file(fs::path(KESTROVA_DATA_DIR) / "reports" / name, folder / name,
                      fs::copy_options::overwrite_existing);
    made[records] = folder;
    return folder;
}

// Handles events until the preview's work has ended.
void waitForPreview(printing::ReportPreview& preview) {
    while (preview.busy())
        bench::handleEventsFor(5);
}

void runReport(benchmark::State& state, Report report, bool pdf) {
    const long records = state.range(0);
    const fs::path folder = markedFolder(records);
    const auto opened = store::openOrganizerDatabase(folder);
    const printing::ReportDatabase database{opened.connection.get(), folder / "Kestrova.mdb"};
    const QString reportFile = QString::fromStdString((folder / report.file).string());
    const QString pdfFile = QString::fromStdString((folder / "report.pdf").string());
    double seconds = 0;
    double longestGap = 0;
    int pages = 0;
    for (auto _ : state) {
        QString problem;
        QElapsedTimer timer;
        printing::ReportPreview* preview = nullptr;
        double gap = 0;
        if (!pdf) {
            // From the Print button: the records read, the preview opened and its pages laid out.
            gap = bench::longestTickGapMs([&] {
                timer.start();
                auto source = printing::prepareReportSource(database, reportFile, problem);
                preview = new printing::ReportPreview(std::move(*source), reportFile,
                                                      {printing::defaultReportPageLayout(), 1200});
                preview->show();
                waitForPreview(*preview);
                seconds = timer.nsecsElapsed() / 1e9;
            });
        } else {
            auto source = printing::prepareReportSource(database, reportFile, problem);
            preview = new printing::ReportPreview(std::move(*source), reportFile,
                                                  {printing::defaultReportPageLayout(), 1200});
            preview->show();
            waitForPreview(*preview);
            gap = bench::longestTickGapMs([&] {
                timer.start();
                preview->saveAsPdf(pdfFile);
                waitForPreview(*preview);
                seconds = timer.nsecsElapsed() / 1e9;
            });
        }
        if (!preview->wholeReport() || (pdf && !QFile::exists(pdfFile))) {
            state.SkipWithError("the report was not made");
            delete preview;
            break;
        }
        pages = preview->pages()->pageCount();
        state.SetIterationTime(seconds);
        longestGap = std::max(longestGap, gap);
        delete preview;
        QFile::remove(pdfFile);
    }
    state.counters["GapMs"] = longestGap;
    state.counters["Pages"] = pages;
}

void phoneBookPreview(benchmark::State& state) {
    runReport(state, kPhoneBook, false);
}
void phoneBookPdf(benchmark::State& state) {
    runReport(state, kPhoneBook, true);
}
void calendarPreview(benchmark::State& state) {
    runReport(state, kCalendar, false);
}
void calendarPdf(benchmark::State& state) {
    runReport(state, kCalendar, true);
}
void phoneListPreview(benchmark::State& state) {
    runReport(state, kPhoneList, false);
}
void phoneListPdf(benchmark::State& state) {
    runReport(state, kPhoneList, true);
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(1000)
        ->Arg(3000)
        ->Arg(10000)
        ->Arg(100000)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
}

BENCHMARK(phoneBookPreview)->Apply(sizes);
BENCHMARK(phoneBookPdf)->Apply(sizes);
BENCHMARK(calendarPreview)->Apply(sizes);
BENCHMARK(calendarPdf)->Apply(sizes);
BENCHMARK(phoneListPreview)->Apply(sizes);
BENCHMARK(phoneListPdf)->Apply(sizes);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::dropPlatformNotices();
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
