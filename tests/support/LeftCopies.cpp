/*
 * Makes the remains of an interrupted copy: a file whose name carries the id of a process that no
 * longer runs.
 */
#include "support/LeftCopies.h"

#include "store/TemporaryCopies.h"

#include <fstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

long endedProcessId() {
    const pid_t child = ::fork();
    // Leaves without exit handlers or flushing buffers inherited from the test process.
    if (child == 0)
        ::_exit(0);
    // Waiting also reaps the child; until then its id would still exist as a zombie.
    if (child < 0 || ::waitpid(child, nullptr, 0) != child)
        throw std::runtime_error("no child process could be made and ended");
    return child;
}

std::filesystem::path leaveTemporaryCopy(const std::filesystem::path& folder, const std::string& bytes,
                                         long maker) {
    const std::filesystem::path copy =
        folder / (std::string(store::kTemporaryCopyPrefix) + std::to_string(maker) + "-Kill01");
    std::ofstream(copy, std::ios::binary) << bytes;
    return copy;
}

} // namespace testing_support
