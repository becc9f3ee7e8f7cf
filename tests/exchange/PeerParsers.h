#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace exchange_test {

// A property as another project's parser reads it: its name, the parameters that say what it is
// ("TYPE=home", "CN=Robert Chen"; empty when none) and its value, in parts for a structured or list value.
struct PeerProperty {
    std::string name;
    std::string qualifier;
    std::vector<std::string> value;

    auto operator<=>(const PeerProperty&) const = default;
};
void PrintTo(const PeerProperty& property, std::ostream* out);

// The properties of one card, event or journal entry, in order, without the bookkeeping every export
// carries (VERSION, UID, DTSTAMP).
using PeerItem = std::vector<PeerProperty>;

struct PeerRead {
    std::string problem; // what the parser complained of; empty when it read the file
    std::vector<PeerItem> items;
};

// Reads a file with a parser run by Debian's /usr/bin/python3: "vobject-vcard", "vobject-ical" or
// "icalendar" (see peers/peer_parse.py), or "csv" (Python's csv module, strict), whose items are rows
// with one property per column named by its header.
PeerRead readWithPython(const std::string& parser, const std::filesystem::path& file);

// Reads an iCalendar file with libical and checks it against RFC 5545's restrictions; every X-LIC-ERROR
// libical leaves is a problem.
PeerRead readWithLibical(const std::filesystem::path& file);

} // namespace exchange_test
