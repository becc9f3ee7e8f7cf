// A card of an address book on a server, read and written one at a time.
#include "formats/PhoneVCard.h"
#include "formats/SyncParts.h"
#include "formats/Text.h"
#include "formats/VCard.h"

#include <algorithm>
#include <optional>

namespace formats {
namespace {

// The first card of a text (a card written inside it comes after it) and what its reading found.
struct OneCard {
    std::optional<VCard> card;
    std::string problem;
};

OneCard firstCard(std::string_view text) {
    OneCard found;
    const VCardRead read = forEachVCard(text, {}, [&found](const VCard& card) {
        if (!found.card)
            found.card = card;
    });
    found.problem = read.problem;
    if (found.problem.empty() && !found.card)
        found.problem = "it holds no card";
    if (!found.problem.empty())
        found.card.reset();
    return found;
}

// A card mapped as sync reads it, with the properties that gave each field.
struct MappedCard {
    std::vector<std::string> record; // empty when the card holds nothing the organizer keeps
    std::string uid;
    FieldSources sources;
};

MappedCard mapped(const VCard& card, const Captions& captions) {
    ImportSummary unused;
    ImportContext context(captions, unused, {}, ReadPurpose::Sync);
    PhoneCardMapping mapping(context);
    MappedCard result;
    result.record = mapping.record(card, &result.uid, &result.sources);
    return result;
}

// A structured value's parts as written, escapes kept.
std::vector<std::string> rawParts(std::string_view value) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\') {
            ++i;
            continue;
        }
        if (value[i] == ';') {
            parts.emplace_back(value.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.emplace_back(value.substr(start));
    return parts;
}

std::string joinedParts(const std::vector<std::string>& parts) {
    std::string value;
    for (std::size_t i = 0; i < parts.size(); ++i)
        value += (i == 0 ? "" : ";") + parts[i];
    return value;
}

std::string propertyLine(std::string_view name, const VCardWriter::Parameters& parameters,
                         std::string_view value) {
    VCardWriter writer;
    writer.property(name, parameters, value);
    return writer.text();
}

// The parts of a name or an address that have no field of their own (a name's prefix and suffix, an
// address's country, a post office box beside the street) are taken from the property it replaces, so
// an edit of the name or the city does not lose them.
std::string withPartsKept(const VCardProperty& written, std::string_view line,
                          const VCardProperty& replaced) {
    if (written.name == "N") {
        std::vector<std::string> parts = rawParts(written.value);
        const std::vector<std::string> old = rawParts(replaced.value);
        if (old.size() <= 3)
            return std::string(line);
        parts.resize(std::max(parts.size(), old.size()));
        for (std::size_t i = 3; i < old.size(); ++i)
            parts[i] = old[i];
        return propertyLine("N", {}, joinedParts(parts));
    }
    if (written.name == "ADR") {
        std::vector<std::string> parts = rawParts(written.value);
        const std::vector<std::string> old = rawParts(replaced.value);
        parts.resize(std::max<std::size_t>(parts.size(), 7));
        bool changed = false;
        if (old.size() > 6 && !old[6].empty()) {
            parts[6] = old[6];
            changed = true;
        }
        if (old.size() > 2 && addressOfValue(replaced.value).street == addressOfValue(written.value).street) {
            for (std::size_t i = 0; i < 3; ++i)
                parts[i] = old[i];
            changed = true;
        }
        if (!changed)
            return std::string(line);
        VCardWriter::Parameters parameters;
        if (const auto type = written.parameter("TYPE"))
            parameters.emplace_back("TYPE", *type);
        return propertyLine("ADR", parameters, joinedParts(parts));
    }
    return std::string(line);
}

// The properties of the server's card and of the card the record gives that must be written anew: those
// that gave a changed field, and with them every field and property they share a property or field with
// (an address is one property for four fields).
struct Rewrite {
    std::vector<bool> old;     // by place in the server's card
    std::vector<bool> written; // by place in the card of the record
};

Rewrite propertiesToRewrite(const std::vector<bool>& changedFields, const FieldSources& oldSources,
                            std::size_t oldCount, const FieldSources& writtenSources,
                            std::size_t writtenCount) {
    std::vector<bool> fields = changedFields;
    Rewrite rewrite{std::vector<bool>(oldCount), std::vector<bool>(writtenCount)};
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t f = 0; f < fields.size(); ++f) {
            if (!fields[f])
                continue;
            for (auto [sources, marks] :
                 {std::pair{&oldSources, &rewrite.old}, {&writtenSources, &rewrite.written}})
                for (std::size_t p : (*sources)[f])
                    if (!(*marks)[p]) {
                        (*marks)[p] = true;
                        grew = true;
                    }
        }
        for (auto [sources, marks] :
             {std::pair{&oldSources, &rewrite.old}, {&writtenSources, &rewrite.written}})
            for (std::size_t f = 0; f < fields.size(); ++f)
                for (std::size_t p : (*sources)[f])
                    if ((*marks)[p] && !fields[f]) {
                        fields[f] = true;
                        grew = true;
                    }
    }
    return rewrite;
}

// The names a card gives an anniversary by; the organizer reads each of them.
bool isAnniversaryName(std::string_view name) {
    for (std::string_view known :
         {"ANNIVERSARY", "X-ANNIVERSARY", "X-MS-ANNIVERSARY", "X-EVOLUTION-ANNIVERSARY", "X-ABDATE"})
        if (name == known)
            return true;
    return false;
}

// Whether a property written takes the place of one of the server's: they gave a field together and are
// the same property (an anniversary by any of its names).
bool takesPlaceOf(const VCardProperty& written, const VCardProperty& old) {
    return written.name == old.name || (isAnniversaryName(written.name) && isAnniversaryName(old.name));
}

// A property of the server's card replaced by one written.
const VCardProperty* replacedBy(std::size_t written, const VCard& oldCard, const MappedCard& old,
                                const MappedCard& fresh, const std::vector<bool>& oldRewritten,
                                const VCard& freshCard) {
    for (std::size_t f = 0; f < fresh.sources.size(); ++f) {
        if (std::find(fresh.sources[f].begin(), fresh.sources[f].end(), written) == fresh.sources[f].end())
            continue;
        for (std::size_t p : old.sources[f])
            if (oldRewritten[p] && takesPlaceOf(freshCard.properties[written], oldCard.properties[p]))
                return &oldCard.properties[p];
    }
    return nullptr;
}

std::string unfoldedLine(const std::string& line) {
    std::string unfolded;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line.compare(i, 3, "\r\n ") == 0) {
            i += 2;
            continue;
        }
        if (line.compare(i, 2, "\r\n") == 0)
            break;
        unfolded += line[i];
    }
    return unfolded;
}

// vCard 2.1 takes text as ASCII unless a property names its character set.
std::string withCharsetNamed(const std::string& line) {
    if (std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return line;
    const std::string unfolded = unfoldedLine(line);
    const std::size_t nameEnd = unfolded.find_first_of(";:");
    return foldedLine(unfolded.substr(0, nameEnd) + ";CHARSET=UTF-8" + unfolded.substr(nameEnd));
}

bool isPreferred(const VCardProperty& property) {
    return property.hasType("pref") || property.parameter("PREF").has_value();
}

// A line written in the place of a property of the server's: under its group and name, so labels an
// address book keeps beside it in the same group ("item1.X-ABLABEL") still name it, and preferred as it
// was, so it is still the one of its kind that gives the field.
std::string replacingLine(const VCardProperty& written, const std::string& line,
                          const VCardProperty& replaced, CardVersion version) {
    const bool preferred = isPreferred(replaced) && !isPreferred(written);
    if (replaced.group.empty() && replaced.name == written.name && !preferred)
        return line;
    const std::string unfolded = unfoldedLine(line);
    std::string name = replaced.group.empty() ? replaced.name : replaced.group + "." + replaced.name;
    if (preferred)
        name += version == CardVersion::V4 ? ";PREF=1" : ";TYPE=pref";
    return foldedLine(name + unfolded.substr(written.name.size()));
}

} // namespace

ItemRead readCardItem(const std::string& text, const Captions& captions) {
    const OneCard found = firstCard(text);
    if (!found.card)
        return {std::nullopt, {}, {}, found.problem};
    MappedCard card = mapped(*found.card, captions);
    ItemRead read{std::nullopt, {}, std::move(card.uid), {}};
    if (!card.record.empty()) {
        read.table = store::Table::Phone;
        read.record = std::move(card.record);
    }
    return read;
}

std::string rewrittenCard(const std::vector<std::string>& record, const std::string& uid,
                          const Captions& captions, const std::string& serverText) {
    const OneCard server = firstCard(serverText);
    if (!server.card)
        return {};
    const VCard& oldCard = *server.card;
    const MappedCard old = mapped(oldCard, captions);
    if (old.record.empty())
        return {};
    const CardVersion version = trim(oldCard.version) == "4.0" ? CardVersion::V4 : CardVersion::V3;
    const std::string freshText = phoneRecordToVCard(record, uid.empty() ? old.uid : uid, captions, version);
    const OneCard written = firstCard(freshText);
    if (!written.card)
        return {};
    const VCard& freshCard = *written.card;
    const MappedCard fresh = mapped(freshCard, captions);
    if (fresh.record.empty())
        return {};

    const auto fields = moduleFields(store::Table::Phone);
    std::vector<bool> changed(fields.size());
    for (std::size_t f = 0; f < fields.size(); ++f)
        changed[f] = !sameFieldText(fields[f], old.record[f], record[f]);
    const Rewrite rewrite = propertiesToRewrite(changed, old.sources, oldCard.properties.size(),
                                                fresh.sources, freshCard.properties.size());

    // Each property written goes where the one it replaces stood; one that replaces none goes last.
    const std::string_view lineEnd = lineEndOf(serverText);
    std::vector<std::string> inPlaceOf(oldCard.properties.size());
    std::string atEnd;
    for (std::size_t p = 0; p < freshCard.properties.size(); ++p) {
        if (!rewrite.written[p])
            continue;
        const VCardProperty& property = freshCard.properties[p];
        const std::string_view line =
            std::string_view(freshText).substr(property.begin, property.end - property.begin);
        const VCardProperty* replaced = replacedBy(p, oldCard, old, fresh, rewrite.old, freshCard);
        std::string written =
            replaced ? replacingLine(property, withPartsKept(property, line, *replaced), *replaced, version)
                     : std::string(line);
        if (trim(oldCard.version) == "2.1")
            written = withCharsetNamed(written);
        written = withLineEnds(written, lineEnd);
        if (replaced)
            inPlaceOf[static_cast<std::size_t>(replaced - oldCard.properties.data())] += written;
        else
            atEnd += written;
    }
    bool hasUid = false;
    for (const VCardProperty& property : oldCard.properties)
        hasUid = hasUid || property.name == "UID";
    if (!hasUid && !uid.empty())
        atEnd += withLineEnds(propertyLine("UID", {}, escapeVCardText(uid)), lineEnd);

    std::string result;
    result.reserve(serverText.size() + atEnd.size());
    std::size_t kept = 0; // what is written of the server's text so far
    for (std::size_t p = 0; p < oldCard.properties.size(); ++p) {
        if (!rewrite.old[p])
            continue;
        const VCardProperty& property = oldCard.properties[p];
        result.append(serverText, kept, property.begin - kept);
        result += inPlaceOf[p];
        kept = property.end;
    }
    result.append(serverText, kept, oldCard.end - kept);
    result += atEnd;
    result.append(serverText, oldCard.end);
    return result;
}

} // namespace formats
