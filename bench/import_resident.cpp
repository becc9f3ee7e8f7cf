// import_resident DIR FILE: imports a file into the organizer database in DIR as the organizer's File menu
// does (read and mapped on a thread of its own, added on the main thread), then prints the peak resident
// memory (VmHWM) and what stays resident once the import has ended (VmRSS).
#include "exchange/Import.h"
#include "store/Database.h"
#include "store/Settings.h"

#include <fstream>
#include <iostream>
#include <string>
#include <thread>

namespace {

std::string statusLine(const std::string& name) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(name + ":", 0) == 0)
            return line;
    return name + ": unknown";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: import_resident DIR FILE\n";
        return 2;
    }
    const store::OpenOutcome opened = store::openOrganizerDatabase(argv[1]);
    if (!opened.connection) {
        std::cerr << opened.problem << "\n";
        return 1;
    }
    store::Connection* connection = opened.connection.get();
    const formats::Captions captions = formats::captionsOf(store::readSettings(*connection));
    exchange::ReadImport read;
    std::thread worker([&] { read = exchange::readImportFile(argv[2], captions); });
    worker.join();
    const formats::ImportSummary summary = exchange::addReadImport(*connection, std::move(read));
    std::cout << (summary.succeeded() ? "imported " + std::to_string(summary.totalAdded()) + " entries"
                                      : summary.problem)
              << "\n"
              << statusLine("VmHWM") << "\n"
              << statusLine("VmRSS") << "\n";
    return summary.succeeded() ? 0 : 1;
}
