// The two search methods at store level over the heavy data: one pass through store::forEachRecord with
// our comparison (the containing matcher, or the trimmed field equal to the phrase), beside the one-pass
// plain SQLite query that makes the same comparison (LIKE '%phrase%', trim(field) = ?), and the read alone.
// Also the containing matcher by itself against the two-pass form it replaced.
#include "BenchDatabase.h"
#include "PlainStatement.h"
#include "search/ContainsMatcher.h"
#include "search/SearchFields.h"
#include "store/Scan.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

using store::Table;

// The module tables a run searches: one of them (0, 1, 2) or all three (3), as a user ticks them.
std::vector<Table> modulesOf(const benchmark::State& state) {
    if (state.range(1) == 3)
        return {Table::Phone, Table::Planner, Table::Journal};
    return {store::kModuleTables[state.range(1)]};
}

// 0: the rare name (a few records), 1: the common one (one record in 50).
std::string phraseOf(const benchmark::State& state) {
    return state.range(2) == 0 ? bench::kRareName : bench::kCommonName;
}

void sizesModulesPhrases(benchmark::internal::Benchmark* run) {
    run->ArgsProduct({{1000, 10000, 100000}, {0, 1, 2, 3}, {0, 1}})
        ->ArgNames({"records", "module", "phrase"});
    run->Unit(benchmark::kMillisecond);
}

std::vector<std::string> fieldNames(Table table, bool keyed) {
    std::vector<std::string> names;
    for (const auto& field : keyed ? search::keyedOrder(table) : search::scanOrder(table))
        names.push_back(field.name());
    return names;
}

std::shared_ptr<store::Connection> connect(const benchmark::State& state) {
    return store::Connection::open(bench::databaseWithRecords(state.range(0), bench::Texts::Heavy));
}

// A found field: the record's position in the scan (rowid order) and the field's index.
struct Hit {
    long position;
    std::size_t field;
};

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// Our scan: every record once, in order, each field compared here. The position of a record is its
// place in the pass, so no rowid needs looking up afterwards.
template <typename Compare>
std::size_t scanWith(store::Connection& connection, Table table, bool keyed, Compare compare,
                     std::vector<Hit>& hits) {
    long position = 0;
    store::forEachRecord(connection, table, fieldNames(table, keyed),
                         [&](std::int64_t, const std::vector<std::string_view>& texts) {
                             for (std::size_t f = 0; f < texts.size(); ++f)
                                 if (compare(texts[f]))
                                     hits.push_back({position, f});
                             ++position;
                             return true;
                         });
    return hits.size();
}

void ContainingScan(benchmark::State& state) {
    auto connection = connect(state);
    const search::ContainsMatcher matcher(QString::fromStdString(phraseOf(state)));
    std::vector<Hit> hits;
    for (auto _ : state) {
        hits.clear();
        for (Table table : modulesOf(state))
            scanWith(
                *connection, table, true, [&](std::string_view text) { return matcher.matches(text); }, hits);
    }
    state.counters["hits"] = static_cast<double>(hits.size());
}
BENCHMARK(ContainingScan)->Apply(sizesModulesPhrases);

void SpecificScan(benchmark::State& state) {
    auto connection = connect(state);
    const std::string phrase = phraseOf(state);
    std::vector<Hit> hits;
    for (auto _ : state) {
        hits.clear();
        for (Table table : modulesOf(state))
            scanWith(
                *connection, table, false, [&](std::string_view text) { return trimBlanks(text) == phrase; },
                hits);
    }
    state.counters["hits"] = static_cast<double>(hits.size());
}
BENCHMARK(SpecificScan)->Apply(sizesModulesPhrases);

// The read alone: every searched field of every record, compared with nothing.
void ReadOnly(benchmark::State& state) {
    auto connection = connect(state);
    std::vector<Hit> hits;
    for (auto _ : state) {
        hits.clear();
        for (Table table : modulesOf(state))
            scanWith(
                *connection, table, true, [](std::string_view) { return false; }, hits);
    }
}
BENCHMARK(ReadOnly)->Apply(sizesModulesPhrases);

// One statement per table that compares every field inside SQLite and returns the matching records
// with their fields: the floor the issue names for each method.
std::string onePassQuery(store::Connection& connection, Table table, bool containing) {
    std::string columns, condition;
    for (const std::string& name : fieldNames(table, containing)) {
        const std::string column =
            store::quoteIdentifier(connection.columns(table)[connection.fieldIndex(table, name)]);
        columns += ", " + column;
        condition += (condition.empty() ? "" : " OR ") +
                     (containing ? column + " LIKE ?1 ESCAPE '\\'" : "trim(" + column + ", ' ') = ?1");
    }
    return "SELECT rowid" + columns + " FROM " + store::quoteIdentifier(connection.table(table)) + " WHERE " +
           condition + " ORDER BY rowid";
}

void PlainQuery(benchmark::State& state, bool containing) {
    auto connection = connect(state);
    std::vector<std::string> queries;
    for (Table table : modulesOf(state))
        queries.push_back(onePassQuery(*connection, table, containing));
    // The names hold no LIKE wildcard, so the pattern needs no escapes.
    const std::string parameter = containing ? "%" + phraseOf(state) + "%" : phraseOf(state);
    long rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (const std::string& sql : queries)
            rows += bench::runToEnd(connection->db().getHandle(), sql, parameter);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK_CAPTURE(PlainQuery, Like, true)->Apply(sizesModulesPhrases);
BENCHMARK_CAPTURE(PlainQuery, TrimEquals, false)->Apply(sizesModulesPhrases);

// ---- The matcher alone, over texts already in memory ----

// The form it replaced: a search over the ASCII-lowered bytes, then, for a text without a hit, a second
// pass over every byte to tell whether it needs Unicode folding.
struct TwoPassMatcher {
    std::string phrase;
    bool matches(std::string_view text) const {
        auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
        const auto* data = reinterpret_cast<const unsigned char*>(text.data());
        bool found = false;
        if (phrase.size() <= text.size())
            for (std::size_t start = 0; !found && start + phrase.size() <= text.size(); ++start) {
                if (lower(data[start]) != static_cast<unsigned char>(phrase[0]))
                    continue;
                std::size_t i = 1;
                while (i < phrase.size() && lower(data[start + i]) == static_cast<unsigned char>(phrase[i]))
                    ++i;
                found = i == phrase.size();
            }
        if (found)
            return true;
        const bool ascii = std::none_of(text.begin(), text.end(),
                                        [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        return !ascii; // the folding itself is not reached with this data
    }
};

void MatcherAlone(benchmark::State& state) {
    auto connection = store::Connection::open(bench::databaseWithRecords(10000, bench::Texts::Heavy));
    std::vector<std::string> texts;
    for (Table table : store::kModuleTables)
        store::forEachRecord(*connection, table, fieldNames(table, true),
                             [&](std::int64_t, const std::vector<std::string_view>& fields) {
                                 for (auto field : fields)
                                     texts.emplace_back(field);
                                 return true;
                             });
    std::string phrase = bench::kCommonName;
    std::transform(phrase.begin(), phrase.end(), phrase.begin(), ::tolower);
    const search::ContainsMatcher onePass(QString::fromStdString(phrase));
    const TwoPassMatcher twoPass{phrase};
    std::size_t bytes = 0, found = 0;
    for (auto _ : state) {
        found = 0;
        for (const std::string& text : texts) {
            found += state.range(0) == 1 ? onePass.matches(text) : twoPass.matches(text);
            bytes += text.size();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.counters["hits"] = static_cast<double>(found);
}
BENCHMARK(MatcherAlone)->Arg(0)->Arg(1)->ArgName("one_pass")->Unit(benchmark::kMillisecond);

} // namespace
