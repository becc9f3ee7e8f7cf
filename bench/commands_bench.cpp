// The organizer's commands as a user gives them, through the main window's widgets and menu commands,
// over generated databases of 1,000 to 1,000,000 records per module, beside the plain SQLite statements
// that do the same work; and the memory the organizer holds with each database open.
//
// Every command is timed from the click (or menu command) until the events it posted, painting
// included, have been handled. Preparation between iterations is left out of the figure: read the
// "Time" column (manual time), not "CPU", which also counts the preparation.
#include "BenchDatabase.h"
#include "BenchWindow.h"
#include "QuietToolkit.h"
#include "exchange/ExchangeCommands.h"
#include "exchange/Export.h"
#include "mainwindow/StartUp.h"
#include "printing/PrintCommand.h"
#include "search/SearchTab.h"
#include "store/IntegrityCheck.h"
#include "ui/MainState.h"
#include "ui/Toolkit.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ui::Module;

const long kSizes[] = {1000, 10000, 100000, 1000000};
// Where a benchmark's own work grows with the file (a whole module exported and imported, a fresh
// process searching every module), the largest size is left out to keep the run within minutes.
constexpr long kLargestForWholeFileWork = 100000;
const char* const kFreshProcess = "--fresh-process";

QuietToolkit* quietToolkit = nullptr;

// Presses Search and handles events, as the window does, until the search on its workers has shown all
// its results.
void searchToTheEnd(mainwindow::KestrovaMain& window) {
    window.findChild<QAbstractButton*>(QStringLiteral("Command1"))->click();
    while (window.searchTab().isSearching())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

double secondsOf(const std::function<void()>& command) {
    const auto start = std::chrono::steady_clock::now();
    command();
    bench::settle();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A copy of a generated database in a fresh folder that is the current directory while this lives.
// Removal is set to go without a question, so Remove measures the removal.
class OrganizerFolder {
public:
    explicit OrganizerFolder(const fs::path& generated)
        : folder_(QDir::tempPath() + QStringLiteral("/kestrova-commands-XXXXXX")),
          previous_(fs::current_path()) {
        const fs::path directory = folder_.path().toStdString();
        file_ = directory / store::kDatabaseFileName;
        fs::copy_file(generated, file_);
        {
            SQLite::Database db(file_.string(), SQLite::OPEN_READWRITE);
            SQLite::Statement setting(db, "UPDATE Config SET DeleteConfirm=?");
            setting.bind(1, "no");
            setting.exec();
        }
        fs::current_path(directory);
    }
    explicit OrganizerFolder(long records) : OrganizerFolder(bench::databaseWithRecords(records)) {}
    ~OrganizerFolder() { fs::current_path(previous_); }
    OrganizerFolder(const OrganizerFolder&) = delete;
    OrganizerFolder& operator=(const OrganizerFolder&) = delete;

    const fs::path& file() const { return file_; }

private:
    QTemporaryDir folder_;
    fs::path previous_;
    fs::path file_;
};

// Opens the main window as the program does: built, made to fill the screen, shown.
std::unique_ptr<mainwindow::KestrovaMain> startOrganizer() {
    auto window = mainwindow::startOrganizer(std::filesystem::current_path());
    if (const QScreen* screen = window->screen())
        window->setGeometry(screen->availableGeometry());
    window->showMaximized();
    bench::settle();
    return window;
}

// The organizer open over its own copy of a generated database.
class OpenOrganizer {
public:
    // Once the deferred whole-file check has ended: the first write after opening waits for it (with the
    // window painting), which the commands' figures leave out.
    explicit OpenOrganizer(long records) : folder_(records), window_(startOrganizer()) {
        if (const auto& check = state().connection()->pendingCheck())
            check->run();
        bench::settle();
    }

    mainwindow::KestrovaMain& window() { return *window_; }
    ui::MainState& state() { return window_->state(); }
    store::RecordSource& source(Module module) { return state().source(module); }
    const fs::path& file() const { return folder_.file(); }

    template <typename Widget = QWidget> Widget* control(const QString& name) {
        return window_->findChild<Widget*>(name);
    }
    void trigger(const char* actionName) {
        window_->findChild<QAction*>(QLatin1String(actionName))->trigger();
    }
    void click(const QString& buttonName) { control<QAbstractButton>(buttonName)->click(); }
    void showModule(Module module) {
        state().setCurrentTab(ui::tabOf(module));
        bench::settle();
    }

private:
    OrganizerFolder folder_;
    std::unique_ptr<mainwindow::KestrovaMain> window_;
};

// Commands that only read share one open organizer per size, so the run does not pay for a start-up
// for each of them; commands that write, and start-up itself, close it and open their own copy, so
// only one main window is open while they are timed.
long sharedSize = 0;
std::unique_ptr<OpenOrganizer> shared;

OpenOrganizer& browsingOrganizer(long records) {
    if (sharedSize != records) {
        shared.reset();
        shared = std::make_unique<OpenOrganizer>(records);
        sharedSize = records;
    }
    return *shared;
}

void closeBrowsingOrganizer() {
    shared.reset();
    sharedSize = 0;
}

// The organizer alone over its own copy of the database.
std::unique_ptr<OpenOrganizer> ownOrganizer(long records) {
    closeBrowsingOrganizer();
    return std::make_unique<OpenOrganizer>(records);
}

// Run once per benchmark: an unexpected message box means the command did something else.
void reportMessages(benchmark::State& state) {
    if (!quietToolkit->prompts.isEmpty())
        state.SkipWithError(("message box: " + quietToolkit->prompts.first().toStdString()).c_str());
    quietToolkit->prompts.clear();
}

const char* moduleName(Module module) {
    static const char* names[] = {"Phone", "Calendar", "Journal"};
    return names[static_cast<int>(module)];
}

// The field each module's Edit puts the caret in, and its column.
struct EditedField {
    QString control;
    const char* column;
};
EditedField editedField(Module module) {
    static const EditedField fields[] = {
        {"Text1", "FName"}, {"TextCalendarDate", "Date"}, {"TextJournalDate", "Date"}};
    return fields[static_cast<int>(module)];
}

// A field of one record as the file holds it.
std::string storedField(const fs::path& file, store::Table table, const char* column, std::int64_t rowid) {
    SQLite::Database db(file.string(), SQLite::OPEN_READONLY);
    std::string sql = "SELECT ";
    sql.append(store::quoteIdentifier(column))
        .append(" FROM ")
        .append(store::quoteIdentifier(store::tableName(table)));
    sql.append(" WHERE rowid=?");
    SQLite::Statement query(db, sql);
    query.bind(1, static_cast<int64_t>(rowid));
    return query.executeStep() ? query.getColumn(0).getString() : std::string();
}

// ---- Start-up ------------------------------------------------------------------------------------

void StartUp(benchmark::State& state, long records) {
    closeBrowsingOrganizer();
    OrganizerFolder folder(records);
    for (auto _ : state) {
        std::unique_ptr<mainwindow::KestrovaMain> window;
        state.SetIterationTime(secondsOf([&] { window = startOrganizer(); }));
        window.reset();
    }
    reportMessages(state);
}

std::vector<std::int64_t> rowidsOf(SQLite::Database& db, store::Table table) {
    std::string sql = "SELECT rowid FROM ";
    sql.append(store::quoteIdentifier(store::tableName(table))).append(" ORDER BY rowid");
    SQLite::Statement query(db, sql);
    std::vector<std::int64_t> rowids;
    while (query.executeStep())
        rowids.push_back(query.getColumn(0).getInt64());
    return rowids;
}

std::string selectOneRowSql(store::Table table) {
    std::string sql = "SELECT * FROM ";
    return sql.append(store::quoteIdentifier(store::tableName(table))).append(" WHERE rowid=?");
}

void readRow(SQLite::Database& db, store::Table table, std::int64_t rowid) {
    SQLite::Statement query(db, selectOneRowSql(table));
    query.bind(1, static_cast<int64_t>(rowid));
    if (query.executeStep())
        for (int i = 0; i < query.getColumnCount(); ++i)
            benchmark::DoNotOptimize(query.getColumn(i).getString());
}

// What start-up reads, in plain statements: every module's rowids, its last and first rows, the settings.
void PlainStartUpReads(benchmark::State& state, long records) {
    OrganizerFolder folder(records);
    for (auto _ : state) {
        state.SetIterationTime(secondsOf([&] {
            SQLite::Database db(folder.file().string(), SQLite::OPEN_READWRITE);
            for (store::Table table : store::kModuleTables) {
                const auto rowids = rowidsOf(db, table);
                readRow(db, table, rowids.back());
                readRow(db, table, rowids.front());
            }
            SQLite::Statement settings(db, "SELECT * FROM Config");
            benchmark::DoNotOptimize(settings.executeStep());
        }));
    }
}

// The check start-up makes before it trusts a file, on its own.
void PlainQuickCheck(benchmark::State& state, long records) {
    OrganizerFolder folder(records);
    for (auto _ : state) {
        state.SetIterationTime(secondsOf([&] {
            SQLite::Database db(folder.file().string(), SQLite::OPEN_READONLY);
            SQLite::Statement check(db, "PRAGMA quick_check(1)");
            check.executeStep();
            benchmark::DoNotOptimize(check.getColumn(0).getString());
        }));
    }
}

// ---- Tabs and the navigator ----------------------------------------------------------------------

void TabChange(benchmark::State& state, long records) {
    OpenOrganizer& organizer = browsingOrganizer(records);
    organizer.showModule(Module::Phone);
    int tab = 0;
    for (auto _ : state) {
        tab = (tab + 1) % 4;
        state.SetIterationTime(secondsOf([&] { organizer.state().setCurrentTab(tab); }));
    }
    organizer.showModule(Module::Phone);
    reportMessages(state);
}

// NearEnd: the record before the last, from which Next reaches the last.
enum class Place { Start, Middle, NearEnd, End };
const char* placeName(Place place) {
    switch (place) {
    case Place::Start:
        return "start";
    case Place::Middle:
        return "middle";
    case Place::NearEnd:
        return "near-end";
    case Place::End:
        break;
    }
    return "end";
}
long indexAt(Place place, long count) {
    switch (place) {
    case Place::Start:
        return 0;
    case Place::Middle:
        return count / 2;
    case Place::NearEnd:
        return std::max(0L, count - 2);
    case Place::End:
        break;
    }
    return count - 1;
}

// The navigator's buttons, with where each leaves the record source from a given index.
struct Move {
    const char* button;
    std::function<long(long index, long count)> target;
};
const Move kMoves[] = {
    {"First", [](long, long) { return 0L; }},
    {"Previous", [](long index, long) { return index > 0 ? index - 1 : 0; }},
    {"Next", [](long index, long count) { return index < count - 1 ? index + 1 : count - 1; }},
    {"Last", [](long, long count) { return count - 1; }},
};

void NavigatorMove(benchmark::State& state, long records, const Move& move, Place place) {
    OpenOrganizer& organizer = browsingOrganizer(records);
    organizer.showModule(Module::Phone);
    store::RecordSource& source = organizer.source(Module::Phone);
    const long from = indexAt(place, source.recordCount());
    const QString button = QStringLiteral("Data1") + QLatin1String(move.button);
    for (auto _ : state) {
        source.setAbsolutePosition(from);
        bench::settle();
        state.SetIterationTime(secondsOf([&] { organizer.click(button); }));
    }
    if (source.absolutePosition() != move.target(from, source.recordCount()))
        state.SkipWithError("the navigator did not reach the expected record");
    reportMessages(state);
}

// A move given by position, as Go to Selected Entry and the end of an import give it: the record at the
// place made current and shown.
void AbsolutePositionMove(benchmark::State& state, long records, Place place) {
    OpenOrganizer& organizer = browsingOrganizer(records);
    organizer.showModule(Module::Phone);
    store::RecordSource& source = organizer.source(Module::Phone);
    const long target = indexAt(place, source.recordCount());
    for (auto _ : state) {
        source.setAbsolutePosition(target == 0 ? 1 : 0);
        bench::settle();
        state.SetIterationTime(secondsOf([&] { source.setAbsolutePosition(target); }));
    }
    if (source.absolutePosition() != target)
        state.SkipWithError("the record at the position is not current");
    reportMessages(state);
}

// The navigator's Last and then Previous in a window just shown, while the record source's worker is
// still reading the positions of a big table: neither may wait for it. Each iteration opens the window
// anew (not timed); the counter tells how often the positions were still being read.
void NavigatorJustOpened(benchmark::State& state, long records, const Move& move) {
    closeBrowsingOrganizer();
    OrganizerFolder folder(records);
    const QString last = QStringLiteral("Data1Last");
    const QString button = QStringLiteral("Data1") + QLatin1String(move.button);
    long stillReading = 0;
    for (auto _ : state) {
        auto window = startOrganizer();
        store::RecordSource& source = window->state().source(Module::Phone);
        stillReading += source.positionsBeingRead() ? 1 : 0;
        if (button != last)
            window->findChild<QAbstractButton*>(last)->click();
        bench::settle();
        state.SetIterationTime(secondsOf([&] { window->findChild<QAbstractButton*>(button)->click(); }));
        const long count = source.recordCount();
        if (source.absolutePosition() != move.target(count - 1, count))
            state.SkipWithError("the navigator did not reach the expected record");
    }
    state.counters["positions_still_read"] =
        benchmark::Counter(static_cast<double>(stillReading), benchmark::Counter::kAvgIterations);
    reportMessages(state);
}

// One move in plain SQLite: the row at the place, every field read.
void PlainSelectOneRow(benchmark::State& state, long records, Place place) {
    OrganizerFolder folder(records);
    SQLite::Database db(folder.file().string(), SQLite::OPEN_READONLY);
    const auto rowids = rowidsOf(db, store::Table::Phone);
    const std::int64_t rowid = rowids[static_cast<size_t>(indexAt(place, static_cast<long>(rowids.size())))];
    for (auto _ : state)
        state.SetIterationTime(secondsOf([&] { readRow(db, store::Table::Phone, rowid); }));
}

// ---- Entry commands ------------------------------------------------------------------------------

// Edit, a change typed into the module's first field, then the timed Save. Edit's own time is a counter.
void Save(benchmark::State& state, long records, Module module) {
    auto own = ownOrganizer(records);
    OpenOrganizer& organizer = *own;
    organizer.showModule(module);
    store::RecordSource& source = organizer.source(module);
    source.setAbsolutePosition(source.recordCount() / 2);
    const EditedField field = editedField(module);
    auto* edit = organizer.control<QLineEdit>(field.control);
    double editSeconds = 0;
    QString typed;
    int round = 0;
    for (auto _ : state) {
        editSeconds += secondsOf([&] { organizer.trigger("edit1"); });
        typed = QStringLiteral("Changed %1").arg(++round);
        edit->setText(typed);
        bench::settle();
        state.SetIterationTime(secondsOf([&] { organizer.trigger("editsave"); }));
    }
    state.counters["edit_ms"] = benchmark::Counter(editSeconds * 1000, benchmark::Counter::kAvgIterations);
    const auto rowid = source.currentRowid();
    if (!rowid || storedField(organizer.file(), ui::moduleInfo(module).table, field.column, *rowid) !=
                      typed.toStdString())
        state.SkipWithError("the saved text is not in the file");
    reportMessages(state);
}

// Edit and a change typed, then the timed Cancel.
void Cancel(benchmark::State& state, long records, Module module) {
    OpenOrganizer& organizer = browsingOrganizer(records);
    organizer.showModule(module);
    store::RecordSource& source = organizer.source(module);
    const EditedField field = editedField(module);
    auto* edit = organizer.control<QLineEdit>(field.control);
    for (auto _ : state) {
        source.setAbsolutePosition(source.recordCount() / 2);
        organizer.trigger("edit1");
        edit->setText(QStringLiteral("Typed, then cancelled"));
        bench::settle();
        state.SetIterationTime(secondsOf([&] { organizer.trigger("cancel"); }));
    }
    // The record that was being edited, read back from the file, holds nothing of the change.
    source.setAbsolutePosition(source.recordCount() / 2);
    if (source.isDirty() || source.field(field.column) == "Typed, then cancelled")
        state.SkipWithError("Cancel left the change");
    organizer.showModule(Module::Phone);
    reportMessages(state);
}

// A timed entry command (Entry, Edit or Entry, New) on the record in the middle, then Cancel between
// iterations, so nothing is written or added; begun tells whether the command took effect.
void EntryCommandThenCancel(benchmark::State& state, long records, Module module, const char* action,
                            const std::function<bool(OpenOrganizer&)>& begun) {
    OpenOrganizer& organizer = browsingOrganizer(records);
    organizer.showModule(module);
    store::RecordSource& source = organizer.source(module);
    const long before = source.recordCount();
    for (auto _ : state) {
        source.setAbsolutePosition(source.recordCount() / 2);
        bench::settle();
        state.SetIterationTime(secondsOf([&] { organizer.trigger(action); }));
        if (!begun(organizer)) {
            state.SkipWithError("the command did not take effect");
            break;
        }
        organizer.trigger("cancel");
        bench::settle();
    }
    if (source.recordCount() != before)
        state.SkipWithError("a cancelled command changed the record count");
    organizer.showModule(Module::Phone);
    reportMessages(state);
}

void Edit(benchmark::State& state, long records, Module module) {
    EntryCommandThenCancel(state, records, module, "edit1", [](OpenOrganizer& organizer) {
        return organizer.state().editState().mode == ui::EditMode::Editing;
    });
}

void New(benchmark::State& state, long records, Module module) {
    EntryCommandThenCancel(state, records, module, "new", [module](OpenOrganizer& organizer) {
        return organizer.source(module).mode() == store::RecordSource::Mode::Adding;
    });
}

// Remove of the record in the middle, the setting asking no question.
void Remove(benchmark::State& state, long records, Module module) {
    auto own = ownOrganizer(records);
    OpenOrganizer& organizer = *own;
    organizer.showModule(module);
    store::RecordSource& source = organizer.source(module);
    const long before = source.recordCount();
    long removed = 0;
    for (auto _ : state) {
        source.setAbsolutePosition(source.recordCount() / 2);
        bench::settle();
        state.SetIterationTime(secondsOf([&] { organizer.trigger("remove"); }));
        ++removed;
    }
    if (source.recordCount() != before - removed)
        state.SkipWithError("Remove did not remove one record each time");
    reportMessages(state);
}

// ---- File, Import... ----------------------------------------------------------------------------

// File, Import... of a vCard file holding as many contacts as the organizer holds records per module, from
// the menu command until the first new entry and the count are shown; each round on a fresh copy, since
// an import appends. The summary box is the one message expected.
void MenuImport(benchmark::State& state, long records) {
    const fs::path file = fs::temp_directory_path() / ("kestrova-bench-import-" + std::to_string(records) +
                                                       "-" + std::to_string(getpid()) + ".vcf");
    {
        auto source = store::Connection::open(bench::databaseWithRecords(records));
        const auto exported =
            exchange::exportModule(*source, store::Table::Phone, formats::Format::VCard, file);
        if (!exported.succeeded()) {
            state.SkipWithError(exported.problem.c_str());
            return;
        }
    }
    quietToolkit->fileToOpen = QString::fromStdString(file.string());
    double longestGap = 0;
    for (auto _ : state) {
        auto own = ownOrganizer(records);
        longestGap = std::max(longestGap, bench::longestTickGapMs([&] {
                                  state.SetIterationTime(secondsOf([&] {
                                      own->trigger("import");
                                      // The file is read on a worker; the entries are added when its
                                      // result arrives.
                                      while (own->window().exchangeCommands().isImporting())
                                          QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                                  }));
                              }));
        const bool summaryShown =
            quietToolkit->prompts.size() == 1 && quietToolkit->prompts.first().startsWith("Imported");
        if (!summaryShown || own->source(Module::Phone).recordCount() != 2 * records) {
            state.SkipWithError("the import did not add every contact");
            break;
        }
        quietToolkit->prompts.clear();
    }
    // The longest time the window's thread went without handling a timer of 10 ms.
    state.counters["longest_gap_ms"] = longestGap;
    quietToolkit->fileToOpen.clear();
    std::error_code ignored;
    fs::remove(file, ignored);
    reportMessages(state);
}

// A plain connection set up as the organizer's: whole-file journal, every write synced.
std::unique_ptr<SQLite::Database> writingConnection(const fs::path& file) {
    auto db = std::make_unique<SQLite::Database>(file.string(), SQLite::OPEN_READWRITE);
    db->exec("PRAGMA journal_mode=DELETE");
    db->exec("PRAGMA synchronous=FULL");
    return db;
}

void PlainUpdateOneRow(benchmark::State& state, long records, Module module) {
    OrganizerFolder folder(records);
    auto db = writingConnection(folder.file());
    const store::Table table = ui::moduleInfo(module).table;
    const auto rowids = rowidsOf(*db, table);
    const std::int64_t rowid = rowids[rowids.size() / 2];
    std::string sql = "UPDATE ";
    sql.append(store::quoteIdentifier(store::tableName(table))).append(" SET ");
    sql.append(store::quoteIdentifier(editedField(module).column)).append("=? WHERE rowid=?");
    int round = 0;
    for (auto _ : state) {
        const std::string typed = "Changed " + std::to_string(++round);
        state.SetIterationTime(secondsOf([&] {
            SQLite::Statement update(*db, sql);
            update.bind(1, typed);
            update.bind(2, static_cast<int64_t>(rowid));
            update.exec();
        }));
    }
}

void PlainDeleteOneRow(benchmark::State& state, long records, Module module) {
    OrganizerFolder folder(records);
    auto db = writingConnection(folder.file());
    const store::Table table = ui::moduleInfo(module).table;
    auto rowids = rowidsOf(*db, table);
    std::string sql = "DELETE FROM ";
    sql.append(store::quoteIdentifier(store::tableName(table))).append(" WHERE rowid=?");
    for (auto _ : state) {
        const auto middle = rowids.begin() + static_cast<long>(rowids.size() / 2);
        const std::int64_t rowid = *middle;
        rowids.erase(middle);
        state.SetIterationTime(secondsOf([&] {
            SQLite::Statement remove(*db, sql);
            remove.bind(1, static_cast<int64_t>(rowid));
            remove.exec();
        }));
    }
}

// ---- Search --------------------------------------------------------------------------------------

enum class Method { Specific, Containing };

// Sets the Search tab's inputs as a user would: the ticked modules, the method and the phrase.
void prepareSearch(OpenOrganizer& organizer, Method method, bool allModules) {
    organizer.state().setCurrentTab(ui::kSearchTab);
    const char* boxes[] = {"Check1", "Check2", "Check3"};
    for (int i = 0; i < 3; ++i)
        organizer.control<QAbstractButton>(QLatin1String(boxes[i]))->setChecked(allModules || i == 0);
    organizer
        .control<QAbstractButton>(method == Method::Specific ? QStringLiteral("Option2")
                                                             : QStringLiteral("Option1"))
        ->setChecked(true);
    // A city about one record in eight holds, as the search engine's own benchmark uses; typed in lower
    // case for the containing search, which ignores letter case.
    organizer.control<QLineEdit>(QStringLiteral("textsearch"))
        ->setText(method == Method::Specific ? QStringLiteral("Salem") : QStringLiteral("salem"));
    bench::settle();
}

void Search(benchmark::State& state, long records, Method method, bool allModules) {
    OpenOrganizer& organizer = browsingOrganizer(records);
    prepareSearch(organizer, method, allModules);
    auto* found = organizer.control<QListWidget>(QStringLiteral("List1"));
    double longestGap = 0;
    for (auto _ : state)
        longestGap =
            std::max(longestGap, bench::longestTickGapMs([&] {
                         state.SetIterationTime(secondsOf([&] { searchToTheEnd(organizer.window()); }));
                     }));
    state.counters["hits"] = found->count();
    // The longest time the window's thread went without handling a timer of 10 ms.
    state.counters["longest_gap_ms"] = longestGap;
    if (found->count() == 0)
        state.SkipWithError("the search found nothing");
    organizer.showModule(Module::Phone);
    reportMessages(state);
}

// The least any search must do, in plain SQLite: read every field of every record of the ticked tables.
void PlainReadTables(benchmark::State& state, long records, bool allModules) {
    OrganizerFolder folder(records);
    SQLite::Database db(folder.file().string(), SQLite::OPEN_READONLY);
    std::vector<store::Table> tables = {store::Table::Phone};
    if (allModules)
        tables = {store::kModuleTables[0], store::kModuleTables[1], store::kModuleTables[2]};
    for (auto _ : state) {
        state.SetIterationTime(secondsOf([&] {
            for (store::Table table : tables) {
                std::string sql = "SELECT * FROM ";
                sql.append(store::quoteIdentifier(store::tableName(table)));
                sqlite3_stmt* statement = nullptr;
                sqlite3_prepare_v2(db.getHandle(), sql.c_str(), -1, &statement, nullptr);
                const int columns = sqlite3_column_count(statement);
                while (sqlite3_step(statement) == SQLITE_ROW)
                    for (int i = 0; i < columns; ++i)
                        benchmark::DoNotOptimize(sqlite3_column_text(statement, i));
                sqlite3_finalize(statement);
            }
        }));
    }
}

// A result selected in the list, then the timed Go to Selected Entry.
void GoToSelectedEntry(benchmark::State& state, long records) {
    OpenOrganizer& organizer = browsingOrganizer(records);
    prepareSearch(organizer, Method::Containing, true);
    searchToTheEnd(organizer.window());
    bench::settle();
    auto* found = organizer.control<QListWidget>(QStringLiteral("List1"));
    int row = 0;
    for (auto _ : state) {
        organizer.state().setCurrentTab(ui::kSearchTab);
        row = (row + found->count() / 7 + 1) % found->count();
        found->setCurrentRow(row);
        bench::settle();
        state.SetIterationTime(secondsOf([&] { organizer.click(QStringLiteral("CommandSearchGoTo")); }));
    }
    if (organizer.state().currentTab() == ui::kSearchTab)
        state.SkipWithError("Go to Selected Entry stayed on the Search tab");
    organizer.showModule(Module::Phone);
    reportMessages(state);
}

// ---- Print's mark --------------------------------------------------------------------------------

// The print command on the record in the middle: the mark stored, the Print window shown. With a
// fresh window each time the window is loaded anew; otherwise it is only brought to the front.
void PrintMark(benchmark::State& state, long records, Module module, bool freshWindow) {
    auto own = ownOrganizer(records);
    OpenOrganizer& organizer = *own;
    organizer.showModule(module);
    store::RecordSource& source = organizer.source(module);
    long round = 0;
    for (auto _ : state) {
        if (freshWindow)
            organizer.window().printCommand().closeWindow();
        source.setAbsolutePosition(source.recordCount() / 2 + round++);
        bench::settle();
        state.SetIterationTime(secondsOf([&] { organizer.trigger("print"); }));
    }
    const auto rowid = source.currentRowid();
    if (!rowid || storedField(organizer.file(), ui::moduleInfo(module).table, "printflag", *rowid) != "1")
        state.SkipWithError("the mark is not in the file");
    if (!organizer.window().printCommand().window())
        state.SkipWithError("the Print window is not shown");
    organizer.window().printCommand().closeWindow();
    reportMessages(state);
}

// ---- Memory --------------------------------------------------------------------------------------

// Resident and peak resident memory of this process, in kB.
std::map<std::string, long> memoryOfThisProcess() {
    std::map<std::string, long> kilobytes;
    std::ifstream status("/proc/self/status");
    std::string name;
    long value = 0;
    while (status >> name) {
        if ((name == "VmRSS:" || name == "VmHWM:") && status >> value)
            kilobytes[name] = value;
        status.ignore(1 << 20, '\n');
    }
    return kilobytes;
}

std::int64_t steadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Run as a fresh process of this program in a folder holding a database: the organizer started as its
// own main() starts it, the moment it is shown, its memory after start-up and again after both search
// methods over all three modules.
int freshProcess() {
    auto window = startOrganizer();
    const std::int64_t shown = steadyNanoseconds();
    const long afterStartUp = memoryOfThisProcess()["VmRSS:"];
    window->state().setCurrentTab(ui::kSearchTab);
    for (const char* box : {"Check1", "Check2", "Check3"})
        window->findChild<QAbstractButton*>(QLatin1String(box))->setChecked(true);
    window->findChild<QLineEdit*>(QStringLiteral("textsearch"))->setText(QStringLiteral("Salem"));
    for (const char* method : {"Option2", "Option1"}) {
        window->findChild<QAbstractButton*>(QLatin1String(method))->setChecked(true);
        searchToTheEnd(*window);
        bench::settle();
    }
    auto afterSearches = memoryOfThisProcess();
    std::printf("shown_ns %lld\nrss_startup_kb %ld\nrss_searches_kb %ld\npeak_kb %ld\n",
                static_cast<long long>(shown), afterStartUp, afterSearches["VmRSS:"],
                afterSearches["VmHWM:"]);
    return 0;
}

// The organizer in a process of its own: timed from the start of the process until the main window is
// shown (loading the program and Qt included), with its memory as counters.
void FreshProcess(benchmark::State& state, long records) {
    closeBrowsingOrganizer();
    OrganizerFolder folder(records);
    std::map<QString, double> figures;
    double largestMegabytes[3] = {};
    const QString names[3] = {QStringLiteral("rss_startup_kb"), QStringLiteral("rss_searches_kb"),
                              QStringLiteral("peak_kb")};
    for (auto _ : state) {
        QProcess probe;
        probe.setWorkingDirectory(QString::fromStdString(folder.file().parent_path().string()));
        const std::int64_t started = steadyNanoseconds();
        probe.start(QCoreApplication::applicationFilePath(), {QLatin1String(kFreshProcess)});
        probe.waitForFinished(120000);
        figures.clear();
        for (const QString& line :
             QString::fromUtf8(probe.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            const QStringList parts = line.split(QLatin1Char(' '));
            if (parts.size() == 2)
                figures[parts[0]] = parts[1].toDouble();
        }
        if (figures.size() != 4) {
            state.SkipWithError("the fresh process reported nothing");
            return;
        }
        state.SetIterationTime((figures[QStringLiteral("shown_ns")] - static_cast<double>(started)) / 1e9);
        for (int i = 0; i < 3; ++i)
            largestMegabytes[i] = std::max(largestMegabytes[i], figures[names[i]] / 1024.0);
    }
    state.counters["rss_startup_MB"] = largestMegabytes[0];
    state.counters["rss_searches_MB"] = largestMegabytes[1];
    state.counters["peak_MB"] = largestMegabytes[2];
}

// ---- Registration --------------------------------------------------------------------------------

// "Save/Phone/100000" from its parts.
std::string nameOf(std::initializer_list<std::string> parts) {
    std::string name;
    for (const std::string& part : parts) {
        if (!name.empty())
            name += '/';
        name += part;
    }
    return name;
}

// Iterations are fixed so the whole run stays within minutes on a small machine; larger tables get
// fewer where one iteration takes long.
void add(const std::string& name, int iterations, std::function<void(benchmark::State&)> run) {
    benchmark::RegisterBenchmark(name.c_str(), [run](benchmark::State& state) { run(state); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(iterations);
}

void registerAll() {
    const Module modules[] = {Module::Phone, Module::Calendar, Module::Journal};
    const Place places[] = {Place::Start, Place::Middle, Place::NearEnd, Place::End};
    // Grouped by size: the read-only commands of one size share one open organizer, then the commands
    // that write each open their own.
    for (long records : kSizes) {
        const std::string size = std::to_string(records);
        const int searchRuns = records >= 1000000 ? 3 : records >= 100000 ? 10 : 20;
        add(nameOf({"StartUp", size}), 10, [=](auto& s) { StartUp(s, records); });
        add(nameOf({"PlainStartUpReads", size}), 10, [=](auto& s) { PlainStartUpReads(s, records); });
        add(nameOf({"PlainQuickCheck", size}), 5, [=](auto& s) { PlainQuickCheck(s, records); });
        add(nameOf({"TabChange", size}), 40, [=](auto& s) { TabChange(s, records); });
        for (const Move& move : kMoves)
            for (Place place : places)
                add(nameOf({std::string("Navigator") + move.button, placeName(place), size}), 30,
                    [=, &move](auto& s) { NavigatorMove(s, records, move, place); });
        for (Place place : places)
            add(nameOf({"AbsolutePosition", placeName(place), size}), 30,
                [=](auto& s) { AbsolutePositionMove(s, records, place); });
        for (Place place : places)
            add(nameOf({"PlainSelectOneRow", placeName(place), size}), 30,
                [=](auto& s) { PlainSelectOneRow(s, records, place); });
        for (Module module : modules) {
            add(nameOf({"Edit", moduleName(module), size}), 15, [=](auto& s) { Edit(s, records, module); });
            add(nameOf({"New", moduleName(module), size}), 15, [=](auto& s) { New(s, records, module); });
            add(nameOf({"Cancel", moduleName(module), size}), 15,
                [=](auto& s) { Cancel(s, records, module); });
        }
        for (bool all : {true, false}) {
            const std::string ticked = all ? "all" : "Phone";
            add(nameOf({"SearchSpecific", ticked, size}), searchRuns,
                [=](auto& s) { Search(s, records, Method::Specific, all); });
            add(nameOf({"SearchContaining", ticked, size}), searchRuns,
                [=](auto& s) { Search(s, records, Method::Containing, all); });
            add(nameOf({"PlainReadTables", ticked, size}), searchRuns,
                [=](auto& s) { PlainReadTables(s, records, all); });
        }
        add(nameOf({"GoToSelectedEntry", size}), 20, [=](auto& s) { GoToSelectedEntry(s, records); });
        for (Module module : modules) {
            const std::string name = moduleName(module);
            add(nameOf({"Save", name, size}), 30, [=](auto& s) { Save(s, records, module); });
            add(nameOf({"PlainUpdateOneRow", name, size}), 30,
                [=](auto& s) { PlainUpdateOneRow(s, records, module); });
            add(nameOf({"Remove", name, size}), 30, [=](auto& s) { Remove(s, records, module); });
            add(nameOf({"PlainDeleteOneRow", name, size}), 30,
                [=](auto& s) { PlainDeleteOneRow(s, records, module); });
            add(nameOf({"PrintMark/fresh", name, size}), 20,
                [=](auto& s) { PrintMark(s, records, module, true); });
            add(nameOf({"PrintMark/open", name, size}), 20,
                [=](auto& s) { PrintMark(s, records, module, false); });
        }
        for (const Move& move : {kMoves[3], kMoves[1]})
            add(nameOf({std::string("NavigatorJustOpened") + move.button, size}), 5,
                [=](auto& s) { NavigatorJustOpened(s, records, move); });
        if (records > kLargestForWholeFileWork)
            continue;
        add(nameOf({"FreshProcess", size}), 5, [=](auto& s) { FreshProcess(s, records); });
        add(nameOf({"MenuImport", "vcard", size}), 3, [=](auto& s) { MenuImport(s, records); });
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::dropPlatformNotices();
    QApplication app(argc, argv);
    mainwindow::useOrganizerLook(); // as the organizer's own main() does
    auto toolkit = std::make_unique<QuietToolkit>();
    quietToolkit = toolkit.get();
    ui::installToolkit(std::move(toolkit));

    if (argc == 2 && std::string(argv[1]) == kFreshProcess)
        return freshProcess();

    registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    closeBrowsingOrganizer();
    benchmark::Shutdown();
    return 0;
}
