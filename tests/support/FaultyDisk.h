#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

// A disk that fails on demand, at the SQLite VFS: a shim over the unix VFS, registered as SQLite's
// default, that passes every call through and, while a Fault is alive, fails the writes, syncs and
// truncations of files under one folder as a full or broken disk would. The program's own code opens
// its files as always and meets the failure where the system would report it.
class FaultyDisk {
public:
    // Which operation fails.
    enum class Operation { Write, Sync, Truncate };

    // Registers the shim as SQLite's default VFS. Connections opened before stay on the unix VFS, so a
    // test installs it before it opens the connection it means to fail. A Fault installs it too.
    static void install();

    // Arms the shim (registering it as the default VFS the first time) until the Fault goes.
    // Files whose path starts with folder fail their next operations of the given kind, after
    // `passing` of them went through. A write fails the way the unix VFS reports errno: ENOSPC as
    // SQLITE_FULL (no error number), any other errno as an I/O error carrying it.
    class Fault {
    public:
        Fault(const std::filesystem::path& folder, int systemErrno, Operation operation = Operation::Write,
              int passing = 0);
        ~Fault();
        Fault(const Fault&) = delete;
        Fault& operator=(const Fault&) = delete;

        // How many operations failed so far.
        int failures() const;
    };
};

} // namespace testing_support
