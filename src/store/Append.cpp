/*
 * Adds batches of new records through an already open connection and hands problems back as words.
 * A first pass builds one INSERT per batch and compares the sizes of its parts; a second runs
 * those statements in a single transaction, so the statement at index b belongs to the batch at
 * index b. The count is handed out only after the commit, and the failure returns carry zero.
 */
#include "store/Append.h"

#include "store/RecordIdentity.h"
#include "store/WriteFailure.h"

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <algorithm>

namespace store {
namespace {

// The INSERT for one batch, or the problem with its field names.
std::string insertStatement(Connection& connection, const NewRecords& batch, std::string& problem) {
    if (batch.table == Table::Config) {
        problem = "the settings table takes no new records";
        return {};
    }
    std::string columns;
    std::string marks;
    // Field names are looked up in the file and its own spelling goes into the SQL, while the
    // texts become placeholders. Two fields a and b give ("a","b") VALUES (?,?).
    for (std::size_t i = 0; i < batch.fields.size(); ++i) {
        const int index = connection.fieldIndex(batch.table, batch.fields[i]);
        if (index < 0) {
            problem = "the table " + std::string(tableName(batch.table)) + " has no field " + batch.fields[i];
            return {};
        }
        columns += (i ? "," : "") + quoteIdentifier(connection.columns(batch.table)[index]);
        marks += i ? ",?" : "?";
    }
    // SQLite accepts no empty column list, so a batch without fields needs this form; its records
    // must then hold no texts at all.
    if (batch.fields.empty())
        return "INSERT INTO " + quoteIdentifier(connection.table(batch.table)) + " DEFAULT VALUES";
    return "INSERT INTO " + quoteIdentifier(connection.table(batch.table)) + " (" + columns + ") VALUES (" +
           marks + ")";
}

} // namespace

AppendOutcome appendRecords(Connection& connection, const std::vector<NewRecords>& batches) {
    // Everything is checked before the first write, so a wrong batch leaves the file untouched.
    std::vector<std::string> statements;
    for (const NewRecords& batch : batches) {
        std::string problem;
        statements.push_back(insertStatement(connection, batch, problem));
        if (!problem.empty())
            return {0, problem};
        // The size must match exactly because the texts are bound by position. The message counts
        // from one: index 0 is reported as record 1.
        for (std::size_t r = 0; r < batch.records.size(); ++r)
            if (batch.records[r].size() != batch.fields.size())
                return {0, "record " + std::to_string(r + 1) + " for the table " +
                               std::string(tableName(batch.table)) + " has " +
                               std::to_string(batch.records[r].size()) + " texts for " +
                               std::to_string(batch.fields.size()) + " fields"};
        // No identities at all is fine, but a partial list is refused, since uids[r] is read for
        // every record below.
        if (!batch.uids.empty() && batch.uids.size() != batch.records.size())
            return {0, "the records for the table " + std::string(tableName(batch.table)) + " have " +
                           std::to_string(batch.uids.size()) + " identities for " +
                           std::to_string(batch.records.size()) + " records"};
    }
    const bool bringsIdentity = std::any_of(batches.begin(), batches.end(), [](const NewRecords& batch) {
        return std::any_of(batch.uids.begin(), batch.uids.end(),
                           [](const std::string& uid) { return !uid.empty(); });
    });
    std::size_t added = 0;
    try {
        SQLite::Transaction transaction(connection.db());
        try {
            // Inside the transaction, so a failure later on also undoes the making of the identity
            // table.
            if (bringsIdentity)
                makeRecordIdentity(connection.db());
            for (std::size_t b = 0; b < batches.size(); ++b) {
                SQLite::Statement insert(connection.db(), statements[b]);
                IdentityWrites identities(connection.db(), batches[b].table);
                const std::vector<std::string>& uids = batches[b].uids;
                const RecordTexts& records = batches[b].records;
                for (std::size_t r = 0; r < records.size(); ++r) {
                    const std::vector<std::string_view> record = records[r];
                    for (std::size_t i = 0; i < record.size(); ++i)
                        insert.bind(static_cast<int>(i + 1), std::string(record[i]));
                    insert.exec();
                    // Makes the statement ready for the next record. The old bindings survive a
                    // reset, but the size check above ensures that each of them is bound anew.
                    insert.reset();
                    // The row id is read before added() runs, as it stands only until the next
                    // insert on this connection.
                    identities.added(connection.db().getLastInsertRowid(),
                                     uids.empty() ? std::string() : uids[r]);
                    ++added;
                }
            }
            transaction.commit();
        } catch (const SQLite::Exception& failure) {
            // The system's reason, taken before the rollback runs a statement of its own; nothing of
            // this append is in the file.
            return {0, inSentence(failureReason(failure, connection.db()))};
        }
    } catch (const SQLite::Exception& failure) {
        // Reached when the transaction itself could not be started, as failures after that are
        // handled by the inner catch.
        return {0, inSentence(failureReason(failure, connection.db()))};
    } catch (const std::exception& failure) {
        return {0, failure.what()};
    }
    return {added, {}};
}

} // namespace store
