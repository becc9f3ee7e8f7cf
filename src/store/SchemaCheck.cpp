/*
 * Looks for anything in a database file that goes beyond what the organizer accepts, and words the
 * first difference it finds. schemaBeyondOrganizer reads the whole of sqlite_master, then goes
 * over it twice: once to check the kind, fields and rules of the organizer's tables, once to
 * refuse each object that no exemption covers. tableKindProblem and fieldProblem return an empty
 * string for no problem, so the first non-empty one ends the check. SQLite's exceptions are not
 * caught here, so a failed query reaches the caller as a throw, not as an empty answer.
 */
#include "store/SchemaCheck.h"

#include "store/RecordIdentity.h"
#include "store/Schema.h"
#include "store/SyncState.h"

#include <SQLiteCpp/Statement.h>
#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <sqlite3.h>

namespace store {
namespace {

// Indexes the organizer makes itself; none so far. They are the only objects besides the four tables
// that a file may hold.
constexpr std::array<std::string_view, 0> kOrganizerIndexes{};

// A name from the file inside a message: no control characters, and not endless.
std::string shownName(std::string_view name) {
    constexpr std::size_t kLongest = 60;
    std::string shown;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        shown += byte < 0x20 || byte == 0x7F ? '?' : c;
    }
    if (shown.size() > kLongest) {
        // With 59 ASCII letters and a two-byte letter after them, byte 60 is a continuation byte,
        // so the cut moves back to 59 and the letter is dropped whole.
        std::size_t cut = kLongest;
        // Never in the middle of a UTF-8 sequence.
        while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80)
            --cut;
        shown = shown.substr(0, cut) + "...";
    }
    return "\"" + shown + "\"";
}

// SQLite matches table names without regard to case, so a table created as PHONE is still the
// organizer's Phone.
std::optional<Table> organizerTable(std::string_view name) {
    for (Table table : kAllTables)
        if (equalsIgnoringCase(name, tableName(table)))
            return table;
    return std::nullopt;
}

bool isOrganizerIndex(std::string_view name) {
    return std::any_of(kOrganizerIndexes.begin(), kOrganizerIndexes.end(),
                       [name](std::string_view ours) { return equalsIgnoringCase(name, ours); });
}

// SQLite's statistics tables (made by ANALYZE) only guide its query planner.
bool isStatisticsTable(std::string_view name) {
    return name.rfind("sqlite_stat", 0) == 0;
}

// The organizer's table of record identities, exactly as it makes it, and the indexes SQLite keeps for its
// key and its unique rule. The same name with any other definition is someone else's table.
bool isRecordIdentityTable(std::string_view type, std::string_view name, std::string_view sql) {
    return type == "table" && name == kRecordIdentityTable && sql == recordIdentityDefinition();
}

bool isRecordIdentityIndex(std::string_view type, std::string_view name, std::string_view table,
                           bool hasSql) {
    const std::string prefix = "sqlite_autoindex_" + std::string(kRecordIdentityTable) + "_";
    // SQLite numbers its automatic indexes from 1 and stores no SQL for them, while an index made
    // with CREATE INDEX keeps its statement.
    return type == "index" && !hasSql && table == kRecordIdentityTable &&
           (name == prefix + "1" || name == prefix + "2");
}

// The sync state's tables, exactly as the organizer makes them, and their key indexes.
bool isSyncTable(std::string_view type, std::string_view name, std::string_view sql) {
    for (const OwnTable& table : syncTables())
        if (type == "table" && name == table.name && sql == table.definition)
            return true;
    return false;
}

bool isSyncIndex(std::string_view type, std::string_view name, std::string_view table, bool hasSql) {
    if (type != "index" || hasSql)
        return false;
    // keyIndexes is how many automatic indexes are accepted for a table: with 2, the suffixes _1
    // and _2 pass and _3 does not.
    for (const OwnTable& own : syncTables())
        for (int i = 1; i <= own.keyIndexes; ++i)
            if (table == own.name &&
                name == "sqlite_autoindex_" + std::string(own.name) + "_" + std::to_string(i))
                return true;
    return false;
}

std::string objectKind(std::string_view type) {
    if (type == "index")
        return "an index";
    return "a " + std::string(type);
}

std::string notPart(std::string_view type, std::string_view name) {
    return "it holds " + objectKind(type) + " " + shownName(name) +
           " that is not part of an organizer database";
}

std::string notPlain(std::string_view field, std::string_view table, std::string_view rule) {
    return "the field " + std::string(field) + " of the table " + std::string(table) +
           " is not a plain text field (" + std::string(rule) + ")";
}

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

// An ordinary table: kept in rowid order (the organizer's record order), no STRICT typing, not virtual.
std::string tableKindProblem(SQLite::Database& db, const std::string& name) {
    SQLite::Statement query(
        db, "SELECT type, wr, strict FROM pragma_table_list WHERE schema = 'main' AND name = ?");
    query.bind(1, name);
    if (!query.executeStep())
        return "the table " + name + " cannot be read";
    // wr marks a WITHOUT ROWID table, which has no rowid to read the records in order by.
    if (query.getColumn(0).getString() != "table" || query.getColumn(1).getInt() != 0 ||
        query.getColumn(2).getInt() != 0)
        return "the table " + name + " is not an ordinary table";
    return {};
}

std::string fieldProblem(SQLite::Database& db, Table table, const std::string& name) {
    const auto& fields = tableFields(table);
    // table_xinfo also lists generated columns, which table_info leaves out; they show a non-zero
    // hidden value.
    SQLite::Statement columns(
        db, "SELECT name, type, \"notnull\", dflt_value, pk, hidden FROM pragma_table_xinfo(?)");
    columns.bind(1, name);
    while (columns.executeStep()) {
        const std::string field = columns.getColumn(0).getString();
        const bool known = std::any_of(fields.begin(), fields.end(), [&field](const std::string& ours) {
            return equalsIgnoringCase(field, ours);
        });
        if (!known)
            return "the table " + name + " has a field " + shownName(field) +
                   " that is not part of an organizer database";
        const std::string type = columns.getColumn(1).getString();
        if (columns.getColumn(5).getInt() != 0)
            return notPlain(field, name, "computed");
        if (!keepsTextAsIs(type))
            return notPlain(field, name, "type " + upper(type));
        if (columns.getColumn(2).getInt() != 0)
            return notPlain(field, name, "NOT NULL");
        if (!columns.getColumn(3).isNull())
            return notPlain(field, name, "DEFAULT");
        if (columns.getColumn(4).getInt() != 0)
            return notPlain(field, name, "PRIMARY KEY");
        const char* collation = nullptr;
        if (sqlite3_table_column_metadata(db.getHandle(), "main", name.c_str(), field.c_str(), nullptr,
                                          &collation, nullptr, nullptr, nullptr) != SQLITE_OK)
            return "the table " + name + " cannot be read";
        if (collation && !equalsIgnoringCase(collation, "BINARY"))
            return notPlain(field, name, "COLLATE " + upper(collation));
    }
    // One row is enough: the first foreign key returned names the field for the message.
    SQLite::Statement references(db, "SELECT \"from\" FROM pragma_foreign_key_list(?)");
    references.bind(1, name);
    if (references.executeStep())
        return notPlain(references.getColumn(0).getString(), name, "REFERENCES");
    return {};
}

} // namespace

// True when a column of this declared type stores text unchanged. An INT column would turn the
// text 007 into the number 7, and so would a type that matches none of the names, such as DATE,
// which SQLite treats as NUMERIC.
bool keepsTextAsIs(std::string_view declaredType) {
    // SQLite's rules for a column's affinity, in its order.
    const std::string type = upper(declaredType);
    const auto has = [&type](const char* part) { return type.find(part) != std::string::npos; };
    // INT is tested before the text names, as in SQLite: CHARINT contains both and counts as an
    // integer type.
    if (has("INT"))
        return false;
    if (has("CHAR") || has("CLOB") || has("TEXT"))
        return true;
    return has("BLOB") || type.empty();
}

// Looks for the keyword as a whole word, passing over comments, quoted texts and quoted names, so
// neither a quoted field name "check" nor the word CHECKED counts. The keyword must itself be one
// unbroken word, since it is compared with whole runs of word bytes.
bool containsKeyword(std::string_view sql, std::string_view keyword) {
    const auto isWordByte = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return std::isalnum(byte) || c == '_' || c == '$' || byte >= 0x80;
    };
    std::size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        if (c == '\'' || c == '"' || c == '`') {
            // A quoted text or name; a doubled quote stays inside it.
            for (++i; i < sql.size(); ++i) {
                if (sql[i] != c)
                    continue;
                // In 'it''s' the first of the two middle quotes steps onto the second, and the
                // loop then moves past both.
                if (i + 1 < sql.size() && sql[i + 1] == c)
                    ++i;
                else
                    break;
            }
            // Steps over the closing quote; without one, i ends beyond the size and the outer loop
            // stops.
            ++i;
        } else if (c == '[') {
            i = sql.find(']', i);
            i = i == std::string_view::npos ? sql.size() : i + 1;
        } else if (sql.substr(i, 2) == "--") {
            // With no newline left, i becomes npos, which is larger than the size and so ends the
            // loop.
            i = sql.find('\n', i);
        } else if (sql.substr(i, 2) == "/*") {
            // The search starts after both opening characters, so the opening star cannot also
            // serve as the closing one.
            i = sql.find("*/", i + 2);
            i = i == std::string_view::npos ? sql.size() : i + 2;
        } else if (isWordByte(c)) {
            const std::size_t start = i;
            while (i < sql.size() && isWordByte(sql[i]))
                ++i;
            if (equalsIgnoringCase(sql.substr(start, i - start), keyword))
                return true;
        } else {
            ++i;
        }
    }
    return false;
}

// Returns an empty string when nothing foreign is found. A table or field that the file lacks is
// not reported here, only what is extra or defined differently.
std::string schemaBeyondOrganizer(SQLite::Database& db) {
    struct Object {
        std::string type, name, table, sql;
        // A NULL statement reads as an empty text, so this flag is what tells an automatic index
        // apart.
        bool hasSql = false;
    };
    std::vector<Object> objects;
    SQLite::Statement schema(db, "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY rowid");
    while (schema.executeStep())
        objects.push_back({schema.getColumn(0).getString(), schema.getColumn(1).getString(),
                           schema.getColumn(2).getString(), schema.getColumn(3).getString(),
                           !schema.getColumn(3).isNull()});

    // The organizer's own tables first: a key also shows as an index of SQLite's making, and reads
    // better as a rule of its field.
    for (const Object& object : objects) {
        const auto table = object.type == "table" ? organizerTable(object.name) : std::nullopt;
        if (!table)
            continue;
        if (std::string problem = tableKindProblem(db, object.name); !problem.empty())
            return problem;
        if (std::string problem = fieldProblem(db, *table, object.name); !problem.empty())
            return problem;
        if (containsKeyword(object.sql, "CHECK"))
            return "the table " + object.name + " has a CHECK rule of its own";
    }
    for (const Object& object : objects) {
        if (object.type == "table" && (organizerTable(object.name) || isStatisticsTable(object.name)))
            continue;
        if (object.type == "index" && isOrganizerIndex(object.name))
            continue;
        if (isRecordIdentityTable(object.type, object.name, object.sql) ||
            isRecordIdentityIndex(object.type, object.name, object.table, object.hasSql))
            continue;
        if (isSyncTable(object.type, object.name, object.sql) ||
            isSyncIndex(object.type, object.name, object.table, object.hasSql))
            continue;
        // Views and triggers end here too, as does the index SQLite makes for a UNIQUE rule on an
        // organizer table, since no exemption above names it.
        return notPart(object.type, object.name);
    }
    return {};
}

} // namespace store
