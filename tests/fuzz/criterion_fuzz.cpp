// libFuzzer target: the find-criterion parser, and a find on a real table with whatever it accepts.
#include "store/Create.h"
#include "store/RecordSource.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

store::RecordSource& journal() {
    static std::shared_ptr<store::Connection> connection = [] {
        const auto file =
            std::filesystem::temp_directory_path() / ("kestrova-fuzz-" + std::to_string(getpid()) + ".mdb");
        std::filesystem::remove(file);
        store::createOrganizerDatabase(
            file, {.journal = {{{"Entry", "a"}}, {{"Entry", "O'Brien"}}, {{"Entry", "%"}}}});
        return store::Connection::open(file);
    }();
    static store::RecordSource source(connection, store::Table::Journal);
    return source;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string criterion(reinterpret_cast<const char*>(data), size);
    std::string field, value;
    if (store::parseCriterion(criterion, field, value)) {
        // What was accepted splits back into the text it came from.
        if (field.empty() || value.size() + 3 > criterion.size() || criterion.back() != '\'')
            std::abort();
    }
    store::RecordSource& source = journal();
    const long before = source.recordCount();
    for (bool found = source.findFirst(criterion); found; found = source.findNext(criterion)) {
        if (source.noMatch() || source.absolutePosition() < 0)
            std::abort();
    }
    // A find never changes the table.
    if (source.recordCount() != before || !source.noMatch())
        std::abort();
    return 0;
}
