#pragma once

#include "store/Database.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace store {

// A cursor over one whole table in rowid order, with a buffer holding the texts of the current record.
// Bound fields are views of that buffer. A changed buffer is written by update(), by any move off the
// record and by close(). Every operation that cannot be carried out returns false (or an empty result)
// and leaves the cursor as it was; callers may ignore that, as the organizer's handlers do.
//
// Only the rowids are held in memory, so positioning costs the same at any place in a large table.
class RecordSource {
public:
    enum class Mode { Browse, Editing, Adding };

    // A record source over a table of an open connection; a null connection gives a source on which
    // every operation fails and every field reads empty.
    RecordSource(std::shared_ptr<Connection> connection, Table table);
    ~RecordSource();
    RecordSource(const RecordSource&) = delete;
    RecordSource& operator=(const RecordSource&) = delete;

    bool isOpen() const { return connection_ != nullptr; }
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

    // Number of records; 0 for a source that did not open.
    long recordCount() const { return static_cast<long>(rowids_.size()); }
    // 0-based index of the current record; -1 when none is current.
    long absolutePosition() const;
    // Makes the record at the index current; false (and no move) when out of range.
    bool setAbsolutePosition(long index);

    bool addNew();
    bool edit();
    bool update();
    bool deleteCurrent();
    bool refresh();

    // Writes a pending change; true when there was nothing to write or the write succeeded.
    bool close();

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
    // Position of a rowid in the table's order; -1 when it is not in the table.
    long positionOfRowid(std::int64_t rowid) const;

    // Called after every change of the buffer made by the source (moves, finds, addNew, refresh...),
    // not after setField.
    using Listener = std::function<void()>;
    int addListener(Listener listener);
    void removeListener(int id);

    // Navigator state: whether the on-screen record navigator lets the user move.
    bool navigatorEnabled() const { return navigatorEnabled_; }
    void setNavigatorEnabled(bool enabled);
    int addNavigatorListener(Listener listener);

private:
    // The table's rowids in order; none when the table cannot be read.
    std::optional<std::vector<std::int64_t>> readRowids() const;
    bool writePending();
    bool load(long index);
    void clearBuffer();
    void notify();
    bool find(std::string_view criterion, std::int64_t afterRowid);

    std::shared_ptr<Connection> connection_;
    Table table_;
    std::vector<std::int64_t> rowids_;
    // The current index: -1 before the first, rowids_.size() after the last.
    long index_ = -1;
    // After deleteCurrent() no record is current; index_ then names the record that followed it.
    bool deleted_ = false;
    Mode mode_ = Mode::Browse;
    long indexBeforeAdd_ = -1;
    bool dirty_ = false;
    bool noMatch_ = false;
    std::vector<std::string> values_;
    std::vector<bool> changed_;
    bool navigatorEnabled_ = true;
    std::vector<std::pair<int, Listener>> listeners_;
    std::vector<std::pair<int, Listener>> navigatorListeners_;
    int nextListenerId_ = 1;
};

// Parses a find criterion  field='text'  into the field name and the text. False when it is not of
// that form.
bool parseCriterion(std::string_view criterion, std::string& field, std::string& value);

} // namespace store
