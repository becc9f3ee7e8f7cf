/*
 * Takes out of the batches to be added those records that their table already holds, and counts
 * them. A record with a uid is matched by uid alone, one without by its whole content, for which
 * the table is scanned once per batch. The batches are changed in place, so the caller goes on
 * with what is left.
 */
#include "exchange/AlreadyHere.h"

#include "store/Fields.h"
#include "store/RecordIdentity.h"
#include "store/Scan.h"

#include <functional>
#include <stdexcept>
#include <string_view>
#include <unordered_set>

namespace exchange {
namespace {

// Which of the fields are notes, whose lone blank means empty.
std::vector<bool> notesFields(store::Table table, const std::vector<std::string>& fields) {
    // Runs parallel to the fields; a name the table does not know counts as no notes field.
    std::vector<bool> notes;
    for (const std::string& field : fields) {
        const auto known = store::fieldNamed(table, field);
        notes.push_back(known && store::fieldInfo(*known).isNotes());
    }
    return notes;
}

// A record's texts as one key: each text after its length, so no two records share one.
template <typename Text>
std::string contentKey(const std::vector<Text>& texts, const std::vector<bool>& notes) {
    std::string key;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The texts "ab" and "c" give "2:ab1:c", while "a" and "bc" give "1:a2:bc". A notes text
        // of one blank gives "0:", the same as an empty one.
        const std::string_view text =
            notes[i] && texts[i] == " " ? std::string_view() : std::string_view(texts[i]);
        key += std::to_string(text.size());
        key += ':';
        key += text;
    }
    return key;
}

std::size_t dropFromBatch(store::Connection& connection, store::NewRecords& batch) {
    const std::unordered_map<std::int64_t, std::string> identities =
        store::readIdentities(connection, batch.table);
    std::unordered_set<std::string> uidsHere;
    for (const auto& [rowid, uid] : identities)
        uidsHere.insert(uid);

    const std::vector<bool> notes = notesFields(batch.table, batch.fields);
    std::vector<bool> here(batch.records.size(), false);
    std::vector<std::string> keys(batch.records.size());
    // The contents asked for, by hash: the module's records are compared in full only when theirs matches.
    std::unordered_set<std::size_t> wanted;
    std::unordered_set<std::string> seenUids;
    for (std::size_t r = 0; r < batch.records.size(); ++r) {
        // The uids are either missing as a whole or parallel to the records.
        std::string* uid = batch.uids.empty() ? nullptr : &batch.uids[r];
        if (uid && !uid->empty()) {
            // A uid already in the table marks the record for dropping. One that came earlier in
            // this batch is only cleared, so the later record stays, without a uid and without a
            // comparison by content.
            if (uidsHere.count(*uid))
                here[r] = true;
            else if (!seenUids.insert(*uid).second)
                uid->clear();
            continue;
        }
        keys[r] = contentKey(batch.records[r], notes);
        wanted.insert(std::hash<std::string>{}(keys[r]));
    }
    // The scan is skipped when every record has a uid.
    if (!wanted.empty()) {
        std::unordered_set<std::string> present;
        const bool read = store::forEachRecord(connection, batch.table, batch.fields,
                                               [&](std::int64_t, const std::vector<std::string_view>& texts) {
                                                   // The hash is only a filter that keeps few keys in
                                                   // memory. A chance match stores one key too many,
                                                   // but the decision below compares full keys.
                                                   std::string key = contentKey(texts, notes);
                                                   if (wanted.count(std::hash<std::string>{}(key)))
                                                       present.insert(std::move(key));
                                                   return true;
                                               });
        if (!read)
            throw std::runtime_error("the table " + std::string(store::tableName(batch.table)) +
                                     " cannot be read");
        // A record with a uid has an empty key and is passed over here.
        for (std::size_t r = 0; r < batch.records.size(); ++r)
            if (!keys[r].empty() && present.count(keys[r]))
                here[r] = true;
    }

    std::size_t dropped = 0;
    store::RecordTexts keptRecords;
    std::vector<std::string> keptUids;
    for (std::size_t r = 0; r < batch.records.size(); ++r) {
        if (here[r]) {
            ++dropped;
            continue;
        }
        const std::vector<std::string_view> texts = batch.records[r];
        // The texts are views, so they are copied into strings before the batch's records are
        // replaced.
        keptRecords.push_back(std::vector<std::string>(texts.begin(), texts.end()));
        if (!batch.uids.empty())
            keptUids.push_back(batch.uids[r]);
    }
    // With nothing dropped the records stay as they are, though uids cleared above remain cleared.
    if (dropped > 0) {
        batch.records = std::move(keptRecords);
        batch.uids = std::move(keptUids);
    }
    return dropped;
}

} // namespace

// An unreadable table throws out of this loop, and batches handled before it are already trimmed.
std::size_t dropRecordsAlreadyHere(store::Connection& connection, std::vector<store::NewRecords>& batches) {
    std::size_t dropped = 0;
    for (store::NewRecords& batch : batches)
        if (!batch.records.empty())
            dropped += dropFromBatch(connection, batch);
    return dropped;
}

} // namespace exchange
