#pragma once

#include "formats/Draft.h"
#include "formats/ModuleFields.h"
#include "formats/PhoneSlots.h"
#include "formats/Summary.h"
#include "formats/VCard.h"

#include <string>
#include <vector>

namespace formats {

// The Phone/Address Book in vCard: each record one card, each card one record.

// The cards of the records (texts in the order of moduleFields(Phone), numbers their places in the
// module, uids their lasting identities), in vCard 4.0. A date that cannot be read goes in as text and is
// counted in the summary.
std::string phoneRecordsToVCard(const std::vector<std::vector<std::string>>& records,
                                const std::vector<int>& numbers, const std::vector<std::string>& uids,
                                const Captions& captions, ExportSummary& summary);

// An ADR value (escapes kept) in the parts the organizer keeps: the post office box, extended address and
// street joined into one line, then city, state, postal code and country.
AddressParts addressOfValue(std::string_view value);

// The version a single card is written in: 4.0 as the export writes it, or 3.0 for an address book that
// keeps its cards in 3.0 (no ANNIVERSARY property there, and a day without a year in the year 1604).
enum class CardVersion { V4, V3 };

// The card of one record, as the export writes each.
std::string phoneRecordToVCard(const std::vector<std::string>& record, const std::string& uid,
                               const Captions& captions, CardVersion version);

// Which of a card's properties (places in VCard::properties) gave each field of its record, by the
// field's place in moduleFields(Phone). The whole name (FN) goes with the name's parts.
using FieldSources = std::vector<std::vector<std::size_t>>;

// One record per card that holds something the organizer keeps, fitted to the fields; what has no field
// of its own goes into the notes, what the organizer does not keep is counted in the summary. uids, when
// given, gets each record's UID (empty when its card names none).
std::vector<std::vector<std::string>> phoneRecordsFromVCards(const std::vector<VCard>& cards,
                                                             ImportContext& context,
                                                             std::vector<std::string>* uids = nullptr);

// The same mapping one card at a time, as the cards are read, so no card is kept once it is mapped.
class PhoneCardMapping {
public:
    explicit PhoneCardMapping(ImportContext& context);
    // The record of the next card of the file; empty when the card gives none (a group, nothing kept).
    // uid, when given, gets the card's UID (empty when it names none); sources, when given, which of its
    // properties gave each field.
    std::vector<std::string> record(const VCard& card, std::string* uid = nullptr,
                                    FieldSources* sources = nullptr);

private:
    ImportContext& context_;
    std::vector<PhoneSlot> customFields_;
    int number_ = 0;
};

} // namespace formats
