/*
 * Supplies two lists of SQL changes to an organizer file, one that must be reported as a problem
 * and one that must be accepted, and runs a chosen change on a file. Each entry joins a case name,
 * the statements and a part of the expected message, which is empty for the accepted ones. Two
 * helpers build the longer statements: one makes the Journal table again with a different Entry
 * field, the other puts the store's own identity table in front of further SQL.
 */
#include "support/HostileSchemas.h"

#include "store/RecordIdentity.h"

#include <SQLiteCpp/Database.h>

namespace testing_support {
namespace {

// The Journal table made anew, empty, with its Entry field defined as given; the other fields stay
// plain TEXT.
std::string journalWith(const std::string& entryDefinition, const std::string& tableOptions = {}) {
    // The options follow the closing bracket directly, so they need their own leading space: "
    // STRICT" ends the statement as ") STRICT;". Dropping the table also drops its rows, so the
    // Journal is empty afterwards.
    return "DROP TABLE Journal; CREATE TABLE Journal (Date TEXT, Custom TEXT, " + entryDefinition +
           ", printflag TEXT)" + tableOptions + ";";
}

// The organizer's table of record identities, as it makes it, followed by more statements.
std::string identityTableAnd(const std::string& more = {}) {
    // Takes the definition from the store itself, so in these cases only the added statements can
    // make the file differ from what the organizer would create.
    return std::string(store::recordIdentityDefinition()) + ";" + more;
}

} // namespace

const std::vector<SchemaChange>& hostileSchemas() {
    // Built on the first call and shared from then on, so the returned reference stays valid. The
    // WithoutRowid case gives Entry a primary key because SQLite refuses such a table without one.
    // The identity table variants differ from the store's definition in columns, letter case or
    // STRICT, and the expected message repeats the name as the file spells it, "recordidentity"
    // included.
    static const std::vector<SchemaChange> changes = {
        {"TriggerThatWipesTheJournal",
         "CREATE TRIGGER wipe AFTER UPDATE ON Phone BEGIN DELETE FROM Journal; END;", "a trigger \"wipe\""},
        {"TriggerThatAbortsEverySave",
         "CREATE TRIGGER refuse BEFORE UPDATE ON Planner BEGIN SELECT RAISE(ABORT, 'no'); END;",
         "a trigger \"refuse\""},
        {"TriggerOnConfig",
         "CREATE TRIGGER keep AFTER UPDATE ON Config BEGIN UPDATE Config SET DeleteConfirm = 'no'; END;",
         "a trigger \"keep\""},
        {"View", "CREATE VIEW everyone AS SELECT FName FROM Phone;", "a view \"everyone\""},
        {"Index", "CREATE INDEX byName ON Phone (FName);", "an index \"byName\""},
        {"OtherTable", "CREATE TABLE extra (x TEXT);", "a table \"extra\""},
        {"ExtraField", "ALTER TABLE Journal ADD COLUMN mood TEXT;", "has a field \"mood\""},
        {"NumberField", journalWith("Entry INTEGER"), "(type INTEGER)"},
        {"NotNull", journalWith("Entry TEXT NOT NULL"), "(NOT NULL)"},
        {"Default", journalWith("Entry TEXT DEFAULT 'x'"), "(DEFAULT)"},
        {"PrimaryKey", journalWith("Entry TEXT PRIMARY KEY"), "(PRIMARY KEY)"},
        {"Collation", journalWith("Entry TEXT COLLATE NOCASE"), "(COLLATE NOCASE)"},
        {"Check", journalWith("Entry TEXT CHECK (length(Entry) < 20)"), "has a CHECK rule"},
        {"Computed", journalWith("Entry TEXT GENERATED ALWAYS AS (Date || '!')"), "(computed)"},
        {"Reference", journalWith("Entry TEXT REFERENCES Phone (FName)"), "(REFERENCES)"},
        {"Strict", journalWith("Entry TEXT", " STRICT"), "not an ordinary table"},
        {"WithoutRowid", journalWith("Entry TEXT PRIMARY KEY", " WITHOUT ROWID"), "not an ordinary table"},
        {"Virtual",
         "DROP TABLE Journal; CREATE VIRTUAL TABLE Journal USING fts5(Date, Custom, Entry, printflag);",
         "not an ordinary table"},
        {"IdentityTableOfAnotherShape",
         "CREATE TABLE RecordIdentity (TableName TEXT, RecordId INTEGER, UID TEXT);",
         "a table \"RecordIdentity\""},
        {"IdentityTableWithAnExtraField",
         "CREATE TABLE RecordIdentity (TableName TEXT NOT NULL, RecordId INTEGER NOT NULL, UID TEXT NOT "
         "NULL, "
         "Secret TEXT, PRIMARY KEY (TableName, RecordId), UNIQUE (TableName, UID));",
         "a table \"RecordIdentity\""},
        {"IdentityTableInOtherLetters",
         "CREATE TABLE recordidentity (TableName TEXT NOT NULL, RecordId INTEGER NOT NULL, UID TEXT NOT "
         "NULL, "
         "PRIMARY KEY (TableName, RecordId), UNIQUE (TableName, UID));",
         "a table \"recordidentity\""},
        {"IdentityTableStrict",
         "CREATE TABLE RecordIdentity (TableName TEXT NOT NULL, RecordId INTEGER NOT NULL, "
         "UID TEXT NOT NULL, PRIMARY KEY (TableName, RecordId), UNIQUE (TableName, UID)) STRICT;",
         "a table \"RecordIdentity\""},
        {"TriggerOnTheIdentityTable",
         identityTableAnd(
             "CREATE TRIGGER spread AFTER INSERT ON RecordIdentity BEGIN DELETE FROM Phone; END;"),
         "a trigger \"spread\""},
        {"IndexOnTheIdentityTable", identityTableAnd("CREATE INDEX byUid ON RecordIdentity (UID);"),
         "an index \"byUid\""},
        {"ViewNamedAsTheIdentityTable",
         "CREATE VIEW RecordIdentity AS SELECT 'Phone' AS TableName, rowid AS "
         "RecordId, FName AS UID FROM Phone;",
         "a view \"RecordIdentity\""},
    };
    return changes;
}

const std::vector<SchemaChange>& harmlessSchemas() {
    // The problem text is empty in each entry. ANALYZE adds SQLite's own statistics table, which
    // must not count as a foreign one. The last case puts the word "check" in comments and in a
    // value, where it is no CHECK rule; its "\n" ends the "--" comment, without which the rest of
    // the statement would be swallowed.
    static const std::vector<SchemaChange> changes = {
        {"Analyzed", "ANALYZE;", ""},
        {"IdentityTable", identityTableAnd("INSERT INTO RecordIdentity VALUES ('Phone', 1, 'urn:uuid:1');"),
         ""},
        {"IdentityTableAnalyzed", identityTableAnd("ANALYZE;"), ""},
        {"OtherTextTypes",
         "DROP TABLE Journal; CREATE TABLE Journal (Date VARCHAR(35), Custom CLOB, Entry, printflag "
         "NVARCHAR); INSERT INTO Journal (Date) VALUES ('Monday');",
         ""},
        {"CheckOnlyInNamesAndTexts",
         "DROP TABLE Journal; CREATE TABLE Journal (\"Date\" TEXT, [Custom] TEXT /* check */, Entry TEXT -- "
         "check\n"
         ", printflag TEXT); INSERT INTO Journal (Date) VALUES ('check');",
         ""},
    };
    return changes;
}

void applySchemaChange(const std::filesystem::path& file, const SchemaChange& change) {
    // Opened without the create flag, so a wrong path throws instead of making a new, empty
    // database.
    SQLite::Database db(file.string(), SQLite::OPEN_READWRITE);
    // Runs the statements in order and throws at the first that fails. No transaction surrounds
    // them, so those before it stay in effect.
    db.exec(change.sql);
}

} // namespace testing_support
