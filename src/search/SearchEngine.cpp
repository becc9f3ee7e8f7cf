#include "search/SearchEngine.h"

#include "search/ContainsMatcher.h"
#include "store/Scan.h"

#include <algorithm>

namespace search {
namespace {

std::vector<std::string> namesOf(const std::vector<SearchField>& fields) {
    std::vector<std::string> names;
    names.reserve(fields.size());
    for (const SearchField& field : fields)
        names.push_back(field.name);
    return names;
}

std::string_view trimSpaces(std::string_view text) {
    const auto start = text.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return {};
    return text.substr(start, text.find_last_not_of(' ') - start + 1);
}

// Reads the fields of every record once and lists, record by record and within a record in the order
// of the fields, the fields that match.
template <typename Matches>
std::vector<Hit> matchingFields(store::Connection& connection, store::Table table,
                                const std::vector<SearchField>& fields, const PositionOfRowid& positionOf,
                                const Matches& matches) {
    std::vector<Hit> hits;
    store::forEachRecord(connection, table, namesOf(fields),
                         [&](std::int64_t rowid, const std::vector<std::string_view>& texts) {
                             long position = -2; // looked up once, on the record's first hit
                             for (std::size_t i = 0; i < texts.size(); ++i) {
                                 if (!matches(texts[i]))
                                     continue;
                                 if (position == -2)
                                     position = positionOf(rowid);
                                 if (position >= 0)
                                     hits.push_back({&fields[i], position, std::string(texts[i])});
                             }
                             return true;
                         });
    return hits;
}

} // namespace

std::vector<Hit> scanExact(store::Connection& connection, store::Table table, std::string_view trimmedPhrase,
                           const PositionOfRowid& positionOf) {
    // An empty phrase matches nothing, as an empty field never matches.
    if (trimmedPhrase.empty())
        return {};
    return matchingFields(connection, table, scanOrder(table), positionOf,
                          [trimmedPhrase](std::string_view text) {
                              // Most fields are shorter than the phrase; their text is not even looked at.
                              return text.size() >= trimmedPhrase.size() && trimSpaces(text) == trimmedPhrase;
                          });
}

std::vector<Hit> searchContaining(store::Connection& connection, store::Table table, const QString& phrase,
                                  const PositionOfRowid& positionOf) {
    const ContainsMatcher matcher(phrase);
    const auto& fields = keyedOrder(table);
    std::vector<Hit> hits =
        matchingFields(connection, table, fields, positionOf,
                       [&matcher](std::string_view text) { return matcher.matches(text); });
    // Field by field, keeping the record order within each field.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.field < b.field; });
    return hits;
}

} // namespace search
