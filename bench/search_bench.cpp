// A search of one module, or of all three, with 1,000 to 100,000 records in each, by either method,
// beside the plain SQLite queries that make the same comparison over the same file.
#include "BenchDatabase.h"
#include "PlainStatement.h"
#include "search/SearchEngine.h"
#include "store/RecordSource.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>

namespace {

// A city that about one record in eight holds, in the Phone/Address Book and in the Calendar/Scheduler.
const QString kPhrase = QStringLiteral("Salem");
const QString kTypedLowerCase = QStringLiteral("salem");

struct OpenOrganizer {
    std::shared_ptr<store::Connection> connection;
    std::vector<std::unique_ptr<store::RecordSource>> sources;

    explicit OpenOrganizer(long records)
        : connection(store::Connection::open(bench::databaseWithRecords(records))) {
        for (store::Table table : store::kModuleTables)
            sources.push_back(std::make_unique<store::RecordSource>(connection, table));
    }
    search::PositionOfRowid positionsOf(int module) const {
        const store::RecordSource* source = sources[module].get();
        return [source](std::int64_t rowid) { return source->positionOfRowid(rowid); };
    }
};

// The module tables a run searches: one of them (0, 1, 2) or all three (3), as a user ticks them.
std::vector<int> modulesOf(const benchmark::State& state) {
    if (state.range(1) == 3)
        return {0, 1, 2};
    return {static_cast<int>(state.range(1))};
}

void sizesAndModules(benchmark::internal::Benchmark* run) {
    run->ArgsProduct({{1000, 10000, 100000}, {0, 1, 2, 3}})->ArgNames({"records", "module"});
    run->Unit(benchmark::kMillisecond);
}

std::string columnOf(const store::Connection& connection, store::Table table,
                     const search::SearchField& field) {
    return store::quoteIdentifier(connection.columns(table)[connection.fieldIndex(table, field.name())]);
}

// "a, b, c" for the fields, or "trim(a, ' ') = ?1 OR trim(b, ' ') = ?1 ..." for the scan's comparison.
std::string joinColumns(const store::Connection& connection, store::Table table, bool compareTrimmed) {
    std::string joined;
    for (const auto& field : search::scanOrder(table)) {
        const std::string column = columnOf(connection, table, field);
        if (!joined.empty())
            joined += compareTrimmed ? " OR " : ", ";
        joined += compareTrimmed ? "trim(" + column + ", ' ') = ?1" : column;
    }
    return joined;
}

void ExactScan(benchmark::State& state) {
    OpenOrganizer organizer(state.range(0));
    const std::string phrase = kPhrase.toStdString();
    std::size_t hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (int module : modulesOf(state))
            hits += search::scanExact(*organizer.connection, store::kModuleTables[module], phrase,
                                      organizer.positionsOf(module))
                        .size();
    }
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(ExactScan)->Apply(sizesAndModules);

// One pass per module that compares every trimmed field with the phrase inside SQLite.
void PlainExactQuery(benchmark::State& state) {
    OpenOrganizer organizer(state.range(0));
    store::Connection& connection = *organizer.connection;
    std::vector<std::string> queries;
    for (int module : modulesOf(state)) {
        const store::Table table = store::kModuleTables[module];
        queries.push_back("SELECT rowid, " + joinColumns(connection, table, false) + " FROM " +
                          store::quoteIdentifier(connection.table(table)) + " WHERE " +
                          joinColumns(connection, table, true) + " ORDER BY rowid");
    }
    const std::string phrase = kPhrase.toStdString();
    long rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (const std::string& sql : queries)
            rows += bench::runToEnd(connection.db().getHandle(), sql, phrase);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(PlainExactQuery)->Apply(sizesAndModules);

void KeyedSearch(benchmark::State& state) {
    OpenOrganizer organizer(state.range(0));
    std::size_t hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (int module : modulesOf(state))
            hits += search::searchContaining(*organizer.connection, store::kModuleTables[module],
                                             kTypedLowerCase, organizer.positionsOf(module))
                        .size();
    }
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(KeyedSearch)->Apply(sizesAndModules);

// One query per field with SQLite's own containing comparison, LIKE '%phrase%' (letter case ignored
// for ASCII only), the phrase's wildcards escaped.
void PlainContainingQuery(benchmark::State& state) {
    OpenOrganizer organizer(state.range(0));
    store::Connection& connection = *organizer.connection;
    std::vector<std::string> queries;
    for (int module : modulesOf(state)) {
        const store::Table table = store::kModuleTables[module];
        for (const auto& field : search::keyedOrder(table)) {
            const std::string column = columnOf(connection, table, field);
            queries.push_back("SELECT rowid, " + column + " FROM " +
                              store::quoteIdentifier(connection.table(table)) + " WHERE " + column +
                              " LIKE ?1 ESCAPE '\\' ORDER BY rowid");
        }
    }
    std::string pattern = "%";
    for (char c : kTypedLowerCase.toStdString()) {
        if (c == '%' || c == '_' || c == '\\')
            pattern += '\\';
        pattern += c;
    }
    pattern += '%';
    long rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (const std::string& sql : queries)
            rows += bench::runToEnd(connection.db().getHandle(), sql, pattern);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(PlainContainingQuery)->Apply(sizesAndModules);

} // namespace
