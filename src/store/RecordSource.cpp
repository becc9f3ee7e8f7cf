#include "store/RecordSource.h"

#include <SQLiteCpp/Statement.h>
#include <algorithm>
#include <limits>

namespace store {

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

RecordSource::RecordSource(std::shared_ptr<Connection> connection, Table table)
    : connection_(std::move(connection)), table_(table) {
    clearBuffer();
    if (!connection_)
        return;
    auto rowids = readRowids();
    if (!rowids) {
        connection_.reset();
        return;
    }
    rowids_ = std::move(*rowids);
    if (!rowids_.empty())
        load(0);
}

RecordSource::~RecordSource() {
    close();
}

std::optional<std::vector<std::int64_t>> RecordSource::readRowids() const {
    std::vector<std::int64_t> rowids;
    try {
        SQLite::Statement query(connection_->db(), "SELECT rowid FROM " +
                                                       quoteIdentifier(connection_->table(table_)) +
                                                       " ORDER BY rowid");
        while (query.executeStep())
            rowids.push_back(query.getColumn(0).getInt64());
    } catch (const SQLite::Exception&) {
        return std::nullopt;
    }
    return rowids;
}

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

void RecordSource::notify() {
    // Copy: a listener may add or remove listeners.
    auto listeners = listeners_;
    for (auto& [id, listener] : listeners)
        listener();
}

bool RecordSource::load(long index) {
    if (!connection_ || index < 0 || index >= recordCount())
        return false;
    const auto& columns = connection_->columns(table_);
    std::string sql = "SELECT ";
    for (size_t i = 0; i < columns.size(); ++i)
        sql += (i ? "," : "") + quoteIdentifier(columns[i]);
    sql += " FROM " + quoteIdentifier(connection_->table(table_)) + " WHERE rowid=?";
    try {
        SQLite::Statement query(connection_->db(), sql);
        query.bind(1, static_cast<int64_t>(rowids_[index]));
        clearBuffer();
        if (query.executeStep()) {
            for (size_t i = 0; i < columns.size(); ++i)
                values_[i] = query.getColumn(static_cast<int>(i)).getString();
        }
    } catch (const SQLite::Exception&) {
        return false;
    }
    index_ = index;
    deleted_ = false;
    notify();
    return true;
}

bool RecordSource::hasCurrentRecord() const {
    return connection_ && !deleted_ && index_ >= 0 && index_ < recordCount();
}

long RecordSource::absolutePosition() const {
    if (mode_ == Mode::Adding || !hasCurrentRecord())
        return -1;
    return index_;
}

std::optional<std::int64_t> RecordSource::currentRowid() const {
    if (!hasCurrentRecord())
        return std::nullopt;
    return rowids_[index_];
}

long RecordSource::positionOfRowid(std::int64_t rowid) const {
    auto found = std::lower_bound(rowids_.begin(), rowids_.end(), rowid);
    if (found == rowids_.end() || *found != rowid)
        return -1;
    return static_cast<long>(found - rowids_.begin());
}

bool RecordSource::writePending() {
    if (!connection_)
        return false;
    if (mode_ == Mode::Adding && !dirty_) {
        // An addition nobody typed into is dropped rather than stored as an empty record.
        mode_ = Mode::Browse;
        index_ = indexBeforeAdd_;
        deleted_ = false;
        clearBuffer();
        return true;
    }
    if (mode_ == Mode::Adding) {
        const auto& columns = connection_->columns(table_);
        std::string sql = "INSERT INTO " + quoteIdentifier(connection_->table(table_)) + " (";
        std::string marks;
        for (size_t i = 0; i < columns.size(); ++i) {
            sql += (i ? "," : "") + quoteIdentifier(columns[i]);
            marks += i ? ",?" : "?";
        }
        sql += ") VALUES (" + marks + ")";
        try {
            SQLite::Statement insert(connection_->db(), sql);
            for (size_t i = 0; i < values_.size(); ++i)
                insert.bind(static_cast<int>(i + 1), values_[i]);
            insert.exec();
        } catch (const SQLite::Exception&) {
            return false;
        }
        const std::int64_t rowid = connection_->db().getLastInsertRowid();
        rowids_.insert(std::upper_bound(rowids_.begin(), rowids_.end(), rowid), rowid);
        mode_ = Mode::Browse;
        index_ = indexBeforeAdd_;
        deleted_ = false;
        clearBuffer();
        return true;
    }
    if (dirty_ && hasCurrentRecord()) {
        std::string sql = "UPDATE " + quoteIdentifier(connection_->table(table_)) + " SET ";
        const auto& columns = connection_->columns(table_);
        bool first = true;
        for (size_t i = 0; i < columns.size(); ++i) {
            if (!changed_[i])
                continue;
            sql += (first ? "" : ",") + quoteIdentifier(columns[i]) + "=?";
            first = false;
        }
        sql += " WHERE rowid=?";
        try {
            SQLite::Statement statement(connection_->db(), sql);
            int parameter = 1;
            for (size_t i = 0; i < columns.size(); ++i)
                if (changed_[i])
                    statement.bind(parameter++, values_[i]);
            statement.bind(parameter, static_cast<int64_t>(rowids_[index_]));
            statement.exec();
        } catch (const SQLite::Exception&) {
            return false;
        }
    }
    changed_.assign(values_.size(), false);
    dirty_ = false;
    mode_ = Mode::Browse;
    return true;
}

bool RecordSource::moveFirst() {
    if (!writePending())
        return false;
    if (rowids_.empty()) {
        index_ = -1;
        deleted_ = false;
        clearBuffer();
        notify();
        return false;
    }
    return load(0);
}

bool RecordSource::moveLast() {
    if (!writePending())
        return false;
    if (rowids_.empty()) {
        index_ = -1;
        deleted_ = false;
        clearBuffer();
        notify();
        return false;
    }
    return load(recordCount() - 1);
}

bool RecordSource::moveNext() {
    if (!connection_)
        return false;
    const bool wasAdding = mode_ == Mode::Adding;
    if (!writePending())
        return false;
    long target = (deleted_ && !wasAdding) ? index_ : index_ + 1;
    if (index_ >= recordCount() && !deleted_)
        return false;
    if (target >= recordCount()) {
        index_ = recordCount();
        deleted_ = false;
        clearBuffer();
        notify();
        return true;
    }
    return load(target);
}

bool RecordSource::movePrevious() {
    if (!connection_)
        return false;
    if (!writePending())
        return false;
    if (index_ < 0)
        return false;
    const long target = index_ - 1;
    if (target < 0) {
        index_ = -1;
        deleted_ = false;
        clearBuffer();
        notify();
        return true;
    }
    return load(std::min(target, recordCount() - 1));
}

bool RecordSource::setAbsolutePosition(long index) {
    if (!connection_ || index < 0 || index >= recordCount())
        return false;
    if (!writePending())
        return false;
    if (index >= recordCount())
        return false;
    return load(index);
}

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
    if (!writePending())
        return false;
    std::int64_t found = 0;
    try {
        SQLite::Statement query(connection_->db(),
                                "SELECT rowid FROM " + quoteIdentifier(connection_->table(table_)) +
                                    " WHERE " + quoteIdentifier(connection_->columns(table_)[column]) +
                                    "=? AND rowid>? ORDER BY rowid LIMIT 1");
        query.bind(1, value);
        query.bind(2, static_cast<int64_t>(afterRowid));
        if (!query.executeStep())
            return false;
        found = query.getColumn(0).getInt64();
    } catch (const SQLite::Exception&) {
        return false;
    }
    const long position = positionOfRowid(found);
    if (position < 0 || !load(position))
        return false;
    noMatch_ = false;
    return true;
}

bool RecordSource::findFirst(std::string_view criterion) {
    return find(criterion, std::numeric_limits<std::int64_t>::min());
}

bool RecordSource::findNext(std::string_view criterion) {
    std::int64_t after = std::numeric_limits<std::int64_t>::min();
    if (mode_ != Mode::Adding) {
        if (hasCurrentRecord())
            after = rowids_[index_];
        else if (deleted_ && index_ > 0)
            after = rowids_[index_ - 1];
        else if (index_ >= recordCount() && !rowids_.empty()) {
            noMatch_ = true;
            return false;
        }
    }
    return find(criterion, after);
}

bool RecordSource::addNew() {
    if (!connection_ || !writePending())
        return false;
    indexBeforeAdd_ = deleted_ ? -1 : index_;
    mode_ = Mode::Adding;
    clearBuffer();
    notify();
    return true;
}

bool RecordSource::edit() {
    if (!connection_ || !writePending() || !hasCurrentRecord())
        return false;
    mode_ = Mode::Editing;
    return true;
}

bool RecordSource::update() {
    if (!connection_)
        return false;
    if (mode_ == Mode::Browse && !dirty_)
        return false;
    const bool wasAdding = mode_ == Mode::Adding;
    if (wasAdding)
        dirty_ = true; // an explicit Update stores the new record even when nothing was typed
    if (!writePending())
        return false;
    if (wasAdding) {
        // Back on the record that was current before the addition, as after any Update of a new record.
        if (!load(index_)) {
            clearBuffer();
            notify();
        }
    }
    return true;
}

bool RecordSource::deleteCurrent() {
    if (!connection_ || mode_ == Mode::Adding || !hasCurrentRecord())
        return false;
    try {
        SQLite::Statement statement(connection_->db(), "DELETE FROM " +
                                                           quoteIdentifier(connection_->table(table_)) +
                                                           " WHERE rowid=?");
        statement.bind(1, static_cast<int64_t>(rowids_[index_]));
        statement.exec();
    } catch (const SQLite::Exception&) {
        return false;
    }
    rowids_.erase(rowids_.begin() + index_);
    deleted_ = true;
    mode_ = Mode::Browse;
    clearBuffer();
    notify();
    return true;
}

bool RecordSource::refresh() {
    if (!connection_)
        return false;
    mode_ = Mode::Browse;
    clearBuffer();
    auto reread = readRowids();
    if (!reread)
        return false;
    rowids_ = std::move(*reread);
    index_ = -1;
    deleted_ = false;
    if (rowids_.empty()) {
        notify();
        return true;
    }
    return load(0);
}

std::string RecordSource::field(std::string_view name) const {
    const int index = indexOfField(table_, name);
    return index < 0 ? std::string() : values_[index];
}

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

bool RecordSource::storeFieldNow(std::string_view name, const std::string& value) {
    const int index = indexOfField(table_, name);
    if (index < 0 || !connection_)
        return false;
    if (mode_ == Mode::Adding)
        return setField(name, value);
    if (!hasCurrentRecord())
        return false;
    try {
        SQLite::Statement statement(
            connection_->db(), "UPDATE " + quoteIdentifier(connection_->table(table_)) + " SET " +
                                   quoteIdentifier(connection_->columns(table_)[index]) + "=? WHERE rowid=?");
        statement.bind(1, value);
        statement.bind(2, static_cast<int64_t>(rowids_[index_]));
        statement.exec();
    } catch (const SQLite::Exception&) {
        return false;
    }
    values_[index] = value;
    changed_[index] = false;
    dirty_ = std::find(changed_.begin(), changed_.end(), true) != changed_.end();
    return true;
}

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
    auto listeners = navigatorListeners_;
    for (auto& [id, listener] : listeners)
        listener();
}

int RecordSource::addNavigatorListener(Listener listener) {
    navigatorListeners_.emplace_back(nextListenerId_, std::move(listener));
    return nextListenerId_++;
}

bool RecordSource::setFieldAndShow(std::string_view name, std::string value) {
    if (!setField(name, std::move(value)))
        return false;
    notify();
    return true;
}

} // namespace store
