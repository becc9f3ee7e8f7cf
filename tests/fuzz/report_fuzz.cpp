// libFuzzer target: the report file parser, and the records query of whatever it accepts.
#include "printing/ReportDefinition.h"
#include "printing/ReportRecords.h"
#include "store/Create.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// Parses each input as a report definition, and for an accepted one checks its fields, round-trips
// it through written(), parseReport and sameDefinition, then queries the database that organizer()
// holds. A broken expectation ends in std::abort, which libFuzzer reports as a crash together with
// the input; a rejected input returns early. The database is built when the first accepted input
// reaches the query, and later inputs in the same process share it.
const printing::ReportDatabase& organizer() {
    static const auto connection = [] {
        // The process id in the name keeps fuzzing jobs that run in parallel from removing or
        // rebuilding each other's file.
        const auto path = std::filesystem::temp_directory_path() /
                          ("kestrova-report-fuzz-" + std::to_string(getpid()) + ".mdb");
        // A file left by an earlier process with the same id goes first; remove does not fail when
        // there is none.
        std::filesystem::remove(path);
        store::createOrganizerDatabase(path, {.phone = {{{"FName", "Ann"}, {"printflag", "1"}}},
                                              .planner = {{{"Event", "Lunch"}}},
                                              .journal = {{{"Entry", "Snow"}, {"printflag", "1"}}}});
        return store::Connection::open(path);
    }();
    // The struct takes a bare pointer, so connection has to be static as well: it is declared
    // first and therefore destroyed after database.
    static const printing::ReportDatabase database{connection.get(), connection->path()};
    return database;
}

// Unlike assert, this still stops the run in a build with NDEBUG defined.
void check(bool condition) {
    if (!condition)
        std::abort();
}

bool isModuleTable(store::Table table) {
    return std::find(std::begin(store::kModuleTables), std::end(store::kModuleTables), table) !=
           std::end(store::kModuleTables);
}

// A definition written back in the file format; parsing it gives the same definition.
std::string written(const printing::ReportDefinition& report) {
    std::string text =
        "title: " + report.title + "\ntable: " + std::string(store::tableName(report.table)) +
        "\nrecords: " + (report.records == printing::RecordSelection::Marked ? "marked" : "all") +
        "\nlayout: " + (report.layout == printing::ReportLayout::List ? "list" : "full") + "\n";
    for (const auto& item : report.items) {
        if (item.kind == printing::ReportItem::Kind::Heading) {
            text += "heading: " + item.text + "\n";
            continue;
        }
        // With field "FName", joined "printflag" and text "Name", the line becomes "field: FName +
        // printflag = Name".
        text += "field: " + item.field;
        for (const auto& joined : item.joined)
            text += " + " + joined;
        text += " = " + item.text + "\n";
    }
    return text;
}

bool sameDefinition(const printing::ReportDefinition& a, const printing::ReportDefinition& b) {
    if (a.title != b.title || a.table != b.table || a.records != b.records || a.layout != b.layout ||
        a.items.size() != b.items.size())
        return false;
    // The sizes were compared above, so index i is valid in both lists.
    for (size_t i = 0; i < a.items.size(); ++i)
        if (a.items[i].kind != b.items[i].kind || a.items[i].field != b.items[i].field ||
            a.items[i].joined != b.items[i].joined || a.items[i].text != b.items[i].text)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const printing::ReportParse parse = printing::parseReport(text);
    // Either a definition or a problem to tell the user, never both or neither.
    check(parse.definition.has_value() == parse.problem.empty());
    if (!parse.definition)
        return 0;
    const printing::ReportDefinition& report = *parse.definition;
    check(!report.title.empty());
    check(isModuleTable(report.table));
    const auto& known = store::tableFields(report.table);
    const std::vector<std::string> fields = report.fields();
    check(!fields.empty());
    for (const std::string& field : fields)
        check(std::find(known.begin(), known.end(), field) != known.end());
    for (const auto& item : report.items)
        check(!item.text.empty());

    // What the parser accepted reads back the same once written out, unless a text holds a line break.
    const bool singleLine =
        std::none_of(report.items.begin(), report.items.end(),
                     [](const auto& item) { return item.text.find_first_of("\r\n") != std::string::npos; }) &&
        report.title.find_first_of("\r\n") == std::string::npos;
    // A title "A\nB" would be written as two lines, the second no longer part of the title, so the
    // comparison would fail without a parser error.
    if (singleLine) {
        const printing::ReportParse again = printing::parseReport(written(report));
        // The definition is tested before it is dereferenced, so a failed second parse aborts here
        // too.
        check(again.definition && sameDefinition(*again.definition, report));
    }

    // Only known fields reach the query, so it runs on any organizer file.
    try {
        // Each record must hold one value per entry of fields, joined ones included if fields()
        // lists them.
        const auto records = printing::readReportRecords(report, organizer());
        for (const auto& record : records)
            check(record.size() == fields.size());
    } catch (const printing::ReportError&) {
        std::abort();
    }
    return 0;
}
