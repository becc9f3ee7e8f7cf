/*
 * Adds three text-matching functions to an SQLite connection, so that a query can test fields
 * while it runs. One tells whether a text contains a phrase; the other two take the phrase first
 * and then a row of fields, and return a bit mask of the fields that match. The two containing
 * functions share a ContainsMatcher kept in SQLite's auxiliary data: matcherFor fetches or builds
 * it, the row is tested, and keep then hands a new one over.
 */
#include "search/SearchFunctions.h"

#include "search/ContainsMatcher.h"

#include <cstdint>
#include <memory>
#include <new>
#include <sqlite3.h>
#include <string_view>

namespace search {
namespace {

std::string_view textOf(sqlite3_value* value) {
    // The text must be asked for before its length, because the conversion to UTF-8 can change the
    // byte count. The view points into SQLite's memory and must not outlive the function call.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(value)))
                : std::string_view();
}

std::string_view trimSpaces(std::string_view text) {
    const auto start = text.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return {};
    // For two blanks, "Ann" and one blank, start is 2 and the last non-blank is at 4, so 4 - 2 + 1
    // = 3 bytes remain. Only spaces are cut, not tabs.
    return text.substr(start, text.find_last_not_of(' ') - start + 1);
}

// The matcher for the phrase argument: built on the first row and kept with the statement, since the
// phrase is the same bound parameter on every row. Null when it could not be built.
const ContainsMatcher* matcherFor(sqlite3_context* context, int phraseArgument, sqlite3_value* phrase,
                                  std::unique_ptr<ContainsMatcher>& made) {
    // A kept matcher belongs to SQLite, and made then stays empty, so keep does nothing. SQLite
    // may drop kept data at any time, in which case the matcher is simply built again.
    if (auto* kept = static_cast<ContainsMatcher*>(sqlite3_get_auxdata(context, phraseArgument)))
        return kept;
    const std::string_view text = textOf(phrase);
    made = std::make_unique<ContainsMatcher>(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    return made.get();
}

void keep(sqlite3_context* context, int phraseArgument, std::unique_ptr<ContainsMatcher>& made) {
    // Handed over last: SQLite may free it at once.
    if (made)
        sqlite3_set_auxdata(context, phraseArgument, made.release(),
                            [](void* matcher) { delete static_cast<ContainsMatcher*>(matcher); });
}

void contains(sqlite3_context* context, int, sqlite3_value** arguments) {
    // NULL on either side gives 0, while an empty phrase that is not NULL matches every text that
    // is not NULL.
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL || sqlite3_value_type(arguments[1]) == SQLITE_NULL) {
        sqlite3_result_int(context, 0);
        return;
    }
    // An exception must not unwind through SQLite's C code, so a failed allocation becomes an
    // SQLite error; made frees a matcher not yet handed over.
    try {
        std::unique_ptr<ContainsMatcher> made;
        const ContainsMatcher* matcher = matcherFor(context, 1, arguments[1], made);
        sqlite3_result_int(context, matcher->matches(textOf(arguments[0])) ? 1 : 0);
        keep(context, 1, made);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(context);
    }
}

void equalFields(sqlite3_context* context, int count, sqlite3_value** arguments) {
    const std::string_view phrase = textOf(arguments[0]);
    std::uint64_t mask = 0;
    // Argument i sets bit i - 1, as argument 0 is the phrase. With the phrase "Ann" and the fields
    // "Anna", " Ann " and NULL, only the second matches and the mask is 2. Fields beyond
    // kMaxMaskedFields are ignored.
    for (int i = 1; i < count && i <= kMaxMaskedFields; ++i) {
        // Most fields are shorter than the phrase; their text is not even looked at.
        if (sqlite3_value_type(arguments[i]) == SQLITE_NULL ||
            static_cast<std::size_t>(sqlite3_value_bytes(arguments[i])) < phrase.size())
            continue;
        if (trimSpaces(textOf(arguments[i])) == phrase)
            mask |= std::uint64_t{1} << (i - 1);
    }
    // An empty phrase matches nothing, as an empty field never matches.
    sqlite3_result_int64(context, phrase.empty() ? 0 : static_cast<sqlite3_int64>(mask));
}

void containingFields(sqlite3_context* context, int count, sqlite3_value** arguments) {
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL) {
        sqlite3_result_int64(context, 0);
        return;
    }
    try {
        std::unique_ptr<ContainsMatcher> made;
        // The phrase is argument 0 here but argument 1 in contains; the same index must go to
        // matcherFor and keep, or the kept matcher is never found again.
        const ContainsMatcher* matcher = matcherFor(context, 0, arguments[0], made);
        std::uint64_t mask = 0;
        for (int i = 1; i < count && i <= kMaxMaskedFields; ++i)
            if (sqlite3_value_type(arguments[i]) != SQLITE_NULL && matcher->matches(textOf(arguments[i])))
                mask |= std::uint64_t{1} << (i - 1);
        sqlite3_result_int64(context, static_cast<sqlite3_int64>(mask));
        keep(context, 0, made);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(context);
    }
}

} // namespace

// Functions belong to a single connection, so each connection whose queries use them needs this
// call. It stops at the first failure and returns false, leaving those already added in place.
bool registerSearchFunctions(store::Connection& connection) {
    sqlite3* db = connection.db().getHandle();
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    return sqlite3_create_function_v2(db, kContainsFunction, 2, flags, nullptr, contains, nullptr, nullptr,
                                      nullptr) == SQLITE_OK &&
           sqlite3_create_function_v2(db, kEqualFieldsFunction, -1, flags, nullptr, equalFields, nullptr,
                                      nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function_v2(db, kContainingFieldsFunction, -1, flags, nullptr, containingFields,
                                      nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace search
