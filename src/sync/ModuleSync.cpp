#include "sync/ModuleSync.h"

#include "formats/Entries.h"
#include "formats/Identity.h"
#include "formats/SyncItem.h"
#include "store/Fields.h"
#include "store/SyncState.h"
#include "sync/RecordHash.h"
#include "sync/Said.h"

#include <QCoreApplication>
#include <QDateTime>
#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace davsync {
namespace {

using store::SyncItem;
using Texts = std::vector<std::string>;

// State writes are gathered and committed in steps of this many, so a first sync of thousands of entries
// does not wait for the disk after each; a step is also committed before anything that must be in the
// file before the server hears of it.
constexpr std::size_t kWritesPerStep = 250;
// Server items fetched and settled at a time.
constexpr std::size_t kFetchesPerStep = 500;

struct Local {
    std::int64_t rowid = 0;
    std::string uid;
    Texts texts;
    std::string hash;
    bool linked = false;
};

// A server item read for this module.
struct Read {
    FetchedItem item;
    formats::ItemRead read;
    std::string hash;
};

std::string title(store::Table table, const Texts& texts) {
    auto text = [&](store::Field field) { return texts[static_cast<std::size_t>(store::fieldIndex(field))]; };
    std::string name;
    switch (table) {
    case store::Table::Phone:
        name = text(store::Field::FName);
        if (!text(store::Field::LName).empty())
            name += (name.empty() ? "" : " ") + text(store::Field::LName);
        break;
    case store::Table::Planner:
        name = text(store::Field::Event);
        if (!text(store::Field::PlannerDate).empty())
            name += " (" + text(store::Field::PlannerDate) + ")";
        break;
    default:
        name = text(store::Field::Entry);
        if (name.size() > 40) {
            std::size_t end = 40;
            while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
                --end; // not inside a character
            name = name.substr(0, end) + "...";
        }
        if (!text(store::Field::JournalDate).empty())
            name = text(store::Field::JournalDate) + ": " + name;
        break;
    }
    return name.empty()
               ? filled(QCoreApplication::translate("davsync::ModuleSync", "(an entry without a name)"))
               : name;
}

// The server's version of an entry changed on both sides, as a record of its own that says what it is.
Texts conflictCopy(store::Table table, Texts texts) {
    const std::string when = QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm").toStdString();
    std::string& notes = texts[static_cast<std::size_t>(store::fieldIndex(store::notesField(table)))];
    const std::string mark =
        "Conflict copy: the server's version, kept on " + when + " because the entry was changed here too.";
    notes = notes.empty() || notes == " " ? mark : mark + "\n" + notes;
    return texts;
}

// An href for a new item: the UID where it is a plain name, else a new UUID.
std::string hrefFor(const std::string& collection, store::Table table, const std::string& uid) {
    std::string name = uid.rfind("urn:uuid:", 0) == 0 ? uid.substr(9) : uid;
    const bool plain =
        !name.empty() && name.size() <= 200 && std::all_of(name.begin(), name.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                   c == '_' || c == '.';
        });
    if (!plain || name.front() == '.')
        name = formats::newIdentity(store::Table::Planner); // a plain UUID
    return collection + name + (table == store::Table::Phone ? ".vcf" : ".ics");
}

class ModuleRun {
public:
    ModuleRun(store::Connection& connection, store::Table table, RemoteCollection& remote,
              const formats::Captions& captions, const SyncOptions& options)
        : connection_(connection), table_(table), remote_(remote), captions_(captions), options_(options) {
        summary_.table = table;
        summary_.collection = remote.path();
    }

    ModuleSummary run() {
        try {
            work();
        } catch (const RemoteFailure& failure) {
            summary_.problem = failure.what();
            summary_.fault = failure.fault();
        } catch (const std::exception& failure) {
            summary_.problem = failure.what();
        }
        // What was agreed before a failure is kept, so the next sync does not do it again.
        try {
            commit();
        } catch (const std::exception& failure) {
            if (summary_.problem.empty())
                summary_.problem = failure.what();
        }
        step_.reset();
        editsHold_.reset();
        return summary_;
    }

private:
    formats::ItemKind kind() const {
        return table_ == store::Table::Phone ? formats::ItemKind::Card : formats::ItemKind::Calendar;
    }

    void checkStop() {
        if (options_.stop.stop_requested())
            throw RemoteFailure(Fault::Stopped, filled(QCoreApplication::translate("davsync::ModuleSync",
                                                                                   "The sync was stopped.")));
    }

    // A step that changes records here; committed before the server is asked anything, so no write lock
    // is held while the network answers.
    store::SyncWrite& writes() {
        if (!step_)
            step_ = std::make_unique<store::SyncWrite>(connection_);
        ++writesInStep_;
        return *step_;
    }

    // Sync state alone (what the server took, what is gone) waits in memory for the next commit: an
    // interrupted sync that lost it finds the same agreement again by UID and content.
    void note(SyncItem item) {
        const std::string href = item.href;
        noted_[href] = std::move(item);
    }
    void noteDropped(const std::string& href) { noted_[href] = std::nullopt; }

    void commit() {
        if (!step_ && noted_.empty()) {
            editsHold_.reset(); // a look that led to no write holds nothing back
            return;
        }
        store::SyncWrite& step = writes();
        for (const auto& [href, item] : noted_) {
            if (item)
                step.putItem(*item);
            else
                step.dropItem(table_, href);
        }
        step.commit();
        step_.reset();
        editsHold_.reset();
        noted_.clear();
        writesInStep_ = 0;
    }

    // Whether the window edits the record; from this look on no edit begins until the step is committed,
    // so the write that follows the look cannot meet an edit begun in between.
    bool beingEdited(const Local& local) {
        if (!options_.edits)
            return false;
        if (!editsHold_)
            editsHold_.emplace(*options_.edits);
        if (!editsHold_->editing(table_, local.rowid))
            return false;
        summary_.leftWhileEdited.push_back(title(table_, local.texts));
        return true;
    }

    void tell(const char* step, long done = 0, long total = 0) {
        if (options_.progress)
            options_.progress({table_, QCoreApplication::translate("davsync::ModuleSync", step).toStdString(),
                               done, total});
    }

    void maybeCommit() {
        if (writesInStep_ + noted_.size() >= kWritesPerStep)
            commit();
    }

    void beforeServer() {
        if (step_)
            commit();
        // No edit in the window waits for the server's answer.
        editsHold_.reset();
    }

    void work() {
        tell(QT_TRANSLATE_NOOP("davsync::ModuleSync", "Looking for changes"));
        loadLocal();
        loadState();
        beforeServer();
        const RemoteListing listing = changesThere();
        checkStop();
        remoteEtags(listing);
        if (!massDeleteAllowed())
            return;

        // The records the agreements name are theirs before any new item looks for its like by content.
        for (auto& [href, item] : state_)
            if (Local* local = linkedLocal(item))
                local->linked = true;

        // Items to fetch: changed on the server, or new to us; fetched and settled a batch at a time, so
        // only one batch of server texts (photos and all) is held at once.
        std::vector<std::string> wanted;
        for (const auto& [href, etag] : remoteEtags_) {
            const auto known = state_.find(href);
            // An item whose etag the server never said is looked at to see whether it changed.
            if (known == state_.end() || known->second.etag != etag || known->second.etag.empty())
                wanted.push_back(href);
        }
        for (std::size_t first = 0; first < wanted.size(); first += kFetchesPerStep) {
            const std::vector<std::string> batch(
                wanted.begin() + static_cast<std::ptrdiff_t>(first),
                wanted.begin() +
                    static_cast<std::ptrdiff_t>(std::min(wanted.size(), first + kFetchesPerStep)));
            std::vector<std::string> skipped;
            tell(QT_TRANSLATE_NOOP("davsync::ModuleSync", "Bringing changes here"), static_cast<long>(first),
                 static_cast<long>(wanted.size()));
            // No write waits for the server's answer: the window's saves would wait for it too.
            beforeServer();
            for (const FetchedItem& item : remote_.fetch(batch, skipped))
                reads_.emplace(item.href, readFetched(item));
            for (const std::string& href : skipped)
                summary_.skipped.push_back(
                    filled(QCoreApplication::translate("davsync::ModuleSync",
                                                       "%1: larger than the organizer takes from a server"),
                           href));
            checkStop();
            for (const std::string& href : batch) {
                if (const auto known = state_.find(href); known != state_.end())
                    knownItem(known->second);
                else if (const auto read = reads_.find(href); read != reads_.end())
                    newRemoteItem(read->second);
                maybeCommit();
                checkStop();
            }
            reads_.clear();
        }
        const std::set<std::string> fetchedOnes(wanted.begin(), wanted.end());
        for (auto& [href, item] : state_)
            if (!fetchedOnes.count(href)) {
                knownItem(item);
                maybeCommit();
                checkStop();
            }
        commit();
        for (Local& local : locals_)
            if (!local.linked && formats::hasText(table_, local.texts))
                sendNew(local, hrefFor(remote_.path(), table_, local.uid));
        sendUploads();
        store::SyncCollection reached{table_, remote_.path(), listing.syncToken};
        // A ctag stands for what both sides agree on only when it was read before a listing that named
        // nothing since the token, and nothing was written there since.
        if (!wroteThere_ && !listing.complete && listing.changed.empty() && listing.removed.empty())
            reached.quietTag = tagBefore_;
        reached.wroteLast = wroteThere_;
        if (reached != stored_)
            writes().setCollection(reached);
        commit();
    }

    // What changed on the server since the token. Where the ctag is the one a quiet sync kept, nothing
    // did, and the listing is spared: some servers read every item to list changes. The ctag is asked
    // too when this sync may find the collection quiet and keep it; not when something here is to go up,
    // nor after a sync that wrote there, whose writes the listing names.
    RemoteListing changesThere() {
        if (!token_.empty() && (!stored_.quietTag.empty() || (!stored_.wroteLast && !changedHere()))) {
            tagBefore_ = remote_.changeTag();
            if (!tagBefore_.empty() && tagBefore_ == stored_.quietTag)
                return {.complete = false, .syncToken = token_};
        }
        return remote_.changesSince(token_);
    }

    // Whether a record here was added, changed or removed since both sides agreed.
    bool changedHere() {
        std::unordered_set<std::int64_t> agreedRecords;
        for (const auto& [href, item] : state_) {
            if (item.recordId == 0)
                continue;
            const Local* local = linkedLocal(item);
            if (!local || local->hash != item.hash)
                return true;
            agreedRecords.insert(local->rowid);
        }
        return std::any_of(locals_.begin(), locals_.end(), [&](const Local& local) {
            return !agreedRecords.count(local.rowid) && formats::hasText(table_, local.texts);
        });
    }

    void loadLocal() {
        for (store::StoredRecord& record : store::readModuleRecords(connection_, table_)) {
            Local& local = addLocal(record.rowid, record.uid, std::move(record.texts), false);
            if (local.uid.empty() && formats::hasText(table_, local.texts)) {
                // Every entry that goes to the server has an identity kept here first, so an interrupted
                // sync finds it again by the same UID.
                local.uid = formats::newIdentity(table_);
                byUid_[local.uid] = &local;
                writes().setIdentity(table_, local.rowid, local.uid);
            }
        }
        commit();
    }

    void loadState() {
        const auto collection = store::readSyncCollection(connection_, table_);
        const bool sameCollection = collection && collection->path == remote_.path();
        token_ = sameCollection ? collection->syncToken : std::string();
        stored_ = sameCollection ? *collection : store::SyncCollection{table_, remote_.path(), {}};
        if (!sameCollection) {
            // The collection is noted before anything is agreed with it, so an interrupted first sync keeps
            // what it agreed; agreements with another collection say nothing about this one.
            store::SyncWrite& step = writes();
            for (const SyncItem& item : store::readSyncItems(connection_, table_))
                step.dropItem(table_, item.href);
            step.setCollection(stored_);
            commit();
            return;
        }
        for (SyncItem& item : store::readSyncItems(connection_, table_, store::ServerTexts::LeftOut))
            state_.emplace(item.href, std::move(item));
    }

    void remoteEtags(const RemoteListing& listing) {
        if (listing.complete) {
            for (const RemoteEntry& entry : listing.changed)
                remoteEtags_[entry.href] = entry.etag;
            return;
        }
        for (const auto& [href, item] : state_)
            // A new item noted as on its way by a sync that ended before the answer: the token predates
            // it, so the listing names it when it arrived.
            if (item.sending.empty() || !item.hash.empty())
                remoteEtags_[href] = item.etag;
        for (const RemoteEntry& entry : listing.changed)
            remoteEtags_[entry.href] = entry.etag;
        for (const std::string& href : listing.removed)
            remoteEtags_.erase(href);
    }

    Local& addLocal(std::int64_t rowid, const std::string& uid, Texts texts, bool linked) {
        std::string hash = recordHash(table_, texts);
        Local& local = locals_.emplace_back(Local{rowid, uid, std::move(texts), std::move(hash), linked});
        byRowid_[rowid] = &local;
        if (!uid.empty())
            byUid_[uid] = &local;
        return local;
    }

    Local* linkedLocal(const SyncItem& item) {
        const auto found = byRowid_.find(item.recordId);
        if (item.recordId == 0 || found == byRowid_.end())
            return nullptr;
        return found->second->uid == item.uid ? found->second : nullptr;
    }

    // Counts what the sync would remove on each side and stops when it is more than half of a side or all
    // of it, unless the user allowed it: an emptied server or an old file must not empty the other side.
    bool massDeleteAllowed() {
        int removeHere = 0, removeThere = 0;
        int there = static_cast<int>(remoteEtags_.size());
        for (const auto& [href, item] : state_) {
            const auto remote = remoteEtags_.find(href);
            if (item.recordId == 0) {
                there -= remote != remoteEtags_.end() ? 1 : 0; // not this module's
                continue;
            }
            const Local* local = linkedLocal(item);
            if (remote == remoteEtags_.end() && local && local->hash == item.hash)
                ++removeHere;
            if (!local && remote != remoteEtags_.end() && remote->second == item.etag)
                ++removeThere;
        }
        int here = 0;
        for (const Local& local : locals_)
            here += formats::hasText(table_, local.texts) ? 1 : 0;
        const auto tooMany = [](int removed, int size) {
            return removed > 0 && (removed * 2 > size || removed >= size);
        };
        summary_.wouldRemoveHere = removeHere;
        summary_.wouldRemoveThere = removeThere;
        if (options_.allowMassDelete || (!tooMany(removeHere, here) && !tooMany(removeThere, there)))
            return true;
        summary_.stoppedForMassDelete = true;
        return false;
    }

    Read readFetched(const FetchedItem& item) {
        Read read{item, formats::readItem(kind(), item.text, captions_), {}};
        if (!read.read.problem.empty())
            summary_.skipped.push_back(item.href + ": " + read.read.problem);
        if (read.read.table == table_)
            read.hash = recordHash(table_, read.read.record);
        return read;
    }

    SyncItem agreed(const std::string& href, const std::string& uid, std::int64_t rowid,
                    const std::string& etag, const Texts& texts, const std::string& serverText) const {
        return {table_, href, uid, rowid, etag, recordHash(table_, texts), serverText};
    }

    // A server item the organizer keeps nothing of (another module's, a task, one it cannot read): its etag
    // is remembered so it is not fetched again until it changes.
    void rememberForeign(const Read& read) {
        note({table_, read.item.href, read.read.uid, 0, read.item.etag, {}, {}});
    }

    // Adds a server item here as a record of its own, with its UID when no record here holds it yet.
    void addHere(const Read& read, std::string uid) {
        if (uid.empty() || byUid_.count(uid))
            uid = formats::newIdentity(table_);
        store::SyncWrite& step = writes();
        const std::int64_t rowid = step.addRecord(table_, read.read.record, uid);
        step.putItem(agreed(read.item.href, uid, rowid, read.item.etag, read.read.record, read.item.text));
        noted_.erase(read.item.href);
        addLocal(rowid, uid, read.read.record, true);
        ++summary_.addedHere;
    }

    // Writes the server's version over a record here, unless the record changed since it was read (then
    // the next sync sees both changes).
    void changeHere(Local& local, const Read& read, const SyncItem& item) {
        if (beingEdited(local))
            return; // its sync state stays, so the next sync sees the change again
        store::SyncWrite& step = writes();
        if (step.record(table_, local.rowid) != std::optional<Texts>(local.texts))
            return;
        step.changeRecord(table_, local.rowid, read.read.record);
        step.putItem(
            agreed(item.href, item.uid, local.rowid, read.item.etag, read.read.record, read.item.text));
        noted_.erase(item.href);
        local.texts = read.read.record;
        local.hash = read.hash;
        ++summary_.changedHere;
    }

    // Removes a record here that the server removed, unless it changed since it was read.
    void removeHere(Local& local, const SyncItem& item) {
        if (beingEdited(local))
            return; // its sync state stays, so the next sync sees the removal again
        store::SyncWrite& step = writes();
        if (step.record(table_, local.rowid) != std::optional<Texts>(local.texts))
            return; // changed here meanwhile: the next sync sends it up
        step.removeRecord(table_, local.rowid);
        step.dropItem(table_, item.href);
        noted_.erase(item.href);
        ++summary_.removedHere;
    }

    // A record's version for the server: over the item it was agreed on (base), or as a new item at href.
    void sendChange(Local& local, SyncItem base) {
        const std::string href = base.href;
        uploads_.push_back({&local, std::move(withServerText(base)), href});
    }
    void sendNew(Local& local, const std::string& href) { uploads_.push_back({&local, std::nullopt, href}); }

    std::optional<Read> fetchOne(const std::string& href) {
        std::vector<std::string> skipped;
        const std::vector<FetchedItem> fetched = remote_.fetch({href}, skipped);
        if (fetched.empty())
            return std::nullopt;
        return readFetched(fetched.front());
    }

    // An item both sides changed since they last agreed: the same content is agreement; otherwise the
    // server's version is kept here as a conflict copy and this side's goes up over it.
    void bothChanged(Local& local, SyncItem item, const Read& read) {
        if (read.read.table != table_) {
            // Now something the organizer does not keep here: that stays, and the record goes up anew.
            rememberForeign(read);
            sendNew(local, hrefFor(remote_.path(), table_, formats::newIdentity(table_)));
            return;
        }
        if (read.hash == local.hash) {
            note(agreed(item.href, item.uid, local.rowid, read.item.etag, local.texts, read.item.text));
            return;
        }
        const Texts copy = conflictCopy(table_, read.read.record);
        const std::string copyUid = formats::newIdentity(table_);
        store::SyncWrite& step = writes();
        const std::int64_t copyRowid = step.addRecord(table_, copy, copyUid);
        // The server's version becomes the common ground in the same step, so an interrupted sync does not
        // copy it again.
        item.etag = read.item.etag;
        item.hash = read.hash;
        item.serverText = read.item.text;
        item.recordId = local.rowid;
        item.uid = local.uid;
        item.sending.clear();
        step.putItem(item);
        noted_.erase(item.href);
        commit();
        addLocal(copyRowid, copyUid, copy, false);
        summary_.conflicts.push_back({copyRowid, title(table_, copy)});
        ++summary_.addedHere;
        local.linked = true;
        sendChange(local, item);
    }

    struct Upload {
        Local* local;
        std::optional<SyncItem> base; // none: a new item
        std::string href;
    };

    // Sends the uploads in steps: first the step notes what is on its way (so a sync killed while the
    // server answers learns next time whether it arrived), then each is sent and its answer noted.
    void sendUploads() {
        for (std::size_t next = 0; next < uploads_.size();) {
            const std::size_t end = std::min(uploads_.size(), next + kWritesPerStep);
            store::SyncWrite& step = writes();
            for (std::size_t u = next; u < end; ++u) {
                const Upload& upload = uploads_[u];
                SyncItem intent = upload.base
                                      ? *upload.base
                                      : SyncItem{table_, upload.href, upload.local->uid, upload.local->rowid};
                intent.sending = upload.local->hash;
                step.putItem(intent);
                noted_.erase(intent.href);
            }
            commit();
            for (; next < end; ++next) {
                tell(QT_TRANSLATE_NOOP("davsync::ModuleSync", "Sending changes"), static_cast<long>(next),
                     static_cast<long>(uploads_.size()));
                // Copied: answers may add uploads, and the vector may move.
                const Upload upload = uploads_[next];
                send(upload);
                checkStop();
            }
            commit();
        }
        uploads_.clear();
    }

    void send(const Upload& upload) {
        Local& local = *upload.local;
        const std::string serverText = upload.base ? upload.base->serverText : std::string();
        const std::string text = formats::writeItem(table_, local.texts, local.uid, captions_, serverText);
        wroteThere_ = true;
        const PutOutcome put =
            remote_.put(upload.href, text, upload.base ? upload.base->etag : std::string());
        if (put.stored) {
            // An etag the server did not give back is learned from the next listing.
            note(agreed(upload.href, local.uid, local.rowid, put.etag, local.texts, text));
            local.linked = true;
            ++(upload.base ? summary_.changedThere : summary_.addedThere);
            return;
        }
        const std::optional<Read> there = fetchOne(upload.href);
        if (upload.base) {
            if (!there) {
                // Removed on the server meanwhile: the change here wins and goes up as a new item.
                noteDropped(upload.href);
                sendNew(local, upload.href);
                summary_.cameBack.push_back(
                    filled(QCoreApplication::translate("davsync::ModuleSync",
                                                       "%1 (removed on the server, changed here)"),
                           title(table_, local.texts)));
                return;
            }
            bothChanged(local, *upload.base, *there);
            return;
        }
        // The href is taken: by this very entry when an earlier sync stopped before it noted the upload.
        if (there && there->read.table == table_ && there->hash == local.hash) {
            note(
                agreed(upload.href, local.uid, local.rowid, there->item.etag, local.texts, there->item.text));
            local.linked = true;
            return;
        }
        noteDropped(upload.href);
        sendNew(local, hrefFor(remote_.path(), table_, formats::newIdentity(table_)));
    }

    // A version sent by a sync that ended before it heard the answer: the server shows whether it arrived.
    // False when the item is to be treated as never sent (a new item the server does not have).
    bool settleSending(SyncItem& item, bool there, const std::map<std::string, Read>::iterator read) {
        if (item.sending.empty())
            return true;
        const std::string sent = std::exchange(item.sending, {});
        if (there && read != reads_.end() && read->second.read.table == table_ && read->second.hash == sent) {
            item.etag = read->second.item.etag;
            item.hash = sent;
            item.serverText = read->second.item.text;
            note(item);
            return true;
        }
        if (!there && item.hash.empty()) {
            noteDropped(item.href);
            return false;
        }
        note(withServerText(item));
        return true;
    }

    // The state's items are read without their server texts; one that is written back or sent over
    // reads its own first. An item agreed on always has one; an item never agreed on (hash empty) none.
    SyncItem& withServerText(SyncItem& item) {
        if (item.serverText.empty() && !item.hash.empty())
            item.serverText = store::readServerText(connection_, table_, item.href);
        return item;
    }

    void knownItem(SyncItem& item) {
        const auto remote = remoteEtags_.find(item.href);
        const bool there = remote != remoteEtags_.end();
        const auto read = reads_.find(item.href);
        if (item.recordId == 0) {
            // Another module's item or one the organizer does not keep: looked at again only when it changed.
            if (!there)
                noteDropped(item.href);
            else if (read != reads_.end())
                newRemoteItem(read->second);
            return;
        }
        if (!settleSending(item, there, read)) {
            // Never arrived: the record here goes up as a new item.
            if (Local* local = linkedLocal(item))
                local->linked = false;
            return;
        }
        Local* local = linkedLocal(item);
        if (local)
            local->linked = true;
        const bool changedHere = local && local->hash != item.hash;
        bool changedThere = there && (remote->second != item.etag || item.etag.empty());

        if (!local && !there) {
            noteDropped(item.href);
            return;
        }
        if (changedThere && read == reads_.end())
            return; // the fetch did not bring it (gone meanwhile, or too large): next time
        if (changedThere && read->second.read.table == table_ && read->second.hash == item.hash) {
            // Only the etag moved (a server that rewrote the item, or one that did not say our put's etag):
            // no change to bring here, and none that wins over a removal here.
            item.etag = read->second.item.etag;
            item.serverText = read->second.item.text;
            note(item);
            changedThere = false;
        }
        if (!local) {
            if (changedThere) {
                // Removed here, changed there: the change wins.
                if (read->second.read.table != table_) {
                    rememberForeign(read->second);
                    return;
                }
                addHere(read->second, item.uid);
                summary_.cameBack.push_back(
                    filled(QCoreApplication::translate("davsync::ModuleSync",
                                                       "%1 (removed here, changed on the server)"),
                           title(table_, read->second.read.record)));
                return;
            }
            beforeServer();
            wroteThere_ = true;
            if (remote_.remove(item.href, item.etag)) {
                noteDropped(item.href);
                ++summary_.removedThere;
            }
            // Otherwise it changed on the server meanwhile, and the next sync brings it back here.
            return;
        }
        if (!there) {
            if (!changedHere) {
                removeHere(*local, item);
                return;
            }
            // Removed there, changed here: the change wins.
            noteDropped(item.href);
            sendNew(*local, item.href);
            summary_.cameBack.push_back(
                filled(QCoreApplication::translate("davsync::ModuleSync",
                                                   "%1 (removed on the server, changed here)"),
                       title(table_, local->texts)));
            return;
        }
        if (changedThere && (changedHere || read->second.read.table != table_)) {
            bothChanged(*local, item, read->second);
            return;
        }
        if (changedHere) {
            sendChange(*local, item);
            return;
        }
        if (changedThere)
            changeHere(*local, read->second, item);
    }

    // A server item this module has no agreement on: the same entry here (by UID, or by content after a
    // restore or a file without identities) is linked to it, else it is added here.
    void newRemoteItem(const Read& read) {
        if (read.read.table != table_) {
            rememberForeign(read);
            return;
        }
        Local* match = nullptr;
        if (const auto byUid = byUid_.find(read.read.uid);
            !read.read.uid.empty() && byUid != byUid_.end() && !byUid->second->linked)
            match = byUid->second;
        if (!match && (read.read.uid.empty() || !byUid_.count(read.read.uid)))
            match = unlinkedWithHash(read.hash);
        if (!match) {
            addHere(read, read.read.uid);
            return;
        }
        match->linked = true;
        if (match->uid != read.read.uid && !read.read.uid.empty() && !byUid_.count(read.read.uid)) {
            // The server's UID becomes the record's, so both sides name it alike.
            writes().setIdentity(table_, match->rowid, read.read.uid);
            byUid_.erase(match->uid);
            match->uid = read.read.uid;
            byUid_[match->uid] = match;
        }
        SyncItem item{table_,         read.item.href, match->uid,    match->rowid,
                      read.item.etag, read.hash,      read.item.text};
        if (match->hash == read.hash) {
            note(item);
            return;
        }
        if (importedRecord(read.item.text) == std::optional<Texts>(match->texts)) {
            // The record here is this very item as a file import read it (texts cut to the fields, the rest
            // in the notes): the server's whole version takes its place, with nothing to keep twice.
            changeHere(*match, read, item);
            return;
        }
        // The same UID on both sides with different content and no common ground: keep both.
        bothChanged(*match, item, read);
    }

    // The record a file import makes of an item, when it makes one record of this module.
    std::optional<Texts> importedRecord(const std::string& text) const {
        formats::ImportSummary unused;
        const formats::EntriesRead read = formats::readEntries(text, captions_, unused);
        std::optional<Texts> record;
        for (const store::NewRecords& batch : read.batches) {
            if (batch.records.size() == 0)
                continue;
            if (batch.table != table_ || batch.records.size() != 1 || record)
                return std::nullopt;
            const std::vector<std::string_view> texts = batch.records[0];
            Texts ordered(store::moduleFields(table_).size());
            for (std::size_t i = 0; i < batch.fields.size() && i < texts.size(); ++i)
                if (const auto field = store::fieldNamed(table_, batch.fields[i]))
                    ordered[static_cast<std::size_t>(store::fieldIndex(*field))] = std::string(texts[i]);
            record = std::move(ordered);
        }
        return record;
    }

    // A record here that no server item is linked to and holds the same texts; the index is made on first
    // need, after the known items have claimed theirs.
    Local* unlinkedWithHash(const std::string& hash) {
        if (!byHashMade_) {
            for (Local& local : locals_)
                if (!local.linked)
                    byHash_.emplace(local.hash, &local);
            byHashMade_ = true;
        }
        for (auto [candidate, end] = byHash_.equal_range(hash); candidate != end; ++candidate)
            if (!candidate->second->linked)
                return candidate->second;
        return nullptr;
    }

    store::Connection& connection_;
    store::Table table_;
    RemoteCollection& remote_;
    const formats::Captions& captions_;
    const SyncOptions& options_;
    ModuleSummary summary_;

    std::deque<Local> locals_; // a deque, so the pointers below stay valid as records are added
    std::unordered_map<std::int64_t, Local*> byRowid_;
    std::unordered_map<std::string, Local*> byUid_;
    std::unordered_multimap<std::string, Local*> byHash_;
    bool byHashMade_ = false;
    std::map<std::string, SyncItem> state_;
    std::string token_;
    store::SyncCollection stored_; // as the file held it when the sync began
    std::string tagBefore_;        // the ctag read before the listing; empty when not read
    bool wroteThere_ = false;
    std::map<std::string, std::string> remoteEtags_;
    std::map<std::string, Read> reads_;
    std::map<std::string, std::optional<SyncItem>> noted_;
    std::vector<Upload> uploads_;
    std::unique_ptr<store::SyncWrite> step_;
    std::size_t writesInStep_ = 0;
    // Kept from the first look at the window's edits in a step until the step is committed.
    std::optional<store::EditsInProgress::Hold> editsHold_;
};

} // namespace

ModuleSummary syncModule(store::Connection& connection, store::Table table, RemoteCollection& remote,
                         const formats::Captions& captions, const SyncOptions& options) {
    return ModuleRun(connection, table, remote, captions, options).run();
}

} // namespace davsync
