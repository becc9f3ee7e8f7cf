// libFuzzer target over what a server may send for one item: read as a card and as a calendar object; what
// reads as an entry is written back over the item it came from and read again, and must give the entry back.
#include "formats/SyncItem.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

const formats::Captions kCaptions = {"Custom", "Custom", "Custom", "Custom"};

void check(bool condition) {
    if (!condition)
        std::abort();
}

void readAndWriteBack(formats::ItemKind kind, const std::string& text) {
    const formats::ItemRead read = formats::readItem(kind, text, kCaptions);
    // Either an entry, or nothing the organizer keeps (with or without a problem), never both.
    check(!read.table || read.problem.empty());
    if (!read.table)
        return;
    check(read.record.size() == formats::moduleFields(*read.table).size());
    const std::string written = formats::writeItem(*read.table, read.record, read.uid, kCaptions, text);
    const formats::ItemRead again = formats::readItem(kind, written, kCaptions);
    check(again.table == read.table);
    check(again.record == read.record);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    readAndWriteBack(formats::ItemKind::Card, text);
    readAndWriteBack(formats::ItemKind::Calendar, text);
    return 0;
}
