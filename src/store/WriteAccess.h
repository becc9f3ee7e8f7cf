#pragma once

#include <filesystem>
#include <string>

namespace store {

// Whether the organizer could save changes to a database file: the file must be writable, and so
// must its folder, where SQLite makes the journal that every write needs. A file or folder that nobody
// may write counts as read-only even for a user who could force a write; otherwise the system decides
// for the current user (a read-only mount, permissions). Returns an empty text when writing can work,
// else the problem as the end of a sentence ("it is read-only", "its folder "/x" is read-only").
std::string writeAccessProblem(const std::filesystem::path& file);

} // namespace store
