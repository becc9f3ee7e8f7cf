/*
 * Creates organizer files and reads or extends their tables, opening a connection of its own for
 * each call. The writing functions share insertStatement(), whose placeholders follow the order of
 * tableFields(), so the position of a field there is also its parameter position. Each does its
 * inserts in one transaction that is committed last; an exception on the way leaves it
 * uncommitted, and its destructor rolls the rows back.
 */
#include "store/Create.h"

#include "store/Database.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <stdexcept>

namespace store {

Record defaultSettings() {
    return {{"phone", "true"},       {"calendar", "false"},     {"journal", "false"},
            {"searchph", "true"},    {"searchca", "true"},      {"searchjo", "true"},
            {"search", "true2"},     {"DeleteConfirm", "yes"},  {"CustomPhT", "Nickname"},
            {"CustomPhB", "E-mail"}, {"CustomCal", "Reminder"}, {"CustomJour", "Mood"}};
}

namespace {

// Names every field of the table, so one prepared statement fits any record, however few fields
// that record fills.
std::string insertStatement(Table table) {
    const auto& fields = tableFields(table);
    std::string sql = "INSERT INTO " + quoteIdentifier(tableName(table)) + " (";
    std::string marks;
    for (size_t i = 0; i < fields.size(); ++i) {
        sql += (i ? "," : "") + quoteIdentifier(fields[i]);
        marks += i ? ",?" : "?";
    }
    return sql + ") VALUES (" + marks + ")";
}

void insertRecords(SQLite::Database& db, Table table, const std::vector<Record>& records) {
    const auto& fields = tableFields(table);
    SQLite::Statement insert(db, insertStatement(table));
    for (const Record& record : records) {
        // A misspelled name would otherwise be lost without a word, because the binding loop below
        // only looks for names it knows.
        for (const auto& [name, value] : record) {
            bool known = false;
            for (const auto& field : fields)
                known = known || equalsIgnoringCase(field, name);
            if (!known)
                throw std::runtime_error("unknown field " + name + " for table " +
                                         std::string(tableName(table)));
        }
        // Goes by the table's fields, not the record's, so a field left out is bound as an empty
        // text and not left NULL. If a record holds one name in two letter cases, the later in map
        // order wins: "phone" comes after "Phone".
        for (size_t i = 0; i < fields.size(); ++i) {
            std::string value;
            for (const auto& [name, text] : record)
                if (equalsIgnoringCase(name, fields[i]))
                    value = text;
            insert.bind(static_cast<int>(i + 1), value);
        }
        insert.exec();
        insert.reset();
    }
}

} // namespace

// Tables and first records are made in the same transaction, so no reader sees the tables without
// their Config record.
void createOrganizerDatabase(const std::filesystem::path& file, const NewDatabase& content) {
    if (std::filesystem::exists(file))
        throw std::runtime_error("The file \"" + file.string() + "\" already exists; it was left as it was.");
    SQLite::Database db(file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // Set before the transaction begins, because SQLite does not change the journal mode inside
    // one.
    db.exec("PRAGMA journal_mode=DELETE");
    SQLite::Transaction transaction(db);
    for (Table table : kAllTables) {
        std::string sql = "CREATE TABLE " + quoteIdentifier(tableName(table)) + " (";
        const auto& fields = tableFields(table);
        for (size_t i = 0; i < fields.size(); ++i)
            sql += (i ? ", " : "") + quoteIdentifier(fields[i]) + " TEXT";
        db.exec(sql + ")");
    }
    // The single Record{} names no field, so insertRecords() stores a row of empty texts. With
    // blankWhenEmpty off, an empty list stays empty and the table gets no row.
    auto orOneEmpty = [&content](const std::vector<Record>& records) {
        return records.empty() && content.blankWhenEmpty ? std::vector<Record>{Record{}} : records;
    };
    insertRecords(db, Table::Phone, orOneEmpty(content.phone));
    insertRecords(db, Table::Planner, orOneEmpty(content.planner));
    insertRecords(db, Table::Journal, orOneEmpty(content.journal));
    // Passed without orOneEmpty: the Config table gets exactly one row whatever blankWhenEmpty
    // says.
    insertRecords(db, Table::Config, {content.settings});
    transaction.commit();
}

void appendRecords(const std::filesystem::path& file, Table table, const std::vector<Record>& records) {
    // Waits a moment for a reader of the file, such as a record source reading its positions.
    SQLite::Database db(file.string(), SQLite::OPEN_READWRITE, 5000);
    SQLite::Transaction transaction(db);
    // An unknown field in a later record throws out of here before the commit, so the records
    // before it are not kept either.
    insertRecords(db, table, records);
    transaction.commit();
}

void appendRecords(const std::filesystem::path& file, Table table, long count, const RecordMaker& make) {
    // Waits a moment for a reader of the file, such as a record source reading its positions.
    SQLite::Database db(file.string(), SQLite::OPEN_READWRITE, 5000);
    SQLite::Transaction transaction(db);
    SQLite::Statement insert(db, insertStatement(table));
    std::vector<std::string> texts;
    for (long index = 0; index < count; ++index) {
        // Cleared for each record, so a text that make leaves alone is stored empty and does not
        // repeat the previous record's. make must keep the vector's size, as texts[i] goes to
        // parameter i + 1.
        texts.assign(tableFields(table).size(), std::string());
        make(index, texts);
        for (size_t i = 0; i < texts.size(); ++i)
            // The texts live until exec() returns, so SQLite need not copy them.
            insert.bindNoCopy(static_cast<int>(i + 1), texts[i]);
        insert.exec();
        insert.reset();
    }
    transaction.commit();
}

std::vector<Record> readTable(const std::filesystem::path& file, Table table) {
    SQLite::Database db(file.string(), SQLite::OPEN_READONLY, 5000);
    const auto& fields = tableFields(table);
    std::string sql = "SELECT ";
    for (size_t i = 0; i < fields.size(); ++i)
        sql += (i ? "," : "") + quoteIdentifier(fields[i]);
    // Without the ORDER BY, SQLite promises no particular order of rows.
    sql += " FROM " + quoteIdentifier(tableName(table)) + " ORDER BY rowid";
    SQLite::Statement query(db, sql);
    std::vector<Record> rows;
    while (query.executeStep()) {
        Record row;
        // Columns are read by their place in the SELECT list, which was built from the same
        // fields, so the order of columns in the file does not matter.
        for (size_t i = 0; i < fields.size(); ++i)
            row[fields[i]] = query.getColumn(static_cast<int>(i)).getString();
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace store
