#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

// The id of a process that has ended: a child made for the purpose and waited for.
long endedProcessId();

// Leaves in a folder what a copy cut off by a kill leaves: a temporary copy named as the organizer
// names them, by the process given (an ended one by default), holding the bytes. Returns its path.
std::filesystem::path leaveTemporaryCopy(const std::filesystem::path& folder, const std::string& bytes,
                                         long maker = endedProcessId());

} // namespace testing_support
