#pragma once

#include "formats/ModuleFields.h"

#include <optional>
#include <string>
#include <vector>

namespace formats {

// One item of a server's collection, read and written one at a time, mapped the way import and export map
// a record, so a record looks the same whichever way it came.

// What a collection holds: cards of an address book, or calendar object resources of a calendar.
enum class ItemKind { Card, Calendar };

struct ItemRead {
    // The module the item belongs to; none when it is not one the organizer keeps (a to-do, free/busy
    // times, a contact group, nothing the modules hold): such an item is left alone.
    std::optional<store::Table> table;
    std::vector<std::string> record; // its fields, in the order of moduleFields(*table)
    std::string uid;                 // the UID it names; empty when it names none
    std::string problem;             // why the text cannot be read at all; empty when it was read
};

// Reads one item: a card (vCard 2.1, 3.0 or 4.0) as a Phone/Address Book record; a calendar object as the
// record of its event (Calendar/Scheduler) or journal entry (Journal/Diary), a journal entry the organizer
// wrote for an appointment without a readable date as the appointment, and of a repeating event with
// instances of its own the event itself. Unlike a file import, every text is kept whole and nothing is
// folded into the notes: what has no field stays on the item, and writeItem keeps it there.
ItemRead readItem(ItemKind kind, const std::string& text, const Captions& captions);

// The text of an item holding a record (fields in the order of moduleFields(table)).
// Without serverText: a new item, as the export writes one record (a vCard 4.0 card, or a calendar with one
// event or journal entry), with the UID given.
// With serverText (the item as last fetched): that item with only what the record changed written anew.
// The properties that gave a changed field are replaced by what the record gives; every other property,
// part and line stays as the server had it, the card's VERSION and the UID among them. A card in vCard 3.0
// (or 2.1) gets properties 3.0 allows. A server text that cannot be read is replaced by a new item.
std::string writeItem(store::Table table, const std::vector<std::string>& record, const std::string& uid,
                      const Captions& captions, const std::string& serverText);

} // namespace formats
