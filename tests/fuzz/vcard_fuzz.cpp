// libFuzzer target: the vCard reader, and the Phone/Address Book records made from whatever it reads.
#include "exchange/Draft.h"
#include "exchange/ModuleFields.h"
#include "exchange/PhoneVCard.h"
#include "exchange/Text.h"
#include "exchange/VCard.h"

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
    const exchange::VCardRead read = exchange::readVCards(text);
    // Either cards or a problem with its line, never both.
    check(read.problem.empty() || (read.cards.empty() && read.problem.rfind("line ", 0) == 0));
    for (const exchange::VCard& card : read.cards)
        for (const exchange::VCardProperty& property : card.properties) {
            check(!property.name.empty());
            check(exchange::isValidUtf8(property.value)); // every character set ends up as UTF-8
            check(!property.binary || property.value.empty());
            // A text written back and read again is the same text.
            const std::string value = exchange::unescapeVCardText(property.value);
            exchange::VCardWriter writer;
            writer.beginCard();
            writer.property("NOTE", {}, exchange::escapeVCardText(value));
            writer.endCard();
            const exchange::VCardRead again = exchange::readVCards(writer.text());
            check(again.problem.empty() && again.cards.size() == 1 && again.cards[0].properties.size() == 2);
            check(exchange::unescapeVCardText(again.cards[0].properties[1].value) == value);
        }

    exchange::ImportSummary summary;
    exchange::ImportContext context({"Nickname", "E-mail", "Reminder", "Mood"}, summary);
    const auto records = exchange::phoneRecordsFromVCards(read.cards, context);
    const auto& fields = exchange::moduleFields(store::Table::Phone);
    for (const auto& record : records) {
        check(record.size() == fields.size());
        for (std::size_t i = 0; i < fields.size(); ++i) {
            check(exchange::isValidUtf8(record[i]));
            if (fields[i].limit > 0)
                check(exchange::utf16Length(record[i]) <= static_cast<std::size_t>(fields[i].limit));
            if (exchange::isNotesField(fields[i]))
                check(!record[i].empty());
        }
    }
    return 0;
}
