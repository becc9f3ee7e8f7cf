#include "search/SearchEngine.h"

#include "store/Scan.h"

#include <algorithm>

namespace search {
namespace {

std::string_view trimSpaces(std::string_view text) {
    const auto start = text.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return {};
    return text.substr(start, text.find_last_not_of(' ') - start + 1);
}

} // namespace

ModuleSearch::ModuleSearch(store::Table table, const std::vector<SearchField>& fields)
    : table_(table), fields_(&fields) {
    names_.reserve(fields.size());
    for (const SearchField& field : fields)
        names_.push_back(field.name());
}

ModuleSearch ModuleSearch::exact(store::Table table, std::string trimmedPhrase) {
    ModuleSearch search(table, scanOrder(table));
    search.exactPhrase_ = std::move(trimmedPhrase);
    return search;
}

ModuleSearch ModuleSearch::containing(store::Table table, const QString& phrase) {
    ModuleSearch search(table, keyedOrder(table));
    search.matcher_.emplace(phrase);
    return search;
}

bool ModuleSearch::matches(std::string_view text) const {
    if (matcher_)
        return matcher_->matches(text);
    // Most fields are shorter than the phrase; their text is not even looked at. An empty field never
    // matches, as the phrase is not empty.
    return !exactPhrase_.empty() && text.size() >= exactPhrase_.size() && trimSpaces(text) == exactPhrase_;
}

void ModuleSearch::examine(std::int64_t rowid, const std::vector<std::string_view>& texts,
                           std::vector<FoundField>& found) const {
    for (std::size_t i = 0; i < texts.size() && i < fields_->size(); ++i)
        if (matches(texts[i]))
            found.push_back({&(*fields_)[i], rowid, std::string(texts[i])});
}

void ModuleSearch::putInOrder(std::vector<FoundField>& found) const {
    // The scan's order is the reading order; the keyed search goes field by field, keeping the record
    // order within each field. The fields are one table's, so their addresses follow their order.
    if (matcher_)
        std::stable_sort(found.begin(), found.end(),
                         [](const FoundField& a, const FoundField& b) { return a.field < b.field; });
}

std::vector<Hit> placeFound(std::vector<FoundField> found, const PositionOfRowid& positionOf) {
    std::vector<Hit> hits;
    hits.reserve(found.size());
    std::int64_t lastRowid = 0;
    long lastPosition = -2; // none looked up yet
    for (FoundField& field : found) {
        // A record with several hits is looked up once when they stand together, as in the scan.
        if (lastPosition == -2 || field.rowid != lastRowid) {
            lastRowid = field.rowid;
            lastPosition = positionOf(field.rowid);
        }
        if (lastPosition >= 0)
            hits.push_back({field.field, lastPosition, std::move(field.text)});
    }
    return hits;
}

std::vector<Hit> runOnConnection(store::Connection& connection, const ModuleSearch& search,
                                 const PositionOfRowid& positionOf) {
    if (search.matchesNothing())
        return {};
    std::vector<FoundField> found;
    store::forEachRecord(connection, search.table(), search.fieldNames(),
                         [&](std::int64_t rowid, const std::vector<std::string_view>& texts) {
                             search.examine(rowid, texts, found);
                             return true;
                         });
    search.putInOrder(found);
    return placeFound(std::move(found), positionOf);
}

std::vector<Hit> scanExact(store::Connection& connection, store::Table table, std::string_view trimmedPhrase,
                           const PositionOfRowid& positionOf) {
    return runOnConnection(connection, ModuleSearch::exact(table, std::string(trimmedPhrase)), positionOf);
}

std::vector<Hit> searchContaining(store::Connection& connection, store::Table table, const QString& phrase,
                                  const PositionOfRowid& positionOf) {
    return runOnConnection(connection, ModuleSearch::containing(table, phrase), positionOf);
}

} // namespace search
