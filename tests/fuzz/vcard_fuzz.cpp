// libFuzzer target: the vCard reader, and the Phone/Address Book records made from whatever it reads.
#include "formats/Draft.h"
#include "formats/ModuleFields.h"
#include "formats/PhoneVCard.h"
#include "formats/Text.h"
#include "formats/VCard.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const formats::VCardRead read = formats::readVCards(text);
    // Either cards or a problem with its line, never both.
    check(read.problem.empty() || (read.cards.empty() && read.problem.rfind("line ", 0) == 0));
    for (const formats::VCard& card : read.cards)
        for (const formats::VCardProperty& property : card.properties) {
            check(!property.name.empty());
            check(formats::isValidUtf8(property.value)); // every character set ends up as UTF-8
            check(!property.binary || property.value.empty());
            // A text written back and read again is the same text.
            const std::string value = formats::unescapeVCardText(property.value);
            formats::VCardWriter writer;
            writer.beginCard();
            writer.property("NOTE", {}, formats::escapeVCardText(value));
            writer.endCard();
            const formats::VCardRead again = formats::readVCards(writer.text());
            check(again.problem.empty() && again.cards.size() == 1 && again.cards[0].properties.size() == 2);
            check(formats::unescapeVCardText(again.cards[0].properties[1].value) == value);
        }

    formats::ImportSummary summary;
    formats::ImportContext context({"Nickname", "E-mail", "Reminder", "Mood"}, summary);
    const auto records = formats::phoneRecordsFromVCards(read.cards, context);
    const auto fields = formats::moduleFields(store::Table::Phone);
    for (const auto& record : records) {
        check(record.size() == fields.size());
        for (std::size_t i = 0; i < fields.size(); ++i) {
            check(formats::isValidUtf8(record[i]));
            if (fields[i].limit > 0)
                check(formats::utf16Length(record[i]) <= static_cast<std::size_t>(fields[i].limit));
            if (fields[i].isNotes())
                check(!record[i].empty());
        }
    }
    return 0;
}
