/*
 * Turns the counts and lists of a finished import or export into text for people, in the user's
 * language. The two summaryText functions start from a summary that is already filled in and
 * append to one string point by point; a summary with a problem gives that problem alone. Small
 * helpers name an item, list counts and word single entries, and addItems shortens long import
 * lists. Fixed wording is looked up by its English text, while titles, file names and typed values
 * are inserted untranslated. Nothing is kept between calls.
 */
#include "formats/Summary.h"

#include "formats/Draft.h"

#include <QCoreApplication>

namespace formats {
namespace {

// The summary's words in the user's language; the numbers, names and file names it holds stay as they are.
QString said(const char* text) {
    // The context here has to equal the one in the QT_TRANSLATE_NOOP marks, or the lookup misses.
    // With no translation found Qt returns the English text, so the result can still take its
    // arguments. The lookup happens at each call, so the text follows the translators installed at
    // that moment.
    return QCoreApplication::translate("formats::Summary", text);
}

// Qt reads the bytes as UTF-8 here and toStdString writes UTF-8 again, so UTF-8 text comes back
// unchanged after passing through a QString.
QString q(const std::string& text) {
    return QString::fromStdString(text);
}

// A count with its word, both forms marked for the translation ("%1 entry", "%1 entries").
std::string counted(std::size_t count, const char* one, const char* many) {
    // Both forms hold their own %1, so the number stands where the translation wants it. Zero
    // takes the second form: "0 entries".
    return said(count == 1 ? one : many).arg(count).toStdString();
}

// "entry" -> "entries", "card" -> "cards".
std::string pluralOf(const std::string& word) {
    // The length check protects the look at the letter before the y. A vowel there keeps the y:
    // "day" gives "days". This is English spelling, applied before the lookup, so its result has
    // to match a marked text to be translated.
    if (word.size() > 1 && word.back() == 'y' &&
        std::string("aeiou").find(word[word.size() - 2]) == std::string::npos)
        return word.substr(0, word.size() - 1) + "ies";
    // The s goes after whatever ends the word, so "free/busy time (VFREEBUSY)" becomes "free/busy
    // time (VFREEBUSY)s", the very form listed in kSkippedWords.
    return word + "s";
}

// What one item of the file or module is called in a summary.
std::string itemKind(const std::optional<Format>& format, store::Table table, bool exported) {
    // Tested before the format, since an export has a format too but its items are counted as
    // records of the module, not as cards or rows.
    if (exported)
        return said(QT_TRANSLATE_NOOP("formats::Summary", "record")).toStdString();
    // An unset format equals neither of the two tested, so it falls through to the choice by
    // module, as iCalendar does.
    if (format == Format::VCard)
        return said(QT_TRANSLATE_NOOP("formats::Summary", "card")).toStdString();
    if (format == Format::Csv)
        return said(QT_TRANSLATE_NOOP("formats::Summary", "row")).toStdString();
    return said(table == store::Table::Journal ? QT_TRANSLATE_NOOP("formats::Summary", "journal entry")
                                               : QT_TRANSLATE_NOOP("formats::Summary", "event"))
        .toStdString();
}

std::string itemName(const ItemRef& item, const std::optional<Format>& format, bool exported) {
    std::string name = itemKind(format, item.table, exported) + " " + std::to_string(item.number);
    if (item.line > 0)
        name += said(QT_TRANSLATE_NOOP("formats::Summary", " (line %1)")).arg(item.line).toStdString();
    // The title is joined on rather than passed through arg, so a percent sign in it is never
    // taken for a place marker.
    if (!item.title.empty())
        name += " \"" + item.title + "\"";
    return name;
}

// Gives "Birthday (2), Notes (1)" in the order of the list, and an empty string for an empty list;
// callers that build a sentence around it check for that first.
std::string countsList(const std::vector<NamedCount>& counts) {
    std::string text;
    for (const NamedCount& entry : counts)
        text += (text.empty() ? "" : ", ") + entry.name + " (" + std::to_string(entry.count) + ")";
    return text;
}

std::string shortenedLine(const ShortenedField& entry, const std::optional<Format>& format) {
    std::string line = itemName(entry.item, format, false) + ", " + entry.field;
    // The notes label decides the wording: when set, the whole text is still in the record and
    // cutCharacters is not looked at; when empty, the rest is lost and the count of lost
    // characters is told.
    if (!entry.notesField.empty())
        return line +
               said(QT_TRANSLATE_NOOP("formats::Summary", " keeps what fits; the whole text is in %1."))
                   .arg(q(entry.notesField))
                   .toStdString();
    return line +
           said(QT_TRANSLATE_NOOP("formats::Summary", " was cut to its limit (%1 left out)."))
               .arg(q(counted(entry.cutCharacters, QT_TRANSLATE_NOOP("formats::Summary", "%1 character"),
                              QT_TRANSLATE_NOOP("formats::Summary", "%1 characters"))))
               .toStdString();
}

// The line brings its own full stop, as shortenedLine does, so callers add only the line break.
std::string dateLine(const DateAsText& entry, const std::optional<Format>& format, bool exported) {
    // Only an iCalendar export adds the place where the text went; an import and the other export
    // formats leave this empty.
    const std::string where =
        !exported || format != Format::ICalendar
            ? ""
            : said(QT_TRANSLATE_NOOP("formats::Summary", " (in the description)")).toStdString();
    return itemName(entry.item, format, exported) + ", " + entry.field + " \"" + entry.text + "\"" + where +
           ".";
}

// One point of the summary said of many items: each on a line of its own while they are few; past that,
// how many there are by field, a few of them as examples and the way to the rest.
template <typename Entry, typename Line>
void addItems(std::string& text, const std::string& heading, const std::vector<Entry>& entries, Line line,
              SummaryDetail detail) {
    // An empty list ends here too and writes nothing, not even the heading. summaryGroupsItems
    // tests the same limit, so the two must change together.
    if (detail == SummaryDetail::Full || entries.size() <= kSummaryItemsInFull) {
        for (const Entry& entry : entries)
            text += heading + ": " + line(entry) + "\n";
        return;
    }
    // Tallies the entries by field label, so 8 entries can read "8 fields, by field: Notes (5),
    // Birthday (3)".
    std::vector<NamedCount> fields;
    for (const Entry& entry : entries)
        countName(fields, entry.field);
    text += heading + ": " +
            said(QT_TRANSLATE_NOOP("formats::Summary", "%1, by field: %2. For example:\n"))
                .arg(q(counted(entries.size(), QT_TRANSLATE_NOOP("formats::Summary", "%1 field"),
                               QT_TRANSLATE_NOOP("formats::Summary", "%1 fields"))),
                     q(countsList(fields)))
                .toStdString();
    // At least kSummaryItemsInFull + 1 entries are left at this point. The fixed index and the
    // subtraction below hold only while kSummaryExamples is not above that limit: with 8 entries,
    // 3 are shown and "5 more" is told.
    for (std::size_t i = 0; i < kSummaryExamples; ++i)
        text += "    " + line(entries[i]) + "\n";
    text += said(QT_TRANSLATE_NOOP("formats::Summary", "    ... and %1 more in the full list.\n"))
                .arg(entries.size() - kSummaryExamples)
                .toStdString();
}

} // namespace

// The places follow the order of ImportSummary::added: Phone, Planner, Journal. The settings are
// no import target and count as 0.
std::size_t ImportSummary::addedTo(store::Table table) const {
    switch (table) {
    case store::Table::Phone:
        return added[0];
    case store::Table::Planner:
        return added[1];
    case store::Table::Journal:
        return added[2];
    case store::Table::Config:
        break;
    }
    return 0;
}

// What the readers skip and why, in their words ("event", "it holds nothing the organizer keeps"), so the
// translation knows them; a word not listed here stays English.
[[maybe_unused]] constexpr const char* kSkippedWords[] = {
    QT_TRANSLATE_NOOP("formats::Summary", "%1 event"),
    QT_TRANSLATE_NOOP("formats::Summary", "%1 events"),
    QT_TRANSLATE_NOOP("formats::Summary", "%1 journal entry"),
    QT_TRANSLATE_NOOP("formats::Summary", "%1 journal entries"),
    QT_TRANSLATE_NOOP("formats::Summary", "%1 row"),
    QT_TRANSLATE_NOOP("formats::Summary", "%1 rows"),
    QT_TRANSLATE_NOOP("formats::Summary", "%1 card"),
    QT_TRANSLATE_NOOP("formats::Summary", "%1 cards"),
    QT_TRANSLATE_NOOP("formats::Summary", "%1 contact group"),
    QT_TRANSLATE_NOOP("formats::Summary", "%1 contact groups"),
    QT_TRANSLATE_NOOP("formats::Summary", "%1 to-do"),
    QT_TRANSLATE_NOOP("formats::Summary", "%1 to-dos"),
    QT_TRANSLATE_NOOP("formats::Summary", "%1 free/busy time (VFREEBUSY)"),
    QT_TRANSLATE_NOOP("formats::Summary", "%1 free/busy time (VFREEBUSY)s"),
    QT_TRANSLATE_NOOP("formats::Summary", "%1 other calendar part"),
    QT_TRANSLATE_NOOP("formats::Summary", "%1 other calendar parts"),
    QT_TRANSLATE_NOOP("formats::Summary", "it holds nothing the organizer keeps"),
    QT_TRANSLATE_NOOP("formats::Summary", "it holds no text"),
    QT_TRANSLATE_NOOP("formats::Summary", "the organizer keeps people, not groups"),
    QT_TRANSLATE_NOOP("formats::Summary", "the start date cannot be read"),
    QT_TRANSLATE_NOOP("formats::Summary", "the organizer keeps no to-do list"),
    QT_TRANSLATE_NOOP("formats::Summary", "the organizer keeps no free/busy times"),
    QT_TRANSLATE_NOOP("formats::Summary", "the organizer keeps only events and journal entries"),
};

std::string skippedText(const SkippedItems& skipped) {
    // The key is put together at run time, so it is translated only when it equals an entry of
    // kSkippedWords letter for letter. A new kind or reason from a reader needs its entries there,
    // both singular and plural.
    const std::string items = "%1 " + (skipped.count == 1 ? skipped.what : pluralOf(skipped.what));
    // Two to-dos look up "%1 to-dos", which becomes "2 to-dos" and then fills the first place,
    // with the reason in the second. Both go in with a single arg call, so a marker inside one is
    // not filled by the other.
    return said(QT_TRANSLATE_NOOP("formats::Summary", "%1, as %2"))
        .arg(said(items.c_str()).arg(skipped.count), said(skipped.reason.c_str()))
        .toStdString();
}

std::string moduleTitle(store::Table table) {
    switch (table) {
    case store::Table::Phone:
        return said(QT_TRANSLATE_NOOP("formats::Summary", "Phone/Address Book")).toStdString();
    case store::Table::Planner:
        return said(QT_TRANSLATE_NOOP("formats::Summary", "Calendar/Scheduler")).toStdString();
    case store::Table::Journal:
        return said(QT_TRANSLATE_NOOP("formats::Summary", "Journal/Diary")).toStdString();
    case store::Table::Config:
        break;
    }
    return said(QT_TRANSLATE_NOOP("formats::Summary", "settings")).toStdString();
}

// Looks at the two lists that summaryText passes to addItems; another list grouped there has to be
// added here as well, or its hidden items go unannounced.
bool summaryGroupsItems(const ImportSummary& summary) {
    return summary.shortened.size() > kSummaryItemsInFull || summary.datesAsText.size() > kSummaryItemsInFull;
}

std::string summaryText(const ImportSummary& summary, SummaryDetail detail) {
    // On failure nothing was added, so the counts and lists are not told.
    if (!summary.succeeded())
        return summary.problem + "\n";
    std::string text = said(QT_TRANSLATE_NOOP("formats::Summary", "Imported \"%1\""))
                           .arg(q(summary.file.string()))
                           .toStdString();
    if (summary.format)
        text += " (" + std::string(formatTitle(*summary.format)) + ")";
    text += ": ";
    std::string added;
    for (store::Table table : store::kModuleTables) {
        const std::size_t count = summary.addedTo(table);
        if (count == 0)
            continue;
        // An empty string marks the first module with new entries, which gets the full wording;
        // later ones are joined to it: "3 entries added to the Phone/Address Book and 1 to the
        // Journal/Diary". The count is filled in before the title, and digits cannot bring in a
        // new place marker.
        added += added.empty()
                     ? said(count == 1 ? QT_TRANSLATE_NOOP("formats::Summary", "%1 entry added to the %2")
                                       : QT_TRANSLATE_NOOP("formats::Summary", "%1 entries added to the %2"))
                           .arg(count)
                           .arg(q(moduleTitle(table)))
                           .toStdString()
                     : said(QT_TRANSLATE_NOOP("formats::Summary", " and %1 to the %2"))
                           .arg(count)
                           .arg(q(moduleTitle(table)))
                           .toStdString();
    }
    text +=
        (added.empty() ? said(QT_TRANSLATE_NOOP("formats::Summary", "nothing added")).toStdString() : added) +
        ".\n";
    if (summary.alreadyHere > 0)
        text += said(summary.alreadyHere == 1
                         ? QT_TRANSLATE_NOOP("formats::Summary", "%1 entry already here, skipped.\n")
                         : QT_TRANSLATE_NOOP("formats::Summary", "%1 entries already here, skipped.\n"))
                    .arg(summary.alreadyHere)
                    .toStdString();
    for (const SkippedItems& skipped : summary.skipped)
        text += said(QT_TRANSLATE_NOOP("formats::Summary", "Skipped: %1.\n"))
                    .arg(q(skippedText(skipped)))
                    .toStdString();
    // The lambdas below hold this by reference, which is fine as addItems calls them before it
    // returns and does not keep them.
    const auto& format = summary.format;
    addItems(
        text, said(QT_TRANSLATE_NOOP("formats::Summary", "Shortened")).toStdString(), summary.shortened,
        [&format](const ShortenedField& entry) { return shortenedLine(entry, format); }, detail);
    addItems(
        text, said(QT_TRANSLATE_NOOP("formats::Summary", "Kept as text, not as a date")).toStdString(),
        summary.datesAsText, [&format](const DateAsText& entry) { return dateLine(entry, format, false); },
        detail);
    // Without this check an empty list would leave a sentence with nothing between its colon and
    // full stop; the next lists are guarded for the same reason.
    if (!summary.keptInNotes.empty())
        text += said(QT_TRANSLATE_NOOP("formats::Summary", "Kept as lines of the notes: %1.\n"))
                    .arg(q(countsList(summary.keptInNotes)))
                    .toStdString();
    if (!summary.ignoredProperties.empty())
        text += said(QT_TRANSLATE_NOOP("formats::Summary",
                                       "Not imported (the organizer has no place for them): %1.\n"))
                    .arg(q(countsList(summary.ignoredProperties)))
                    .toStdString();
    if (!summary.unreadable.empty())
        text += said(QT_TRANSLATE_NOOP("formats::Summary", "Not imported, as they could not be read: %1.\n"))
                    .arg(q(countsList(summary.unreadable)))
                    .toStdString();
    if (!summary.unknownColumns.empty()) {
        text += said(QT_TRANSLATE_NOOP("formats::Summary", "Columns not imported (unknown names): "))
                    .toStdString();
        for (std::size_t i = 0; i < summary.unknownColumns.size(); ++i)
            text += (i ? ", " : "") + std::string("\"") + summary.unknownColumns[i] + "\"";
        text += ".\n";
    }
    // Notices come as finished sentences and are not looked up here, so whoever adds one has to
    // word it in the user's language.
    for (const std::string& notice : summary.notices)
        text += notice + "\n";
    return text;
}

// Takes no detail level: dates kept as text and undated appointments are listed in full, however
// many there are.
std::string summaryText(const ExportSummary& summary) {
    if (!summary.succeeded())
        return summary.problem + "\n";
    // All four values go in at once, so a file name that holds "%3" stays as it is. That form of
    // arg takes strings only, hence the count is turned into words beforehand.
    std::string text =
        said(QT_TRANSLATE_NOOP("formats::Summary", "Exported the %1 to \"%2\" (%3): %4 written.\n"))
            .arg(q(moduleTitle(summary.table)), q(summary.file.string()),
                 q(std::string(formatTitle(summary.format))),
                 q(counted(summary.written, QT_TRANSLATE_NOOP("formats::Summary", "%1 entry"),
                           QT_TRANSLATE_NOOP("formats::Summary", "%1 entries"))))
            .toStdString();
    if (summary.skippedEmpty > 0)
        text +=
            said(QT_TRANSLATE_NOOP("formats::Summary", "Skipped: %1.\n"))
                .arg(q(counted(summary.skippedEmpty, QT_TRANSLATE_NOOP("formats::Summary", "%1 empty record"),
                               QT_TRANSLATE_NOOP("formats::Summary", "%1 empty records"))))
                .toStdString();
    for (const DateAsText& entry : summary.datesAsText)
        text += said(QT_TRANSLATE_NOOP("formats::Summary", "Kept as text, not as a date: %1\n"))
                    .arg(q(dateLine(entry, summary.format, true)))
                    .toStdString();
    // The typed text picks the sentence: empty means there was no date at all, otherwise it is
    // quoted as unreadable. The item is %1 in both sentences, though the second one shows %2
    // first; arg goes by number, not by position.
    for (const DateAsText& entry : summary.undatedAppointments) {
        const QString item = q(itemName(entry.item, summary.format, true));
        text +=
            (entry.text.empty()
                 ? said(QT_TRANSLATE_NOOP("formats::Summary",
                                          "Written as a journal entry (VJOURNAL), as it has no date: %1.\n"))
                       .arg(item)
                 : said(QT_TRANSLATE_NOOP("formats::Summary", "Written as a journal entry (VJOURNAL), as its "
                                                              "date \"%2\" cannot be read as one: %1.\n"))
                       .arg(item, q(entry.text)))
                .toStdString();
    }
    for (const std::string& notice : summary.notices)
        text += notice + "\n";
    return text;
}

} // namespace formats
