#pragma once

#include "store/Database.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace store {

class RowidReader;

// A cursor over one whole table in rowid order, with a buffer holding the texts of the current record.
// Bound fields are views of that buffer. A changed buffer is written by update(), by any move off the
// record and by close(). Every operation that cannot be carried out returns false (or an empty result)
// and leaves the cursor as it was; callers may ignore that, as the organizer's handlers do.
//
// The cursor stands on a rowid, and every move is one seek through the table's b-tree that reads one row,
// so opening and moving cost the same at any size. Positions (AbsolutePosition, RecordCount) need the
// table's rowids in order; reading them visits every leaf page of the table, which for entries of a few
// kilobytes is most of the table, so a worker thread reads them over its own read-only connection while
// the source is already in use, started when the count is first asked for (a small file is read at once)
// (bench/record_source_bench.cpp measures the alternatives). An operation that needs a position before they
// are read waits for them; knownRecordCount() never waits. The list is then kept right by the source's own
// additions and removals, and Refresh reads it again only when something other than this source added or
// removed rows.
//
// The record set is the table as it was when the source opened or was last refreshed, with the source's
// own additions: rows appended by anyone else after that are not in it.
class RecordSource {
public:
    enum class Mode { Browse, Editing, Adding };
    using Listener = std::function<void()>;

    // A record source over a table of an open connection; a null connection gives a source on which
    // every operation fails and every field reads empty.
    RecordSource(std::shared_ptr<Connection> connection, Table table);
    ~RecordSource();
    RecordSource(const RecordSource&) = delete;
    RecordSource& operator=(const RecordSource&) = delete;

    bool isOpen() const { return connection_ != nullptr; }
    // Lets go of the file for good: pending changes are dropped, no record is current, and from here
    // on the source behaves as one that did not open. For a file found unusable after opening.
    void detach();
    Table table() const { return table_; }
    const std::shared_ptr<Connection>& connection() const { return connection_; }

    // Moves. Each writes a pending change first; if that write fails the move does not happen.
    bool moveFirst();
    bool moveLast();
    bool moveNext();     // from before the first record reaches the first
    bool movePrevious(); // from the first record leaves no record current (before the first)

    // Finds on a criterion of the form  field='text'  (field name in any letter case; the text is
    // everything between the first "='" and the final "'"). The text is compared exactly.
    bool findFirst(std::string_view criterion);
    bool findNext(std::string_view criterion);
    bool noMatch() const { return noMatch_; }

    // Number of records; 0 for a source that did not open. Waits for the positions when they are
    // still being read.
    long recordCount() const;
    // The number of records when the positions are read, without waiting; asking starts the worker
    // that reads them.
    std::optional<long> knownRecordCount() const;
    // 0-based index of the current record; -1 when none is current. Known at once after a move from
    // the first record or by position; otherwise it waits for the positions when they are still read.
    long absolutePosition() const;
    // Makes the record at the index current; false (and no move) when out of range. Index 0 never
    // waits; any other index may wait for the positions.
    bool setAbsolutePosition(long index);
    // Whether a record follows the current one (one seek; never waits for the positions).
    bool hasRecordAfterCurrent() const;
    // Whether a record precedes the current one (one seek; never waits for the positions).
    bool hasRecordBeforeCurrent() const;

    // Whether the positions have been read (and recordCount() and positionOfRowid() answer at once);
    // asking starts the worker that reads them.
    bool positionsKnown() const;
    // Whether a worker is still reading the positions; asking starts it. False once it has ended, also
    // when it could not read them: positionsKnown() then stays false until recordCount() or a position
    // asked for reads them on this thread.
    bool positionsBeingRead() const;
    // Called when the worker has read the positions after opening or after a Refresh that reads them
    // again, on that worker's thread: the listener must not touch the source there, nor wait for the
    // source's own thread, only hand the news to it. Called at once, on this thread, when the worker has
    // already finished. Should the worker have failed, the news comes all the same and recordCount()
    // then reads the positions on the source's thread.
    void setPositionsListener(Listener listener);

    bool addNew();
    bool edit();
    bool update();
    bool deleteCurrent();
    bool refresh();
    // Reads the current record's texts again from the file, keeping the fields changed in the buffer, so
    // a record about to be edited shows what another connection (a sync) wrote meanwhile. False, with the
    // buffer as it was, when no record is current or the file no longer holds it.
    bool rereadCurrent();

    // Writes a pending change; true when there was nothing to write or the write succeeded.
    bool close();

    // Why the last write of a pending change failed, as a sentence naming the file and the system's
    // reason ("No space left on device"); empty after a write that succeeded. The change stays pending.
    const std::string& writeProblem() const { return writeProblem_; }
    // Called with writeProblem() whenever a write of this source fails (a pending change written by a
    // move, Update, an addition, a removal, a field stored at once), so the user hears of every one.
    using WriteFailureListener = std::function<void(const std::string&)>;
    void setWriteFailureListener(WriteFailureListener listener) {
        writeFailureListener_ = std::move(listener);
    }

    // What became of the last write of a pending change. RecordGone: the record being changed was
    // removed meanwhile (by another program on the same file) and the change stays pending, its texts
    // in the buffer; writeProblem() then says so.
    enum class WriteOutcome { Written, Refused, RecordGone };
    WriteOutcome writeOutcome() const { return writeOutcome_; }
    // Asked when a pending change finds its record gone. AddAsNew appends the buffer's texts as a new
    // record at the end, which becomes current, and the write that asked goes on; KeepPending leaves
    // the change pending and that write fails. Without a handler the change is kept.
    enum class GoneRecordChoice { AddAsNew, KeepPending };
    using GoneRecordHandler = std::function<GoneRecordChoice()>;
    void setGoneRecordHandler(GoneRecordHandler handler) { goneRecordHandler_ = std::move(handler); }

    Mode mode() const { return mode_; }
    bool hasCurrentRecord() const;
    bool isDirty() const { return dirty_; }

    // The buffer. Field names match without regard to letter case; unknown names read empty.
    std::string field(std::string_view name) const;
    const std::vector<std::string>& values() const { return values_; }
    // Sets a field of the buffer and marks the record changed; false for an unknown field.
    bool setField(std::string_view name, std::string value);
    // The same for a change made by the program rather than typed: the bound fields show it.
    bool setFieldAndShow(std::string_view name, std::string value);

    // Stores one field of the current record in the file at once, leaving any other pending change
    // of the record pending. While a new record is being added it only sets the buffer.
    bool storeFieldNow(std::string_view name, const std::string& value);

    // The rowid of the current record, if any.
    std::optional<std::int64_t> currentRowid() const;
    // Position of a rowid in the table's order; -1 when it is not in the record set. Waits for the
    // positions when they are still being read.
    long positionOfRowid(std::int64_t rowid) const;

    // Called after every change of the buffer made by the source (moves, finds, addNew, refresh...),
    // not after setField.
    int addListener(Listener listener);
    void removeListener(int id);
    // While held, listeners hear of the buffer's changes once, when the hold is released: a series of
    // moves of which only the last is meant to be seen shows only that one.
    void holdNotifications() { notificationsHeld_ = true; }
    void releaseNotifications();

    // Navigator state: whether the on-screen record navigator lets the user move.
    bool navigatorEnabled() const { return navigatorEnabled_; }
    void setNavigatorEnabled(bool enabled);
    int addNavigatorListener(Listener listener);

private:
    // Where the cursor stands. Removed: on the gap a deleteCurrent() left, between the record before
    // the removed one and the one after it.
    enum class Place { BeforeFirst, OnRecord, Removed, AfterLast };
    enum class Seek { First, Last, After, Before, Exactly };
    enum class Found { Row, None, Failed };

    // Reads the row a seek from rowid reaches (within the record set) into the buffer and stands on it.
    Found seek(Seek kind, std::int64_t rowid = 0);
    void standBefore();
    void standAfter();
    bool writePending();
    // Writes the changed fields of a record; false when no such record is in the table (nothing to
    // write counts as written). Throws SQLite::Exception.
    bool writeChangedFields(std::int64_t rowid, const std::vector<std::string>& values,
                            const std::vector<bool>& changed);
    void clearWriteProblem();
    // Records why a write failed and tells the listener; returns false for the caller to return.
    bool failWrite(std::string problem);
    // The pending change's record is gone: asks the handler and adds the texts as a new record or
    // keeps them pending. Returns whether the change is in the file.
    bool recordGone();
    // Asks the handler; false (the reason in writeProblem()) when the texts are to stay pending.
    bool addGoneRecordAsNew();
    bool recordExists(std::int64_t rowid);
    bool appendBufferAsNewRecord();
    // Appends a record of the given texts at the end of the table; its rowid. Throws SQLite::Exception.
    std::int64_t insertRecord(SQLite::Database& db, const std::vector<std::string>& values);
    void clearBuffer();
    void notify();
    bool find(std::string_view criterion, std::int64_t afterRowid);

    // Positions: the rowids in order, read by a worker, plus the source's own changes since.
    void readPositionsAnew();
    // Starts the worker that reads the positions, once they are asked for.
    void startReader() const;
    // Tells the positions listener of positions read on this thread instead.
    void tellPositionsReadHere() const;
    const std::vector<std::int64_t>& positions() const;
    std::optional<std::vector<std::int64_t>> readRowidsHere() const;
    void takePositionsIfRead() const;
    void adopt(std::vector<std::int64_t> rowids) const;
    void noteInserted(std::int64_t rowid);
    void noteRemoved(std::int64_t rowid);
    bool rowsChangedByOthers() const;

    std::shared_ptr<Connection> connection_;
    std::string writeProblem_;
    WriteFailureListener writeFailureListener_;
    WriteOutcome writeOutcome_ = WriteOutcome::Written;
    GoneRecordHandler goneRecordHandler_;
    Table table_;
    // "SELECT rowid, <every field as the file spells it> FROM <table>", the start of every seek.
    std::string selectColumns_;

    Place place_ = Place::BeforeFirst;
    // OnRecord: the current record. Removed: the record removed.
    std::int64_t rowid_ = 0;
    // The index of the current record (OnRecord) or of the record after the gap (Removed), when the
    // moves since the last known index tell it; only used until the positions are read.
    std::optional<long> knownIndex_;
    Place placeBeforeAdd_ = Place::BeforeFirst;
    std::optional<long> knownIndexBeforeAdd_;

    // The highest rowid in the record set; none when it is empty.
    std::optional<std::int64_t> lastRowid_;
    // The highest rowid when the positions were last read from scratch: the reader's bound.
    std::optional<std::int64_t> snapshotLastRowid_;
    mutable std::unique_ptr<RowidReader> reader_;
    mutable bool readerDue_ = false;
    int readerGeneration_ = 0;
    mutable std::optional<std::vector<std::int64_t>> rowids_;
    // Own additions (true) and removals since the reader started, replayed over what it read.
    mutable std::vector<std::pair<bool, std::int64_t>> ownChanges_;
    // What the connection told when the positions were last read from scratch, plus own changes.
    std::int64_t dataVersion_ = 0;
    std::uint64_t rowChangesSeen_ = 0;

    // The positions listener, shared with the worker thread. pending: a read runs whose news has not
    // been told; generation tells the current read from one that was replaced.
    struct PositionsNews {
        std::mutex mutex;
        Listener listener;
        bool pending = false;
        int generation = 0;
    };
    std::shared_ptr<PositionsNews> positionsNews_ = std::make_shared<PositionsNews>();

    // A change made while browsing and still pending when an addition began: written with the new
    // record, dropped with it by a Refresh (Cancel).
    struct HeldChange {
        std::int64_t rowid;
        std::vector<std::string> values;
        std::vector<bool> changed;
    };
    std::optional<HeldChange> heldChange_;

    Mode mode_ = Mode::Browse;
    bool dirty_ = false;
    bool noMatch_ = false;
    std::vector<std::string> values_;
    std::vector<bool> changed_;
    bool navigatorEnabled_ = true;
    std::vector<std::pair<int, Listener>> listeners_;
    std::vector<std::pair<int, Listener>> navigatorListeners_;
    int nextListenerId_ = 1;
    bool notificationsHeld_ = false;
    bool notificationMissed_ = false;
};

// Parses a find criterion  field='text'  into the field name and the text. False when it is not of
// that form.
bool parseCriterion(std::string_view criterion, std::string& field, std::string& value);

} // namespace store
