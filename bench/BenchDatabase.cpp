#include "BenchDatabase.h"

#include "store/Create.h"

#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace bench {
namespace {

const char* kFirst[] = {"Ann", "Bob", "Carla", "Dmitri", "Elena", "Farid", "Grace", "Hiro", "Ines", "Jonas"};
const char* kLast[] = {"Holloway", "Okafor", "Vasquez", "Chen", "Rahman", "O'Brien", "Rossi", "Novak"};
const char* kCity[] = {"Millbrook", "Salem", "Tucson", "Portland", "Madison", "Boston", "Napa", "Austin"};

std::string pick(const char* const* list, size_t size, long i) {
    return list[static_cast<size_t>(i) % size];
}

// The databases made by this run, by size, and the folders they are made in, which are removed when
// the program ends.
struct MadeDatabases {
    std::map<long, std::filesystem::path> files;
    std::vector<std::filesystem::path> folders;

    ~MadeDatabases() {
        for (const auto& folder : folders) {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    }
};

} // namespace

std::filesystem::path databaseWithRecords(long recordsPerModule) {
    static MadeDatabases made;
    if (auto found = made.files.find(recordsPerModule); found != made.files.end())
        return found->second;
    const auto folder =
        std::filesystem::temp_directory_path() /
        ("kestrova-bench-" + std::to_string(getpid()) + "-" + std::to_string(recordsPerModule));
    std::filesystem::create_directories(folder);
    made.folders.push_back(folder);
    const auto file = folder / "Kestrova.mdb";
    std::filesystem::remove(file);
    store::NewDatabase content;
    for (long i = 0; i < recordsPerModule; ++i) {
        const std::string n = std::to_string(i);
        content.phone.push_back({{"FName", pick(kFirst, 10, i)},
                                 {"LName", pick(kLast, 8, i / 10)},
                                 {"HPhone", "555-" + n},
                                 {"HAddress", n + " Larch Lane"},
                                 {"HCity", pick(kCity, 8, i / 3)},
                                 {"HState", "NY"},
                                 {"HZIP", "12545"},
                                 {"HNotes", "Met at the reunion in " + n + ". Prefers calls after six."},
                                 {"BNotes", " "}});
        content.planner.push_back({{"Date", "01/" + std::to_string(1 + i % 28) + "/2027"},
                                   {"Time", "9:30 AM"},
                                   {"Event", "Meeting " + n},
                                   {"Location", pick(kCity, 8, i)},
                                   {"WithWho", pick(kFirst, 10, i)},
                                   {"Notes", "Bring the papers for case " + n + "."}});
        content.journal.push_back({{"Date", "12/" + std::to_string(1 + i % 30) + "/2026"},
                                   {"Custom", "Calm"},
                                   {"Entry", "Walked to the library and borrowed three novels. Day " + n +
                                                 ". The weather was mild and the streets were quiet."}});
    }
    store::createOrganizerDatabase(file, content);
    made.files[recordsPerModule] = file;
    return file;
}

} // namespace bench
