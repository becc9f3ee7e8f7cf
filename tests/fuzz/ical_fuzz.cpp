// libFuzzer target: the iCalendar reader (libical and the organizer's checks around it), the records of the
// Calendar/Scheduler and the Journal/Diary made from whatever it reads, and their export read again.
#include "formats/CalendarModules.h"
#include "formats/Draft.h"
#include "formats/Entries.h"
#include "formats/ICalendar.h"
#include "formats/InputFile.h"
#include "formats/ModuleFields.h"
#include "formats/Text.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

const formats::Captions kCaptions{"Nickname", "E-mail", "Category", "Mood"};

// The records of a module made from what was read fit their fields; exported and read again, they are as
// many entries of the same kind.
void checkRecords(store::Table table, const formats::CalendarRead& read, bool utf8) {
    formats::ImportSummary summary;
    formats::ImportContext context(kCaptions, summary);
    const auto records = formats::moduleRecordsFromCalendar(table, read, context);
    const auto& fields = formats::moduleFields(table);
    for (const auto& record : records) {
        check(record.size() == fields.size());
        for (std::size_t i = 0; i < fields.size(); ++i) {
            check(!utf8 || formats::isValidUtf8(record[i]));
            if (fields[i].limit > 0)
                check(formats::utf16Length(record[i]) <= static_cast<std::size_t>(fields[i].limit));
        }
    }
    if (!utf8 || records.empty())
        return;
    std::vector<int> numbers(records.size());
    std::vector<std::string> uids(records.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        numbers[i] = static_cast<int>(i + 1);
        uids[i] = "fuzz-" + std::to_string(i + 1);
    }
    formats::ExportSummary exported;
    const formats::CalendarRead again = formats::readCalendar(formats::writeEntries(
        table, formats::Format::ICalendar, records, numbers, uids, kCaptions, exported));
    check(again.problem.empty() && again.skipped.empty() && again.items.size() == records.size());
    // Undated appointments go out as journal entries marked as the planner's, so only the count
    // and the identities are the same for every record.
    for (std::size_t i = 0; i < again.items.size(); ++i)
        check(again.items[i].uid == uids[i]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const formats::CalendarRead read = formats::readCalendar(text);
    // Either entries or a problem, never both; what was left out has a name.
    check(read.problem.empty() || (read.items.empty() && read.skipped.empty()));
    for (const formats::NamedCount& left : read.unreadable)
        check(!left.name.empty() && left.count > 0);
    if (!read.problem.empty())
        return 0;

    // A reading asked to stop before it begins gives nothing.
    std::stop_source stop;
    stop.request_stop();
    check(formats::readCalendar(text, stop.get_token()).problem == formats::kReadingCancelled);

    const bool utf8 = formats::isValidUtf8(text);
    checkRecords(store::Table::Planner, read, utf8);
    checkRecords(store::Table::Journal, read, utf8);
    return 0;
}
