/*
 * Walks the records of one table as a cursor with an edit buffer. Moves and finds first hand
 * pending changes to writePending and give up when that write is refused; seek then loads one row
 * into the buffer and tells the listeners. Stepping compares rowids in SQL, so it needs no list of
 * positions; the sorted rowid list, read here for a small file and by a worker otherwise, serves
 * counts and indexes. Until that list is there, ownChanges_ collects this source's inserts and
 * removals. Writes ask admitWrite first, and positions are adjusted only after a write has
 * succeeded.
 */
#include "store/RecordSource.h"

#include "store/Log.h"
#include "store/RecordIdentity.h"
#include "store/RowidReader.h"
#include "store/WriteFailure.h"

#include <SQLiteCpp/Statement.h>
#include <algorithm>
#include <filesystem>
#include <limits>

namespace store {

// Splits a criterion of the form Name='value'. For "City='Rome'" the mark ='  is found at 4, so
// the name is the first 4 characters and the value starts at 6 with 11 - 4 - 3 = 4 characters. The
// size test keeps "City='" from using its opening quote as the closing one, while "City=''" gives
// an empty value. On false, field and value are left as they were.
bool parseCriterion(std::string_view criterion, std::string& field, std::string& value) {
    const auto equals = criterion.find("='");
    if (equals == std::string_view::npos || equals == 0)
        return false;
    if (criterion.size() < equals + 3 || criterion.back() != '\'')
        return false;
    std::string_view name = criterion.substr(0, equals);
    while (!name.empty() && name.front() == ' ')
        name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ')
        name.remove_suffix(1);
    if (name.empty())
        return false;
    field.assign(name);
    value.assign(criterion.substr(equals + 2, criterion.size() - equals - 3));
    return true;
}

namespace {

int indexOfField(Table table, std::string_view name) {
    const auto& fields = tableFields(table);
    for (size_t i = 0; i < fields.size(); ++i)
        if (equalsIgnoringCase(fields[i], name))
            return static_cast<int>(i);
    return -1;
}

} // namespace

// A source without a connection is allowed and acts as an empty book. The select list starts with
// rowid, so field i of the buffer is column i + 1 of each row seek reads.
RecordSource::RecordSource(std::shared_ptr<Connection> connection, Table table)
    : connection_(std::move(connection)), table_(table) {
    clearBuffer();
    if (!connection_)
        return;
    selectColumns_ = "SELECT rowid";
    for (const std::string& column : connection_->columns(table_))
        selectColumns_ += "," + quoteIdentifier(column);
    selectColumns_ += " FROM " + quoteIdentifier(connection_->table(table_));
    try {
        readPositionsAnew();
    } catch (const std::exception&) {
        logCaughtFailure(std::string(tableName(table_)) + ": positions unread, the book is shown empty");
        // Letting the connection go puts the source on the same paths as one made without a
        // connection, so nothing is written to a table that could not be read.
        connection_.reset();
        return;
    }
    if (seek(Seek::First) == Found::Row)
        knownIndex_ = 0;
}

RecordSource::~RecordSource() {
    close();
    // Stops the worker before the members it reports to go away.
    reader_.reset();
}

// With no connection there is nothing to write, so this answers true where writePending would
// answer false. On false the change is still pending and the caller can ask the user before the
// source goes.
bool RecordSource::close() {
    if (!connection_)
        return true;
    return writePending();
}

void RecordSource::clearBuffer() {
    values_.assign(tableFields(table_).size(), std::string());
    changed_.assign(values_.size(), false);
    dirty_ = false;
}

// However many notifications were missed while held, the listeners hear one. The hold is lifted
// first, since notify would otherwise just note another miss.
void RecordSource::releaseNotifications() {
    notificationsHeld_ = false;
    if (notificationMissed_) {
        notificationMissed_ = false;
        notify();
    }
}

void RecordSource::notify() {
    if (notificationsHeld_) {
        notificationMissed_ = true;
        return;
    }
    // Copy: a listener may add or remove listeners.
    auto listeners = listeners_;
    for (auto& [id, listener] : listeners)
        listener();
}

// Loads one row into the buffer, replacing whatever was typed there, so callers settle pending
// changes beforehand. When no row matches, the buffer, place and rowid stay as they were and the
// caller decides where to stand. knownIndex_ is left to the caller too, because a rowid alone does
// not tell its index.
RecordSource::Found RecordSource::seek(Seek kind, std::int64_t rowid) {
    if (!connection_ || (kind != Seek::Exactly && !lastRowid_))
        return Found::None;
    // ?1 keeps every seek inside the record set; rows appended by others lie beyond it.
    std::string sql = selectColumns_;
    // With lastRowid_ at 40, a row 41 appended by another program is not reached: After 40 finds
    // nothing. Exactly uses ?1 for the wanted rowid itself and so is not held to that bound.
    switch (kind) {
    case Seek::First:
        sql += " WHERE rowid <= ?1 ORDER BY rowid LIMIT 1";
        break;
    case Seek::Last:
        sql += " WHERE rowid <= ?1 ORDER BY rowid DESC LIMIT 1";
        break;
    case Seek::After:
        sql += " WHERE rowid > ?2 AND rowid <= ?1 ORDER BY rowid LIMIT 1";
        break;
    case Seek::Before:
        sql += " WHERE rowid < ?2 AND rowid <= ?1 ORDER BY rowid DESC LIMIT 1";
        break;
    case Seek::Exactly:
        sql += " WHERE rowid = ?1";
        break;
    }
    try {
        SQLite::Statement query(connection_->db(), sql);
        query.bind(1, static_cast<int64_t>(kind == Seek::Exactly ? rowid : *lastRowid_));
        if (kind == Seek::After || kind == Seek::Before)
            query.bind(2, static_cast<int64_t>(rowid));
        if (!query.executeStep())
            return Found::None;
        clearBuffer();
        rowid_ = query.getColumn(0).getInt64();
        for (size_t i = 0; i < values_.size(); ++i)
            values_[i] = query.getColumn(static_cast<int>(i + 1)).getString();
    } catch (const SQLite::Exception&) {
        logCaughtFailure(std::string(tableName(table_)) + ": a record cannot be read");
        return Found::Failed;
    }
    place_ = Place::OnRecord;
    notify();
    return Found::Row;
}

void RecordSource::standBefore() {
    place_ = Place::BeforeFirst;
    knownIndex_.reset();
    clearBuffer();
    notify();
}

void RecordSource::standAfter() {
    place_ = Place::AfterLast;
    knownIndex_.reset();
    clearBuffer();
    notify();
}

bool RecordSource::hasCurrentRecord() const {
    return connection_ && place_ == Place::OnRecord;
}

std::optional<std::int64_t> RecordSource::currentRowid() const {
    if (!hasCurrentRecord())
        return std::nullopt;
    return rowid_;
}

// ---- Positions ----

void RecordSource::readPositionsAnew() {
    // The old worker goes first, and the list and the changes waiting for it go together: changes
    // noted against an old snapshot must not be replayed on a new one.
    reader_.reset();
    rowids_.reset();
    ownChanges_.clear();
    SQLite::Database& db = connection_->db();
    // Read before the rowids: a commit by another connection during the reading then shows as a
    // changed version at the next refresh, instead of being taken as already seen.
    dataVersion_ = db.execAndGet("PRAGMA data_version").getInt64();
    rowChangesSeen_ = connection_->rowsAddedOrRemoved(table_);
    const SQLite::Column last =
        db.execAndGet("SELECT max(rowid) FROM " + quoteIdentifier(connection_->table(table_)));
    // max(rowid) is null for an empty table, which leaves lastRowid_ without a value; seek then
    // finds nothing for any kind but Exactly.
    lastRowid_ = last.isNull() ? std::nullopt : std::optional<std::int64_t>(last.getInt64());
    // lastRowid_ grows with this source's own inserts, while this copy stays put. It bounds the
    // list to be read, and later own inserts reach that list through ownChanges_.
    snapshotLastRowid_ = lastRowid_;
    // A small file is read here in a millisecond or two, so its count is known as the window shows; a
    // bigger one is left to the worker (reading the rowids of a table of long entries reads most of its
    // pages: 11 ms of start-up for a file of 5 MB).
    constexpr std::uintmax_t kReadHereUpTo = 1u << 20;
    std::error_code sizeError;
    const std::uintmax_t fileSize = std::filesystem::file_size(connection_->path(), sizeError);
    // The limit is 1 << 20, that is 1,048,576 bytes. When the size cannot be told, or the reading
    // here fails, the worker gets the job.
    if (!sizeError && fileSize <= kReadHereUpTo) {
        if (auto read = readRowidsHere()) {
            rowids_ = std::move(*read);
            readerDue_ = false;
            std::lock_guard lock(positionsNews_->mutex);
            positionsNews_->pending = false;
            // The new generation makes a late report of an earlier worker count for nothing, also
            // when no new worker follows.
            ++positionsNews_->generation;
            return;
        }
    }
    {
        std::lock_guard lock(positionsNews_->mutex);
        positionsNews_->pending = true;
        // The worker to come reports with this number, and only a report with the current number
        // is passed on.
        readerGeneration_ = ++positionsNews_->generation;
    }
    // The worker starts when someone first asks for the count, so a module nobody looks at costs nothing.
    readerDue_ = true;
}

// Does nothing unless a reading is due, so the queries that call it may do so repeatedly.
// readerDue_ is cleared here, so a worker that fails is not started again until the positions are
// read anew.
void RecordSource::startReader() const {
    if (!readerDue_ || reader_ || rowids_ || !connection_)
        return;
    readerDue_ = false;
    auto news = positionsNews_;
    const int generation = readerGeneration_;
    // The callback holds the news and its generation rather than this object. If worker 3 reports
    // after a refresh has made the generation 4, it returns without a word.
    reader_ = std::make_unique<RowidReader>(connection_->path(), connection_->table(table_),
                                            snapshotLastRowid_, [news, generation] {
                                                Listener listener;
                                                {
                                                    std::lock_guard lock(news->mutex);
                                                    if (news->generation != generation)
                                                        return;
                                                    news->pending = false;
                                                    // Copied under the lock and called outside it, so
                                                    // that a listener may call setPositionsListener
                                                    // without waiting for a mutex its own thread holds.
                                                    listener = news->listener;
                                                }
                                                if (listener)
                                                    listener();
                                            });
}

// Tells the listener when this thread got the list before the worker's report. Whoever clears
// pending first does the telling, so one reading is announced once.
void RecordSource::tellPositionsReadHere() const {
    readerDue_ = false;
    Listener listener;
    {
        std::lock_guard lock(positionsNews_->mutex);
        if (!positionsNews_->pending || positionsNews_->generation != readerGeneration_)
            return;
        positionsNews_->pending = false;
        listener = positionsNews_->listener;
    }
    if (listener)
        listener();
}

// Brings a list read from the file up to date with this source's own changes. With 1, 2, 5 read
// and the changes "insert 6, remove 2" waiting, the result is 1, 5, 6; had the reader seen 6
// already, it would not be put in twice. The list must be sorted, as each change is placed by
// binary search.
void RecordSource::adopt(std::vector<std::int64_t> rowids) const {
    // Each own change sets its rowid's presence outright, so replaying all of them in order is right
    // whatever the reader saw of them.
    for (const auto& [inserted, rowid] : ownChanges_) {
        auto at = std::lower_bound(rowids.begin(), rowids.end(), rowid);
        const bool present = at != rowids.end() && *at == rowid;
        if (inserted && !present)
            rowids.insert(at, rowid);
        else if (!inserted && present)
            rowids.erase(at);
    }
    ownChanges_.clear();
    rowids_ = std::move(rowids);
}

// Takes the worker's list only once it has finished, so callers on the window's thread do not
// wait. A worker that ended without a list is dropped, and the positions stay unknown until
// positions() reads them here or a refresh starts over.
void RecordSource::takePositionsIfRead() const {
    if (rowids_ || !reader_ || !reader_->finished())
        return;
    auto read = reader_->take();
    reader_.reset();
    if (read)
        adopt(std::move(*read));
}

// An empty table gives an empty list, which is a valid answer; no value means the reading failed.
std::optional<std::vector<std::int64_t>> RecordSource::readRowidsHere() const {
    std::vector<std::int64_t> rowids;
    if (!snapshotLastRowid_)
        return rowids;
    try {
        SQLite::Statement query(connection_->db(), "SELECT rowid FROM " +
                                                       quoteIdentifier(connection_->table(table_)) +
                                                       " WHERE rowid <= ? ORDER BY rowid");
        query.bind(1, static_cast<int64_t>(*snapshotLastRowid_));
        while (query.executeStep())
            rowids.push_back(query.getColumn(0).getInt64());
    } catch (const SQLite::Exception&) {
        logCaughtFailure(std::string(tableName(table_)) + ": positions unread here, left to the worker");
        return std::nullopt;
    }
    return rowids;
}

// Gives the sorted rowids, reading them on this thread if need be, so it can take long on a big
// file. After a failure it returns an empty list but keeps rowids_ unset, and the next call tries
// again. The reference is into rowids_ and does not outlast a change of the positions.
const std::vector<std::int64_t>& RecordSource::positions() const {
    static const std::vector<std::int64_t> none;
    if (!connection_)
        return none;
    if (!rowids_) {
        std::optional<std::vector<std::int64_t>> read;
        if (reader_) {
            read = reader_->take();
            reader_.reset();
        }
        // A worker that could not read (the file busy past its patience, say), or one not started yet,
        // leaves it to this thread.
        if (!read)
            read = readRowidsHere();
        if (!read)
            return none;
        adopt(std::move(*read));
        tellPositionsReadHere();
    }
    return *rowids_;
}

// Call only after the insert is committed. The rowid goes to its sorted place, not simply to the
// end: 4 put into 1, 2, 5 gets index 2. Without a list yet, the change waits for adopt.
void RecordSource::noteInserted(std::int64_t rowid) {
    if (rowids_)
        rowids_->insert(std::upper_bound(rowids_->begin(), rowids_->end(), rowid), rowid);
    else
        ownChanges_.emplace_back(true, rowid);
    lastRowid_ = lastRowid_ ? std::max(*lastRowid_, rowid) : rowid;
    // The connection's count tells other sources on the same connection that their positions are
    // stale. Raising rowChangesSeen_ with it keeps this source from taking its own change for
    // someone else's.
    connection_->noteRowsAddedOrRemoved(table_);
    ++rowChangesSeen_;
}

// lastRowid_ is not lowered: it is an upper bound and need not name a record that still exists.
void RecordSource::noteRemoved(std::int64_t rowid) {
    if (rowids_) {
        auto at = std::lower_bound(rowids_->begin(), rowids_->end(), rowid);
        if (at != rowids_->end() && *at == rowid)
            rowids_->erase(at);
    } else {
        ownChanges_.emplace_back(false, rowid);
    }
    connection_->noteRowsAddedOrRemoved(table_);
    ++rowChangesSeen_;
}

// Two signs are needed, because SQLite's data_version does not move for commits made on the asking
// connection; the row count covers those. A commit elsewhere that changed only texts also counts
// as a change, at the price of reading the positions again. The query may throw, which refresh
// catches.
bool RecordSource::rowsChangedByOthers() const {
    if (connection_->rowsAddedOrRemoved(table_) != rowChangesSeen_)
        return true;
    // Another connection's commit, this program's or another's, changes the data version.
    return connection_->db().execAndGet("PRAGMA data_version").getInt64() != dataVersion_;
}

// Waits for the whole list when it has not been read; knownRecordCount is the one to ask where the
// window must not stall.
long RecordSource::recordCount() const {
    return static_cast<long>(positions().size());
}

// Starts the worker if it is due and answers without a value until the list is in. A source with
// no connection has a known count of 0.
std::optional<long> RecordSource::knownRecordCount() const {
    if (!connection_)
        return 0;
    startReader();
    takePositionsIfRead();
    if (!rowids_)
        return std::nullopt;
    return static_cast<long>(rowids_->size());
}

bool RecordSource::positionsKnown() const {
    if (!connection_)
        return true;
    startReader();
    takePositionsIfRead();
    return rowids_.has_value();
}

// False while positions are unknown means that the worker ended without a list, so waiting for it
// is pointless.
bool RecordSource::positionsBeingRead() const {
    if (!connection_)
        return false;
    startReader();
    takePositionsIfRead();
    return !rowids_ && reader_ != nullptr;
}

// Storing the listener and reading pending happen under one lock. A worker finishing meanwhile
// therefore either finds the new listener or has already cleared pending, in which case the
// listener is called here; it cannot miss the news.
void RecordSource::setPositionsListener(Listener listener) {
    bool toldAlready = false;
    {
        std::lock_guard lock(positionsNews_->mutex);
        positionsNews_->listener = listener;
        toldAlready = !positionsNews_->pending;
    }
    if (toldAlready && listener)
        listener();
}

long RecordSource::absolutePosition() const {
    if (mode_ == Mode::Adding || !hasCurrentRecord())
        return -1;
    takePositionsIfRead();
    // The index the moves have kept count of spares reading the whole list just to show where the
    // record stands. Once the list is there it takes precedence.
    if (!rowids_ && knownIndex_)
        return *knownIndex_;
    const auto& rowids = positions();
    auto found = std::lower_bound(rowids.begin(), rowids.end(), rowid_);
    // A current record missing from the list, as one removed behind this source's back may be, has
    // no position.
    if (found == rowids.end() || *found != rowid_)
        return -1;
    return static_cast<long>(found - rowids.begin());
}

long RecordSource::positionOfRowid(std::int64_t rowid) const {
    const auto& rowids = positions();
    auto found = std::lower_bound(rowids.begin(), rowids.end(), rowid);
    if (found == rowids.end() || *found != rowid)
        return -1;
    return static_cast<long>(found - rowids.begin());
}

// Asks the file instead of the positions, so it is quick before they are read. From a gap left by
// a removal, rowid_ still holds the removed rowid, and the question is whether a record follows
// the gap. A failed read answers false.
bool RecordSource::hasRecordAfterCurrent() const {
    if (!connection_ || !lastRowid_ || place_ == Place::AfterLast)
        return false;
    try {
        SQLite::Statement query(connection_->db(), "SELECT 1 FROM " +
                                                       quoteIdentifier(connection_->table(table_)) +
                                                       " WHERE rowid > ?1 AND rowid <= ?2 LIMIT 1");
        if (place_ == Place::BeforeFirst)
            query.bind(1, std::numeric_limits<int64_t>::min());
        else
            query.bind(1, static_cast<int64_t>(rowid_));
        query.bind(2, static_cast<int64_t>(*lastRowid_));
        return query.executeStep();
    } catch (const SQLite::Exception&) {
        logCaughtFailure(std::string(tableName(table_)) + ": whether a record follows cannot be read");
        return false;
    }
}

// Needs no bound from lastRowid_, since the current rowid already limits the search from above.
bool RecordSource::hasRecordBeforeCurrent() const {
    if (!connection_ || place_ != Place::OnRecord)
        return false;
    try {
        SQLite::Statement query(connection_->db(), "SELECT 1 FROM " +
                                                       quoteIdentifier(connection_->table(table_)) +
                                                       " WHERE rowid < ?1 LIMIT 1");
        query.bind(1, static_cast<int64_t>(rowid_));
        return query.executeStep();
    } catch (const SQLite::Exception&) {
        logCaughtFailure(std::string(tableName(table_)) + ": whether a record comes before cannot be read");
        return false;
    }
}

// Lets the file go without writing: typed text, a held change and a running addition are dropped,
// so a caller that wants them kept calls close first. Ordinary listeners stay registered and hear
// that the source is now empty.
void RecordSource::detach() {
    reader_.reset();
    {
        std::lock_guard lock(positionsNews_->mutex);
        positionsNews_->listener = nullptr;
        positionsNews_->pending = false;
        // Together with dropping the listener, this silences a report the worker may still have
        // been making.
        ++positionsNews_->generation;
    }
    connection_.reset();
    readerDue_ = false;
    heldChange_.reset();
    clearWriteProblem();
    mode_ = Mode::Browse;
    place_ = Place::BeforeFirst;
    rowids_.reset();
    lastRowid_.reset();
    knownIndex_.reset();
    clearBuffer();
    notify();
}

// ---- Writing ----

void RecordSource::clearWriteProblem() {
    writeProblem_.clear();
    writeOutcome_ = WriteOutcome::Written;
}

// Always answers false, so callers can return its result directly. It leaves the buffer and the
// mode alone, so the same change can be tried again.
bool RecordSource::failWrite(std::string problem) {
    writeProblem_ = std::move(problem);
    writeOutcome_ = WriteOutcome::Refused;
    if (writeFailureListener_)
        writeFailureListener_(writeProblem_);
    return false;
}

// Settles whether text typed into a vanished record is to be added as a new one. Without a handler
// the change stays pending.
bool RecordSource::addGoneRecordAsNew() {
    // Put together before the question, because the handler may let the file go and the path could
    // then no longer be asked for.
    const std::string problem = "The entry being changed was removed from the organizer database file \"" +
                                connection_->path().string() + "\" by another program.";
    const GoneRecordChoice choice = goneRecordHandler_ ? goneRecordHandler_() : GoneRecordChoice::KeepPending;
    // The question lets the program's events run: the file may have been let go meanwhile.
    if (choice == GoneRecordChoice::AddAsNew && connection_)
        return true;
    writeProblem_ = problem;
    writeOutcome_ = WriteOutcome::RecordGone;
    return false;
}

bool RecordSource::recordGone() {
    return addGoneRecordAsNew() && appendBufferAsNewRecord();
}

bool RecordSource::recordExists(std::int64_t rowid) {
    try {
        SQLite::Statement query(connection_->db(), "SELECT 1 FROM " +
                                                       quoteIdentifier(connection_->table(table_)) +
                                                       " WHERE rowid=?");
        query.bind(1, static_cast<int64_t>(rowid));
        return query.executeStep();
    } catch (const SQLite::Exception&) {
        // Unknown: the write itself will tell.
        return true;
    }
}

// Stores a whole record, every field bound as text, and returns its rowid; for three columns the
// marks read "?,?,?". It opens no transaction, so callers run it inside writeInTransaction, which
// keeps the record and the identity step together.
std::int64_t RecordSource::insertRecord(SQLite::Database& db, const std::vector<std::string>& values) {
    const auto& columns = connection_->columns(table_);
    std::string sql = "INSERT INTO " + quoteIdentifier(connection_->table(table_)) + " (";
    std::string marks;
    for (size_t i = 0; i < columns.size(); ++i) {
        sql += (i ? "," : "") + quoteIdentifier(columns[i]);
        marks += i ? ",?" : "?";
    }
    sql += ") VALUES (" + marks + ")";
    SQLite::Statement insert(db, sql);
    for (size_t i = 0; i < values.size(); ++i)
        insert.bind(static_cast<int>(i + 1), values[i]);
    insert.exec();
    const std::int64_t added = db.getLastInsertRowid();
    // Without a uid this only removes an identity left by an earlier row of the same rowid, so the
    // new record does not inherit it.
    IdentityWrites(db, table_).added(added);
    return added;
}

// Stores all fields of the buffer, not only the changed ones, since no row is left to hold the
// others. A refused or failed write changes neither the buffer nor the positions.
bool RecordSource::appendBufferAsNewRecord() {
    if (!connection_->admitWrite())
        return failWrite(connection_->refusedWriteProblem());
    std::int64_t added = 0;
    std::string problem =
        writeInTransaction(*connection_, [&](SQLite::Database& db) { added = insertRecord(db, values_); });
    if (!problem.empty())
        return failWrite(std::move(problem));
    // The removed record leaves the positions before the new one comes, which may take its rowid.
    noteRemoved(rowid_);
    // The order also matters for changes still waiting: if the new record takes the removed rowid
    // 7, replaying "insert 7, remove 7" would leave it out of the list.
    noteInserted(added);
    rowid_ = added;
    knownIndex_.reset();
    changed_.assign(values_.size(), false);
    dirty_ = false;
    mode_ = Mode::Browse;
    notify();
    return true;
}

// Writes only the marked fields, so what another program put into the others survives. With the
// first and third of three columns marked, parameters 1 and 2 are their values and 3 is the rowid.
// False means that no row has this rowid; SQLite counts a matched row even when its values stay
// the same. With nothing marked it answers true without touching the file.
bool RecordSource::writeChangedFields(std::int64_t rowid, const std::vector<std::string>& values,
                                      const std::vector<bool>& changed) {
    std::string sql = "UPDATE " + quoteIdentifier(connection_->table(table_)) + " SET ";
    const auto& columns = connection_->columns(table_);
    bool first = true;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (!changed[i])
            continue;
        sql += (first ? "" : ",") + quoteIdentifier(columns[i]) + "=?";
        first = false;
    }
    if (first)
        return true;
    sql += " WHERE rowid=?";
    SQLite::Statement statement(connection_->db(), sql);
    int parameter = 1;
    for (size_t i = 0; i < columns.size(); ++i)
        if (changed[i])
            statement.bind(parameter++, values[i]);
    statement.bind(parameter, static_cast<int64_t>(rowid));
    return statement.exec() > 0;
}

// The single way out for pending changes, called before moves, finds and updates. True means that
// nothing is pending any more, also when there was nothing to write. On false the typed text and
// the mode are kept, so the caller must not move on and overwrite them.
bool RecordSource::writePending() {
    if (!connection_)
        return false;
    clearWriteProblem();
    if (mode_ == Mode::Adding) {
        std::optional<std::int64_t> added;
        // An addition nobody typed into is dropped rather than stored as an empty record; a change
        // held from browsing is written all the same.
        if (dirty_ || heldChange_) {
            if (!connection_->admitWrite())
                return failWrite(connection_->refusedWriteProblem());
            // A held change whose record is gone is asked about as an edit is: added before the new
            // record, or both kept pending.
            const bool heldGone = heldChange_ && !recordExists(heldChange_->rowid);
            // The question lets events run, so the addition or the held change may have ended
            // meanwhile; both are tested again before anything is written.
            if (heldGone && (!addGoneRecordAsNew() || mode_ != Mode::Adding || !heldChange_))
                return false;
            std::optional<std::int64_t> heldAdded;
            // The held change and the new record go in together or not at all.
            std::string problem = writeInTransaction(*connection_, [&](SQLite::Database& db) {
                if (heldGone)
                    heldAdded = insertRecord(db, heldChange_->values);
                else if (heldChange_)
                    writeChangedFields(heldChange_->rowid, heldChange_->values, heldChange_->changed);
                if (dirty_)
                    added = insertRecord(db, values_);
            });
            if (!problem.empty()) {
                added.reset();
                return failWrite(std::move(problem));
            }
            if (heldAdded) {
                // Positions follow only now that the transaction has succeeded, and before
                // heldChange_ is cleared, as its old rowid is needed here.
                noteRemoved(heldChange_->rowid);
                noteInserted(*heldAdded);
            }
            heldChange_.reset();
            if (added)
                noteInserted(*added);
        }
        mode_ = Mode::Browse;
        // Goes back to where the source stood before addNew. rowid_ was not touched by the
        // addition, so it still names that record; the buffer is left empty and the caller has to
        // load a record into it.
        place_ = placeBeforeAdd_;
        knownIndex_ = knownIndexBeforeAdd_;
        // From past the last record, the new record is the one now standing there.
        if (place_ == Place::AfterLast && added) {
            place_ = Place::OnRecord;
            rowid_ = *added;
            knownIndex_.reset();
        }
        clearBuffer();
        return true;
    }
    if (dirty_ && hasCurrentRecord()) {
        if (!connection_->admitWrite())
            return failWrite(connection_->refusedWriteProblem());
        bool found = true;
        try {
            // One UPDATE is a transaction of its own in SQLite, so none is opened here.
            found = writeChangedFields(rowid_, values_, changed_);
        } catch (const SQLite::Exception& failure) {
            return failWrite(store::writeProblem(*connection_, failure));
        }
        // No row was matched, so the record was removed by someone else. recordGone either stores
        // the buffer as a new record, which also ends the edit, or leaves it pending.
        if (!found)
            return recordGone();
    }
    // The values stay, being what the file now holds; only the marks of change go.
    changed_.assign(values_.size(), false);
    dirty_ = false;
    mode_ = Mode::Browse;
    return true;
}

// ---- Moves ----

bool RecordSource::moveFirst() {
    if (!writePending())
        return false;
    switch (seek(Seek::First)) {
    case Found::Row:
        knownIndex_ = 0;
        return true;
    case Found::None:
        standBefore();
        return false;
    case Found::Failed:
        break;
    }
    return false;
}

bool RecordSource::moveLast() {
    if (!writePending())
        return false;
    switch (seek(Seek::Last)) {
    case Found::Row:
        // The last index depends on the count, which may not be known yet; absolutePosition finds
        // it when asked.
        knownIndex_.reset();
        return true;
    case Found::None:
        standBefore();
        return false;
    case Found::Failed:
        break;
    }
    return false;
}

// Stepping off the last record counts as a move and answers true, with no record current; a
// further call answers false. place_ is looked at after writePending, which may have ended an
// addition and put the earlier place back.
bool RecordSource::moveNext() {
    if (!connection_ || !writePending())
        return false;
    Found found = Found::None;
    std::optional<long> index;
    switch (place_) {
    case Place::AfterLast:
        return false;
    case Place::BeforeFirst:
        found = seek(Seek::First);
        index = 0;
        break;
    case Place::OnRecord:
        if (knownIndex_)
            index = *knownIndex_ + 1;
        found = seek(Seek::After, rowid_);
        break;
    case Place::Removed:
        // The record after the gap has the index the removed one had.
        index = knownIndex_;
        found = seek(Seek::After, rowid_);
        break;
    }
    if (found == Found::Failed)
        return false;
    if (found == Found::None) {
        standAfter();
        return true;
    }
    knownIndex_ = index;
    return true;
}

// Mirrors moveNext: stepping before the first record answers true, and only a further call answers
// false. Coming back from past the end lands on the last record with its index unknown.
bool RecordSource::movePrevious() {
    if (!connection_ || !writePending())
        return false;
    Found found = Found::None;
    std::optional<long> index;
    switch (place_) {
    case Place::BeforeFirst:
        return false;
    case Place::OnRecord:
    case Place::Removed:
        if (knownIndex_)
            index = *knownIndex_ - 1;
        found = seek(Seek::Before, rowid_);
        break;
    case Place::AfterLast:
        found = seek(Seek::Last);
        break;
    }
    if (found == Found::Failed)
        return false;
    if (found == Found::None) {
        standBefore();
        return true;
    }
    knownIndex_ = index;
    return true;
}

// Indexes count from 0 in rowid order. Any index but 0 needs the whole list, which is read here if
// the worker has not delivered it.
bool RecordSource::setAbsolutePosition(long index) {
    if (!connection_ || index < 0)
        return false;
    if (index == 0 && !positionsKnown()) {
        // The first record needs no positions.
        if (!writePending() || seek(Seek::First) != Found::Row)
            return false;
        knownIndex_ = 0;
        return true;
    }
    if (index >= recordCount())
        return false;
    if (!writePending())
        return false;
    const auto& rowids = positions();
    // Tested a second time because writing may have changed the list, or a question asked on the
    // way may have let the file go, which leaves the list empty.
    if (index >= static_cast<long>(rowids.size()))
        return false;
    const std::int64_t rowid = rowids[static_cast<size_t>(index)];
    switch (seek(Seek::Exactly, rowid)) {
    case Found::Row:
        break;
    case Found::None:
        // Removed behind this source's back: it stands there with nothing to show.
        clearBuffer();
        place_ = Place::OnRecord;
        rowid_ = rowid;
        notify();
        break;
    case Found::Failed:
        return false;
    }
    knownIndex_ = index;
    return true;
}

// ---- Finds ----

bool RecordSource::find(std::string_view criterion, std::int64_t afterRowid) {
    noMatch_ = true;
    if (!connection_)
        return false;
    std::string name, value;
    if (!parseCriterion(criterion, name, value))
        return false;
    const int column = connection_->fieldIndex(table_, name);
    if (column < 0)
        return false;
    // Comes after the criterion is understood, so that a malformed one writes nothing, and before
    // the query, so that text just typed can be found.
    if (!writePending())
        return false;
    if (!lastRowid_)
        return false;
    std::int64_t found = 0;
    try {
        SQLite::Statement query(connection_->db(),
                                "SELECT rowid FROM " + quoteIdentifier(connection_->table(table_)) +
                                    " WHERE " + quoteIdentifier(connection_->columns(table_)[column]) +
                                    "=? AND rowid>? AND rowid<=? ORDER BY rowid LIMIT 1");
        // The value is bound and not pasted into the statement, so quotes inside it are plain
        // data.
        query.bind(1, value);
        query.bind(2, static_cast<int64_t>(afterRowid));
        query.bind(3, static_cast<int64_t>(*lastRowid_));
        if (!query.executeStep())
            return false;
        found = query.getColumn(0).getInt64();
    } catch (const SQLite::Exception&) {
        logCaughtFailure(std::string(tableName(table_)) + ": a find cannot be run");
        return false;
    }
    if (seek(Seek::Exactly, found) != Found::Row)
        return false;
    // The search yields a rowid but no index, and the index of the record left behind must not
    // remain.
    knownIndex_.reset();
    noMatch_ = false;
    return true;
}

bool RecordSource::findFirst(std::string_view criterion) {
    return find(criterion, std::numeric_limits<std::int64_t>::min());
}

// Goes on after the current record. During an addition or before the first record it searches from
// the start, and past the last one it answers no match without a query.
bool RecordSource::findNext(std::string_view criterion) {
    std::int64_t after = std::numeric_limits<std::int64_t>::min();
    if (mode_ != Mode::Adding) {
        if (place_ == Place::OnRecord || place_ == Place::Removed) {
            // After a removal the search goes on from the gap, so the record after it is the next.
            after = rowid_;
        } else if (place_ == Place::AfterLast) {
            noMatch_ = true;
            return false;
        }
    }
    return find(criterion, after);
}

// ---- Editing ----

bool RecordSource::addNew() {
    if (!connection_)
        return false;
    if (mode_ == Mode::Browse && dirty_ && hasCurrentRecord()) {
        // A change made while browsing (a Paste) stays pending through the addition: Cancel drops it,
        // and whatever writes the new record writes it too.
        heldChange_ = HeldChange{rowid_, values_, changed_};
        clearWriteProblem();
    } else if (!writePending()) {
        return false;
    }
    // A gap left by a removal is not kept: after the addition no record is current.
    placeBeforeAdd_ = place_ == Place::Removed ? Place::BeforeFirst : place_;
    knownIndexBeforeAdd_ = place_ == Place::Removed ? std::nullopt : knownIndex_;
    mode_ = Mode::Adding;
    // Only after the held copy is taken, since this wipes the typed values and their marks.
    clearBuffer();
    notify();
    return true;
}

// Only switches the mode: the buffer already shows the record, and the file is not locked or read
// again.
bool RecordSource::edit() {
    if (!connection_ || !hasCurrentRecord())
        return false;
    // A change made while browsing (a Paste) stays pending with the edit: Cancel drops it, Save writes it.
    if (mode_ != Mode::Browse && !writePending())
        return false;
    if (!hasCurrentRecord())
        return false;
    mode_ = Mode::Editing;
    return true;
}

// With nothing changed while browsing there is nothing to store, and the answer is false without
// any write problem being set.
bool RecordSource::update() {
    if (!connection_)
        return false;
    if (mode_ == Mode::Browse && !dirty_)
        return false;
    // Noted now, because writePending sets the mode back to Browse.
    const bool wasAdding = mode_ == Mode::Adding;
    if (wasAdding)
        dirty_ = true; // an explicit Update stores the new record even when nothing was typed
    if (!writePending())
        return false;
    if (wasAdding) {
        // Back on the record that was current before the addition, as after any Update of a new record.
        if (place_ != Place::OnRecord || seek(Seek::Exactly, rowid_) != Found::Row) {
            clearBuffer();
            notify();
        }
    }
    return true;
}

// Removes the current record, and text typed into it goes as well. A record another program
// removed first is treated the same, as the DELETE then matches nothing and is no error.
bool RecordSource::deleteCurrent() {
    if (!connection_ || mode_ == Mode::Adding || !hasCurrentRecord())
        return false;
    clearWriteProblem();
    if (!connection_->admitWrite())
        return failWrite(connection_->refusedWriteProblem());
    // The record and its identity go together.
    std::string problem = writeInTransaction(*connection_, [&](SQLite::Database& db) {
        SQLite::Statement statement(db, "DELETE FROM " + quoteIdentifier(connection_->table(table_)) +
                                            " WHERE rowid=?");
        statement.bind(1, static_cast<int64_t>(rowid_));
        statement.exec();
        IdentityWrites(db, table_).removed(rowid_);
    });
    if (!problem.empty())
        return failWrite(std::move(problem));
    noteRemoved(rowid_);
    // rowid_ and knownIndex_ keep the removed record's values on purpose: moveNext, movePrevious
    // and findNext go on from that gap.
    place_ = Place::Removed;
    mode_ = Mode::Browse;
    clearBuffer();
    notify();
    return true;
}

// Starts over at the first record without writing anything. An empty table is a success with no
// record current. Where no rows came or went elsewhere, a list already read or a worker still
// reading is kept.
bool RecordSource::refresh() {
    if (!connection_)
        return false;
    mode_ = Mode::Browse;
    heldChange_.reset();
    clearBuffer();
    // What was pending is dropped, and with it what its last write met.
    clearWriteProblem();
    // Only rows added or removed by someone else make the positions stale; the source's own changes
    // are in them already. The record texts are read again by the move to the first record.
    try {
        if (rowsChangedByOthers())
            readPositionsAnew();
    } catch (const std::exception&) {
        logCaughtFailure(std::string(tableName(table_)) + ": positions cannot be read again");
        return false;
    }
    switch (seek(Seek::First)) {
    case Found::Row:
        knownIndex_ = 0;
        return true;
    case Found::None:
        standBefore();
        return true;
    case Found::Failed:
        break;
    }
    return false;
}

// Fetches the current record again but keeps what the user typed. If A was typed as "x" and the
// file now has A "y" and B "z", the buffer ends with A "x", still marked as changed, and B "z".
// When the record is gone, the typed text stays untouched.
bool RecordSource::rereadCurrent() {
    if (!connection_ || place_ != Place::OnRecord || mode_ == Mode::Adding)
        return false;
    // Copied first, because seek clears both the values and the marks when it finds the row.
    const std::vector<std::string> typed = values_;
    const std::vector<bool> changed = changed_;
    if (seek(Seek::Exactly, rowid_) != Found::Row)
        return false;
    if (std::find(changed.begin(), changed.end(), true) == changed.end())
        return true;
    for (std::size_t i = 0; i < changed.size(); ++i)
        if (changed[i])
            values_[i] = typed[i];
    changed_ = changed;
    dirty_ = true;
    // seek has already told the listeners about the file's texts, so they are told again now that
    // the typed ones are back.
    notify();
    return true;
}

// Answers from the buffer, so text not written yet is included; an unknown name gives an empty
// text.
std::string RecordSource::field(std::string_view name) const {
    const int index = indexOfField(table_, name);
    return index < 0 ? std::string() : values_[index];
}

// Changes the buffer only and tells no listener. Setting the value a field already has does not
// mark it, so it causes no write; a field once marked stays marked even if its old text returns.
bool RecordSource::setField(std::string_view name, std::string value) {
    const int index = indexOfField(table_, name);
    if (index < 0 || !connection_)
        return false;
    if (mode_ != Mode::Adding && !hasCurrentRecord())
        return false;
    if (values_[index] == value && !changed_[index])
        return true;
    values_[index] = std::move(value);
    changed_[index] = true;
    dirty_ = true;
    return true;
}

// Writes one field at once and leaves other typed fields pending, unlike update, which writes them
// all. During an addition there is no row to write to, so the value joins the new record's buffer.
bool RecordSource::storeFieldNow(std::string_view name, const std::string& value) {
    const int index = indexOfField(table_, name);
    if (index < 0 || !connection_)
        return false;
    if (mode_ == Mode::Adding)
        return setField(name, value);
    if (!hasCurrentRecord())
        return false;
    clearWriteProblem();
    if (!connection_->admitWrite())
        return failWrite(connection_->refusedWriteProblem());
    try {
        SQLite::Statement statement(
            connection_->db(), "UPDATE " + quoteIdentifier(connection_->table(table_)) + " SET " +
                                   quoteIdentifier(connection_->columns(table_)[index]) + "=? WHERE rowid=?");
        statement.bind(1, value);
        statement.bind(2, static_cast<int64_t>(rowid_));
        statement.exec();
    } catch (const SQLite::Exception& failure) {
        return failWrite(store::writeProblem(*connection_, failure));
    }
    values_[index] = value;
    changed_[index] = false;
    // Worked out again from the marks: the record stays dirty if another field still waits to be
    // written.
    dirty_ = std::find(changed_.begin(), changed_.end(), true) != changed_.end();
    return true;
}

// Both kinds of listeners draw their numbers from one counter, so a number stands for one listener
// and removeListener needs no kind.
int RecordSource::addListener(Listener listener) {
    listeners_.emplace_back(nextListenerId_, std::move(listener));
    return nextListenerId_++;
}

void RecordSource::removeListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
    std::erase_if(navigatorListeners_, [id](const auto& entry) { return entry.first == id; });
}

void RecordSource::setNavigatorEnabled(bool enabled) {
    navigatorEnabled_ = enabled;
    // Copied, as in notify, so a listener may add or remove listeners while it is called. These
    // calls are not held back by notificationsHeld_.
    auto listeners = navigatorListeners_;
    for (auto& [id, listener] : listeners)
        listener();
}

int RecordSource::addNavigatorListener(Listener listener) {
    navigatorListeners_.emplace_back(nextListenerId_, std::move(listener));
    return nextListenerId_++;
}

// For changes the listeners have to show: they are told after the buffer holds the new text, and
// not at all when setField refuses it.
bool RecordSource::setFieldAndShow(std::string_view name, std::string value) {
    if (!setField(name, std::move(value)))
        return false;
    notify();
    return true;
}

} // namespace store
