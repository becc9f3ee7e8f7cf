// Both search methods through the real main window over the heavy data, beside the one-pass plain query
// that makes the same comparison, in one run so the ratio is taken under the same load; one module of
// 10,000 records alone; and the longest time the window's thread goes without handling a timer of 10 ms
// while a search runs, and while one stopped as soon as it started ends.
//
// A search is timed from the click on Search until its workers have ended and the window has shown every
// result (the events it posted, painting included, handled): what the user waits for.
#include "BenchDatabase.h"
#include "BenchWindow.h"
#include "PlainStatement.h"
#include "QuietToolkit.h"
#include "mainwindow/StartUp.h"
#include "search/SearchFields.h"
#include "search/SearchTab.h"
#include "store/IntegrityCheck.h"
#include "store/ReadOnlyConnection.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFont>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <SQLiteCpp/Database.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <sqlite3.h>

namespace {

namespace fs = std::filesystem;
using ui::Module;

enum class Method { Specific, Containing };
enum class Phrase { Rare, Common };

const long kSizes[] = {1000, 10000, 100000};
// A million heavy records per module (a file of about 5.6 GB): the Phone/Address Book searched alone,
// where the common name gives 20,000 results, and how long the window's thread goes unanswered.
constexpr long kMillion = 1000000;
constexpr Module kModules[] = {Module::Phone, Module::Calendar, Module::Journal};

// The planted names, typed in lower case for the containing search, which ignores letter case.
std::string phraseText(Method method, Phrase phrase) {
    std::string text = phrase == Phrase::Rare ? bench::kRareName : bench::kCommonName;
    if (method == Method::Containing)
        for (char& c : text)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    return text;
}

template <typename Widget> Widget* control(mainwindow::KestrovaMain& window, const char* name) {
    return window.findChild<Widget*>(QLatin1String(name));
}

// The Search tab's inputs as a user sets them.
void prepareSearch(mainwindow::KestrovaMain& window, Method method, std::initializer_list<Module> ticked,
                   const std::string& phrase) {
    const char* boxes[] = {"Check1", "Check2", "Check3"};
    for (Module module : kModules)
        control<QAbstractButton>(window, boxes[static_cast<int>(module)])
            ->setChecked(std::find(ticked.begin(), ticked.end(), module) != ticked.end());
    control<QAbstractButton>(window, method == Method::Specific ? "Option2" : "Option1")->setChecked(true);
    control<QLineEdit>(window, "textsearch")->setText(QString::fromStdString(phrase));
    bench::settle();
}

// The main window over a generated heavy file, in that file's folder, on the Search tab, once its
// start-up work (the whole-file check and the positions read by the record sources' workers) is done.
class OpenOrganizer {
public:
    explicit OpenOrganizer(long records) : file_(bench::databaseWithRecords(records, bench::Texts::Heavy)) {
        previous_ = fs::current_path();
        fs::current_path(file_.parent_path());
        window_ = mainwindow::startOrganizer(fs::current_path());
        window_->showMaximized();
        bench::settle();
        if (const auto& check = window_->state().connection()->pendingCheck())
            check->run();
        for (Module module : kModules)
            while (!window_->state().source(module).positionsKnown())
                bench::handleEventsFor(10);
        window_->state().setCurrentTab(ui::kSearchTab);
        bench::settle();
    }
    ~OpenOrganizer() {
        window_.reset();
        fs::current_path(previous_);
    }

    const fs::path& file() const { return file_; }
    mainwindow::KestrovaMain& window() { return *window_; }

    // The Search tab's inputs as a user sets them.
    void prepare(Method method, std::initializer_list<Module> ticked, const std::string& phrase) {
        prepareSearch(*window_, method, ticked, phrase);
    }

    // Clicks Search and handles events until every result is shown; the seconds it took.
    double search() {
        const auto start = std::chrono::steady_clock::now();
        control<QAbstractButton>("Command1")->click();
        while (window_->searchTab().isSearching())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        bench::settle();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    int results() { return control<QListWidget>("List1")->count(); }

    template <typename Widget> Widget* control(const char* name) { return ::control<Widget>(*window_, name); }

private:
    fs::path file_;
    fs::path previous_;
    std::unique_ptr<mainwindow::KestrovaMain> window_;
};

// One open window per size, shared by every benchmark of the run; the window of one size is closed
// before the next opens.
std::pair<long, std::unique_ptr<OpenOrganizer>> openOrganizer{0, nullptr};

OpenOrganizer& organizerOf(long records) {
    if (openOrganizer.first != records) {
        openOrganizer.second.reset();
        openOrganizer = {records, std::make_unique<OpenOrganizer>(records)};
    }
    return *openOrganizer.second;
}

void closeOrganizer() {
    openOrganizer.second.reset();
}

// ---- Through the window ----------------------------------------------------------------------------

void WindowSearch(benchmark::State& state, long records, Method method, Phrase phrase,
                  std::initializer_list<Module> ticked) {
    OpenOrganizer& organizer = organizerOf(records);
    organizer.prepare(method, ticked, phraseText(method, phrase));
    organizer.search(); // the file's pages in the cache for every run alike
    for (auto _ : state)
        state.SetIterationTime(organizer.search());
    state.counters["results"] = organizer.results();
    if (organizer.results() == 0)
        state.SkipWithError("the search found nothing");
}

// The longest time between two ticks of a 10 ms timer on the window's thread while a search runs.
void PaintingGap(benchmark::State& state, long records, Method method, std::initializer_list<Module> ticked) {
    OpenOrganizer& organizer = organizerOf(records);
    organizer.prepare(method, ticked, phraseText(method, Phrase::Common));
    organizer.search();
    double longest = 0;
    for (auto _ : state)
        longest =
            std::max(longest, bench::longestTickGapMs([&] { state.SetIterationTime(organizer.search()); }));
    state.counters["longest_gap_ms"] = longest;
    state.counters["results"] = organizer.results();
}

// A search stopped as soon as it has started, in a window just opened over the file, so the
// record sources' workers are still reading the positions its results need: the longest gap between two
// ticks from the click on Search until the search has ended, and that time.
void StoppedAtOnceGap(benchmark::State& state, long records) {
    closeOrganizer();
    const fs::path folder = bench::databaseWithRecords(records, bench::Texts::Heavy).parent_path();
    double longest = 0;
    for (auto _ : state) {
        auto window = mainwindow::startOrganizer(folder);
        window->showMaximized();
        bench::settle();
        window->state().setCurrentTab(ui::kSearchTab);
        prepareSearch(*window, Method::Containing, {Module::Phone, Module::Calendar, Module::Journal},
                      phraseText(Method::Containing, Phrase::Common));
        const auto searchAndStop = [&] {
            const auto start = std::chrono::steady_clock::now();
            control<QAbstractButton>(*window, "Command1")->click();
            window->searchTab().stopSearch(); // what Esc and Stop run
            while (window->searchTab().isSearching())
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            state.SetIterationTime(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        };
        longest = std::max(longest, bench::longestTickGapMs(searchAndStop));
    }
    state.counters["longest_gap_ms"] = longest;
}

// ---- The floor: one statement per table in plain SQLite -------------------------------------------

std::vector<std::string> fieldNames(store::Table table, Method method) {
    std::vector<std::string> names;
    for (const auto& field :
         method == Method::Containing ? search::keyedOrder(table) : search::scanOrder(table))
        names.push_back(field.name());
    return names;
}

// Every searched field compared inside SQLite, the matching records returned with their fields:
// LIKE '%phrase%' (letter case ignored for ASCII) or trim(field, ' ') = phrase.
std::string onePassQuery(const store::FileLayout& layout, store::Table table, Method method) {
    std::string columns, condition;
    for (const std::string& name : fieldNames(table, method)) {
        const std::string column =
            store::quoteIdentifier(layout.columns[static_cast<int>(table)][layout.fieldIndex(table, name)]);
        columns += ", " + column;
        condition += (condition.empty() ? "" : " OR ") +
                     (method == Method::Containing ? column + " LIKE ?1" : "trim(" + column + ", ' ') = ?1");
    }
    return "SELECT rowid" + columns + " FROM " +
           store::quoteIdentifier(layout.tables[static_cast<int>(table)]) + " WHERE " + condition +
           " ORDER BY rowid";
}

void PlainQuery(benchmark::State& state, long records, Method method, Phrase phrase,
                std::initializer_list<Module> ticked) {
    // The same file, read through a connection of its own, beside the open window.
    OpenOrganizer& organizer = organizerOf(records);
    const auto layout = store::FileLayout::of(*organizer.window().state().connection());
    SQLite::Database db(organizer.file().string(), SQLite::OPEN_READONLY);
    std::vector<std::string> queries;
    for (Module module : ticked)
        queries.push_back(onePassQuery(layout, ui::moduleInfo(module).table, method));
    // The names hold no LIKE wildcard.
    const std::string text = phraseText(method, phrase);
    const std::string parameter = method == Method::Containing ? "%" + text + "%" : text;
    long rows = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        rows = 0;
        for (const std::string& sql : queries)
            rows += bench::runToEnd(db.getHandle(), sql, parameter);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["records"] = static_cast<double>(rows);
}

// ---- Registration ------------------------------------------------------------------------------------

const char* methodName(Method method) {
    return method == Method::Specific ? "Specific" : "Containing";
}
const char* phraseName(Phrase phrase) {
    return phrase == Phrase::Rare ? "rare" : "common";
}
const char* moduleName(Module module) {
    const char* names[] = {"Phone", "Calendar", "Journal"};
    return names[static_cast<int>(module)];
}

void add(const std::string& name, std::function<void(benchmark::State&)> run) {
    benchmark::RegisterBenchmark(name.c_str(), [run](benchmark::State& state) { run(state); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime();
}

void registerAll() {
    const std::initializer_list<Module> all = {Module::Phone, Module::Calendar, Module::Journal};
    // Grouped by size, each window search beside its floor, so both are taken under the same load.
    for (long records : kSizes) {
        const std::string size = std::to_string(records);
        for (Method method : {Method::Specific, Method::Containing})
            for (Phrase phrase : {Phrase::Rare, Phrase::Common}) {
                const std::string tail =
                    std::string(methodName(method)) + "/" + phraseName(phrase) + "/" + size;
                add("WindowSearch/all/" + tail,
                    [=](auto& s) { WindowSearch(s, records, method, phrase, all); });
                add("PlainQuery/all/" + tail, [=](auto& s) { PlainQuery(s, records, method, phrase, all); });
            }
        if (records == 10000)
            for (Module module : kModules)
                for (Method method : {Method::Specific, Method::Containing}) {
                    const std::string tail =
                        std::string(moduleName(module)) + "/" + methodName(method) + "/common/" + size;
                    add("WindowSearch/one/" + tail,
                        [=](auto& s) { WindowSearch(s, records, method, Phrase::Common, {module}); });
                    add("PlainQuery/one/" + tail,
                        [=](auto& s) { PlainQuery(s, records, method, Phrase::Common, {module}); });
                }
        for (Method method : {Method::Specific, Method::Containing})
            add(std::string("PaintingGap/") + methodName(method) + "/common/" + size,
                [=](auto& s) { PaintingGap(s, records, method, all); });
        add("StoppedAtOnceGap/" + size, [=](auto& s) { StoppedAtOnceGap(s, records); });
    }
    const std::string million = std::to_string(kMillion);
    for (Method method : {Method::Specific, Method::Containing}) {
        const std::string tail = std::string("Phone/") + methodName(method) + "/common/" + million;
        add("WindowSearch/one/" + tail,
            [=](auto& s) { WindowSearch(s, kMillion, method, Phrase::Common, {Module::Phone}); });
        add("PlainQuery/one/" + tail,
            [=](auto& s) { PlainQuery(s, kMillion, method, Phrase::Common, {Module::Phone}); });
        add("PaintingGap/one/" + tail, [=](auto& s) { PaintingGap(s, kMillion, method, {Module::Phone}); });
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::dropPlatformNotices();
    QApplication app(argc, argv);
    mainwindow::useOrganizerLook(); // as the organizer's own main() does
    ui::installToolkit(std::make_unique<QuietToolkit>());

    registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    closeOrganizer();
    benchmark::Shutdown();
    return 0;
}
