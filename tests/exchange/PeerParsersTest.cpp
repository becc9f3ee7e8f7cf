// Every module's export in every format it can take, read by other projects' parsers (vobject, python's
// icalendar and csv, libical): none complains, and each reads back the texts the organizer stored.
#include "PeerParsers.h"

#include "ExchangeTestSupport.h"
#include "exchange/Export.h"
#include "formats/ModuleFields.h"
#include "support/TempOrganizer.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>

namespace {

using exchange_test::PeerItem;
using exchange_test::PeerProperty;
using exchange_test::repeated;
using exchange_test::settingsWithCaptions;
using exchange_test::textOf;
using formats::Format;
using store::Record;
using store::Table;
using testing_support::TempOrganizer;

// Notes meant to strain a writer: line breaks, comma, semicolon, colon, quotes and a backslash
// first, then a phrase mixing two-, three- and four-byte UTF-8 characters, repeated so that the
// value is far longer than one folded line. A fold that cuts a character in half, or an escape
// that is missed, changes the text a peer reads. The trailing blank matters too, since it must
// survive.
const std::string kLongNotes = "line one\nline two, with comma; semicolon: colon\n\"quoted\" \\ end\n" +
                               repeated("Größe ✓ 😀 long, long; notes: ", 60);

// A record, and what a peer should read from its card or event (without the custom fields, whose
// property depends on the captions).
struct PeerRecord {
    // Field name to text, put into the database as it stands; leading blanks and odd punctuation
    // are part of the test.
    Record texts;
    // Each property is a name, its parameters and a list of value parts: five for N, seven for
    // ADR, one for plain texts. The order here is free, because differences() sorts both sides.
    PeerItem seen;
};

// The order of these records is relied on: PhoneCaptions::seen holds one list for each of them,
// matched by index. Adding a record here means adding a list under every caption there.
std::vector<PeerRecord> phoneRecords() {
    // FN joins the name parts without the outer blank, while N keeps " Ann" as stored. "March 3,
    // 1961" becomes 19610303 and "March 3", having no year, --0303; "next spring" is no date and
    // stays text. An area code of 555 gains brackets, (030) does not get a second pair, and 212
    // without a number still gives a TEL of (212).
    return {
        {{{"FName", " Ann, \"Nan\""},
          {"MName", "de;la"},
          {"LName", "O'Brien\\Smith: Jr"},
          {"BDay", "March 3, 1961"},
          {"Ann", "01/09/2027"},
          {"Custom", "Nan, the 1st; \\o/"},
          {"HAreacode", "555"},
          {"HPhone", "201-4471"},
          {"HAddress", "14 Larch Lane; Apt: 2"},
          {"HCity", "Millbrook, upper"},
          {"HState", "NY"},
          {"HZIP", "12545"},
          {"HCustom", "ann@example.com"},
          {"HNotes", kLongNotes},
          {"BAreacode", "(030)"},
          {"BPhone", "1234 567"},
          {"BAddress", "1 Clinic Way"},
          {"BCity", "Zürich"},
          {"BState", "ZH"},
          {"BZIP", "8000"},
          {"BCustom", "ann.work@example.com"},
          {"BNotes", "  work: ^caret^ and :colon:"}},
         {{"FN", "", {"Ann, \"Nan\" de;la O'Brien\\Smith: Jr"}},
          {"N", "", {"O'Brien\\Smith: Jr", " Ann, \"Nan\"", "de;la", "", ""}},
          {"BDAY", "", {"19610303"}},
          {"ANNIVERSARY", "", {"20270109"}},
          {"TEL", "TYPE=home", {"(555) 201-4471"}},
          {"ADR", "TYPE=home", {"", "", "14 Larch Lane; Apt: 2", "Millbrook, upper", "NY", "12545", ""}},
          {"TEL", "TYPE=work", {"(030) 1234 567"}},
          {"ADR", "TYPE=work", {"", "", "1 Clinic Way", "Zürich", "ZH", "8000", ""}},
          {"NOTE", "", {kLongNotes}},
          {"NOTE", "TYPE=work", {"  work: ^caret^ and :colon:"}}}},
        {{{"FName", "Зоя"},
          {"LName", "山田"},
          {"BDay", "next spring"},
          {"Ann", "March 3"},
          {"Custom", "🎂"},
          {"HCity", "Αθήνα"},
          {"BAreacode", "212"},
          {"BCustom", "ünï@例え.jp"}},
         {{"FN", "", {"Зоя 山田"}},
          {"N", "", {"山田", "Зоя", "", "", ""}},
          {"BDAY", "", {"next spring"}},
          {"ANNIVERSARY", "", {"--0303"}},
          {"ADR", "TYPE=home", {"", "", "", "Αθήνα", "", "", ""}},
          {"TEL", "TYPE=work", {"(212)"}}}},
    };
}

// What the three custom fields of a card become, by their captions.
struct PhoneCaptions {
    // Ends the test's name, as in PhoneVCardUsual, so it must be unique and made of letters,
    // digits or underscores, as GoogleTest demands.
    const char* name;
    // Caption of the field "Custom".
    std::string personal;
    // One caption for both "HCustom" and "BCustom"; the reader tells the two apart by TYPE=home
    // and TYPE=work, or by the X- property's name.
    std::string address;
    // per record: the custom properties a peer reads
    std::vector<PeerItem> seen;
};

std::vector<PhoneCaptions> phoneCaptions() {
    return {
        {"Usual",
         "Nickname",
         "E-mail",
         {{{"NICKNAME", "", {"Nan, the 1st; \\o/"}},
           {"EMAIL", "TYPE=home", {"ann@example.com"}},
           {"EMAIL", "TYPE=work", {"ann.work@example.com"}}},
          {{"NICKNAME", "", {"🎂"}}, {"EMAIL", "TYPE=work", {"ünï@例え.jp"}}}}},
        {"Common",
         "Company",
         "Mobile phone",
         {{{"ORG", "", {"Nan, the 1st; \\o/"}},
           {"TEL", "TYPE=cell,home", {"ann@example.com"}},
           {"TEL", "TYPE=cell,work", {"ann.work@example.com"}}},
          {{"ORG", "", {"🎂"}}, {"TEL", "TYPE=cell,work", {"ünï@例え.jp"}}}}},
        {"Own",
         "Lieblingsfarbe 🎨",
         "Spouse; \"partner\"",
         {{{"X-KESTROVA-CUSTOM", "", {"Nan, the 1st; \\o/"}},
           {"X-KESTROVA-HOME-CUSTOM", "", {"ann@example.com"}},
           {"X-KESTROVA-BUSINESS-CUSTOM", "", {"ann.work@example.com"}}},
          {{"X-KESTROVA-CUSTOM", "", {"🎂"}}, {"X-KESTROVA-BUSINESS-CUSTOM", "", {"ünï@例え.jp"}}}}},
    };
}

// The planner's counterpart of kLongNotes: escapes first, then enough two-byte Cyrillic letters to
// need many folds.
const std::string kLongEventNotes =
    "Cleaning\nand X-rays \\ done; ok, fine: yes\n" + repeated("Зубы, чистка; ", 100);

// The undated record has to stay last. Items are compared with records by index, and peers list a
// journal entry after the events, so an event placed behind it would be compared with the wrong
// item.
std::vector<PeerRecord> plannerRecords() {
    // DTEND of an all-day event is the day after it: 02/08/2027 ends on 2027-02-09. "11:00 PM -
    // 1:00 AM" runs past midnight, so 12/31/2027 ends on 2028-01-01. A WithWho that is an e-mail
    // address becomes an ATTENDEE, other text a COMMENT. The stored date and time also travel word
    // for word in X-KESTROVA-DATE and X-KESTROVA-TIME. The undated record has no DTSTART; its date
    // and time are spelled out in DESCRIPTION.
    return {
        {{{"Date", "01/09/2027"},
          {"Time", "9:30 AM - 10:15 AM"},
          {"Event", "  Dentist, \"check-up\"; now: ok"},
          {"Location", "Oak St; Room 2, left"},
          {"WithWho", "Robert Chen"},
          {"Custom", "1 day, by phone; \\twice"},
          {"Notes", kLongEventNotes}},
         {{"DTSTART", "", {"2027-01-09T09:30:00"}},
          {"DTEND", "", {"2027-01-09T10:15:00"}},
          {"SUMMARY", "", {"  Dentist, \"check-up\"; now: ok"}},
          {"LOCATION", "", {"Oak St; Room 2, left"}},
          {"COMMENT", "", {"Robert Chen"}},
          {"DESCRIPTION", "", {kLongEventNotes}},
          {"X-KESTROVA-DATE", "", {"01/09/2027"}},
          {"X-KESTROVA-TIME", "", {"9:30 AM - 10:15 AM"}}}},
        {{{"Date", "02/08/2027"},
          {"Time", "All day"},
          {"Event", "Priya's birthday"},
          {"WithWho", "priya@example.com"}},
         {{"DTSTART", "", {"2027-02-08"}},
          {"DTEND", "", {"2027-02-09"}},
          {"SUMMARY", "", {"Priya's birthday"}},
          {"ATTENDEE", "", {"mailto:priya@example.com"}},
          {"X-KESTROVA-DATE", "", {"02/08/2027"}},
          {"X-KESTROVA-TIME", "", {"All day"}}}},
        {{{"Date", "12/31/2027"}, {"Time", "11:00 PM - 1:00 AM"}, {"Event", "Новый год 🎆"}},
         {{"DTSTART", "", {"2027-12-31T23:00:00"}},
          {"DTEND", "", {"2028-01-01T01:00:00"}},
          {"SUMMARY", "", {"Новый год 🎆"}},
          {"X-KESTROVA-DATE", "", {"12/31/2027"}},
          {"X-KESTROVA-TIME", "", {"11:00 PM - 1:00 AM"}}}},
        // Without a date it goes out as a journal entry, which peers list after the events.
        {{{"Date", "sometime in spring"},
          {"Time", "after lunch"},
          {"Event", "Plant the roses"},
          {"Location", " back garden "},
          {"WithWho", "Elena, Sam; and \"Bo\""}},
         {{"SUMMARY", "", {"Plant the roses"}},
          {"X-KESTROVA-LOCATION", "", {" back garden "}},
          {"COMMENT", "", {"Elena, Sam; and \"Bo\""}},
          {"DESCRIPTION", "", {"Date: sometime in spring\nTime: after lunch"}},
          {"X-KESTROVA-DATE", "", {"sometime in spring"}},
          {"X-KESTROVA-TIME", "", {"after lunch"}},
          {"X-KESTROVA-MODULE", "", {"Planner"}}}},
    };
}

// A date with a time gives a DTSTART with a time (9:30 PM is 21:30), a bare date gives a date.
// "Custom" is absent from the expected lists because its property depends on the caption; cases()
// adds it.
std::vector<PeerRecord> journalRecords() {
    const std::string diary = " Dear diary,\nsnow; \"lots\": yes \\o/";
    // Ends with a line break, which must survive even in libical's reading: trimmed() takes off
    // blanks and tabs, not line breaks.
    const std::string longEntry =
        repeated("Длинный текст, ✍️ строка; да: нет\n", 80);
    return {
        {{{"Date", "01/10/2027 9:30 PM"}, {"Custom", "happy, calm; ok"}, {"Entry", diary}},
         {{"DTSTART", "", {"2027-01-10T21:30:00"}},
          {"DESCRIPTION", "", {diary}},
          {"X-KESTROVA-DATE", "", {"01/10/2027 9:30 PM"}}}},
        {{{"Date", "2027-01-12"}, {"Custom", "🙂"}, {"Entry", longEntry}},
         {{"DTSTART", "", {"2027-01-12"}},
          {"DESCRIPTION", "", {longEntry}},
          {"X-KESTROVA-DATE", "", {"2027-01-12"}}}},
    };
}

// What the custom field of an event or journal entry becomes, by its caption.
struct CalendarCaption {
    const char* name;
    // cases() sets it for the planner and the journal alike.
    std::string caption;
    std::string property; // the property a peer reads the custom field's text from
};

// As with phone captions, the text does not matter: under "Web page" even "happy, calm; ok" is
// expected back as a URL.
std::vector<CalendarCaption> calendarCaptions() {
    return {{"Own", "Mood \"now\", ^ and :", "X-KESTROVA-CUSTOM"},
            {"Category", "Category", "CATEGORIES"},
            {"WebPage", "Web page", "URL"}};
}

// Takes blanks and tabs off both ends: " back garden " gives "back garden". Text that is empty or
// all blanks gives an empty string.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    return first == std::string::npos ? std::string()
                                      : text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A custom field under the caption "Category" is a list: one category for each comma-parted piece.
std::vector<std::string> categoriesOf(const std::string& text) {
    std::vector<std::string> categories;
    std::size_t start = 0;
    // "happy, calm; ok" has its comma at 5, giving "happy" and start 6; the next search finds
    // none, so the piece runs to the end at 15 and start becomes 16, which ends the loop. A
    // semicolon does not part categories.
    for (std::size_t comma = text.find(','); start <= text.size(); comma = text.find(',', start)) {
        // Without this the last piece would set start to npos + 1, which wraps to 0, and the loop
        // would never end.
        if (comma == std::string::npos)
            comma = text.size();
        // Empty pieces, as from "a,,b" or an empty text, give no category.
        if (const std::string category = trimmed(text.substr(start, comma - start)); !category.empty())
            categories.push_back(category);
        start = comma + 1;
    }
    return categories;
}

// libical's parser drops the blanks at both ends of a value (the file holds them, the other peers read
// them), so its reading is held to the texts without them.
PeerItem withoutEndBlanks(PeerItem item) {
    // item is a copy, so the case's own list keeps its blanks for the other parsers.
    for (PeerProperty& property : item)
        for (std::string& part : property.value)
            part = trimmed(part);
    return item;
}

// One test: a module's records exported in one format under one set of captions. records and seen
// run in parallel, except for CSV, where seen is empty and csvRow() builds the expectation.
struct PeerCase {
    std::string name;
    Table table;
    Format format;
    Record settings;
    std::vector<Record> records;
    std::vector<PeerItem> seen; // per record, what each peer reads; empty for CSV (the header's columns)
};

// GoogleTest finds this by argument lookup and prints the case's name in failures instead of the
// object's bytes.
void PrintTo(const PeerCase& peerCase, std::ostream* out) {
    *out << peerCase.name;
}

// Names other than "libical" are passed on to readWithPython().
std::vector<std::string> parsersOf(Format format) {
    switch (format) {
    case Format::VCard:
        return {"vobject-vcard"};
    case Format::ICalendar:
        return {"vobject-ical", "icalendar", "libical"};
    case Format::Csv:
        return {"csv"};
    }
    // A format without a case above has no parser, so its test would check the export and read
    // nothing back.
    return {};
}

// A CSV row as the csv module reads it: the stored texts under the user's labels, empty notes empty.
PeerItem csvRow(Table table, const Record& record, const formats::Captions& captions) {
    PeerItem row;
    // Columns follow the order of moduleFields(), and the test compares rows in order, so this
    // pins the column order as well as the labels.
    for (const formats::FieldInfo& field : formats::moduleFields(table))
        row.push_back({formats::fieldLabel(field, captions), "", {textOf(record, std::string(field.name))}});
    return row;
}

// set_difference needs both ranges sorted by the same order.
PeerItem sorted(PeerItem item) {
    std::sort(item.begin(), item.end());
    return item;
}

std::string described(const PeerProperty& property) {
    std::ostringstream text;
    exchange_test::PrintTo(property, &text);
    return text.str();
}

// What a peer read that was not expected and what it did not read that was, one property a line; empty
// when the two hold the same properties.
std::string differences(const PeerItem& read, const PeerItem& expected) {
    // Repeats count: a property read twice but expected once is reported once as extra. A changed
    // value gives two lines, one for what was read and one for what was stored.
    const PeerItem got = sorted(read);
    const PeerItem wanted = sorted(expected);
    PeerItem extra;
    PeerItem missing;
    std::set_difference(got.begin(), got.end(), wanted.begin(), wanted.end(), std::back_inserter(extra));
    std::set_difference(wanted.begin(), wanted.end(), got.begin(), got.end(), std::back_inserter(missing));
    std::string text;
    for (const PeerProperty& property : extra)
        text += "read but not stored: " + described(property) + "\n";
    for (const PeerProperty& property : missing)
        text += "stored but not read: " + described(property) + "\n";
    return text;
}

class PeerParsers : public testing::TestWithParam<PeerCase> {};

// Fills a fresh organizer with the case's records, exports them to one file, and has each parser
// for the format read that same file. Each reading must report no problem, hold as many items as
// there are records, and match them in order.
TEST_P(PeerParsers, ReadTheExportWithoutComplaintAndFindTheStoredTexts) {
    const PeerCase& c = GetParam();
    // Only the module under test gets records. The chained conditional below yields the chosen
    // member itself, not a copy, so the assignment fills it.
    store::NewDatabase content;
    content.settings = c.settings;
    (c.table == Table::Phone     ? content.phone
     : c.table == Table::Planner ? content.planner
                                 : content.journal) = c.records;
    TempOrganizer organizer(content);
    const std::filesystem::path file = organizer.dir() / "export.out";
    {
        // The connection lives in this block, so it is closed before a parser opens the file.
        auto connection = exchange_test::openHere();
        const formats::ExportSummary written = exchange::exportModule(*connection, c.table, c.format, file);
        ASSERT_TRUE(written.succeeded()) << written.problem;
        ASSERT_EQ(written.written, c.records.size());
    }
    // Must be the captions the export used, or the CSV labels would not match. The order is phone
    // personal, phone address, planner, journal, and at() throws if the settings lack one of them.
    const formats::Captions captions{c.settings.at("CustomPhT"), c.settings.at("CustomPhB"),
                                     c.settings.at("CustomCal"), c.settings.at("CustomJour")};
    for (const std::string& parser : parsersOf(c.format)) {
        SCOPED_TRACE(parser);
        const exchange_test::PeerRead read = parser == "libical"
                                                 ? exchange_test::readWithLibical(file)
                                                 : exchange_test::readWithPython(parser, file);
        // On a complaint the file's bytes are shown, as the parser's message alone seldom tells
        // what was written.
        ASSERT_EQ(read.problem, "") << exchange_test::fileBytes(file);
        // Has to stop the test: the loop below indexes read.items by record.
        ASSERT_EQ(read.items.size(), c.records.size());
        for (std::size_t r = 0; r < c.records.size(); ++r) {
            // A CSV row is compared whole and in order; cards and calendar items are compared
            // regardless of property order.
            if (c.format == Format::Csv)
                EXPECT_EQ(read.items[r], csvRow(c.table, c.records[r], captions)) << "record " << r + 1;
            else
                EXPECT_EQ(
                    differences(read.items[r], parser == "libical" ? withoutEndBlanks(c.seen[r]) : c.seen[r]),
                    "")
                    << "record " << r + 1;
        }
    }
}

std::vector<Record> textsOf(const std::vector<PeerRecord>& records) {
    std::vector<Record> texts;
    for (const PeerRecord& record : records)
        texts.push_back(record.texts);
    return texts;
}

// Three phone captions in two formats and three calendar captions for two modules in two formats:
// 6 + 12 = 18 cases.
std::vector<PeerCase> cases() {
    std::vector<PeerCase> all;
    const std::vector<PeerRecord> phone = phoneRecords();
    for (const PhoneCaptions& captions : phoneCaptions()) {
        const Record settings = settingsWithCaptions(captions.personal, captions.address, "", "");
        PeerCase card{std::string("PhoneVCard") + captions.name,
                      Table::Phone,
                      Format::VCard,
                      settings,
                      textsOf(phone),
                      {}};
        // Joins the properties that hold under any caption with those of this caption for the same
        // record.
        for (std::size_t r = 0; r < phone.size(); ++r) {
            PeerItem seen = phone[r].seen;
            seen.insert(seen.end(), captions.seen[r].begin(), captions.seen[r].end());
            card.seen.push_back(seen);
        }
        all.push_back(card);
        all.push_back({std::string("PhoneCsv") + captions.name,
                       Table::Phone,
                       Format::Csv,
                       settings,
                       textsOf(phone),
                       {}});
    }
    for (const CalendarCaption& caption : calendarCaptions()) {
        const Record settings = settingsWithCaptions("", "", caption.caption, caption.caption);
        // "Calendar" or "Journal" starts the test's name, as in CalendarICalOwn.
        for (const auto& [table, module, records] :
             {std::tuple{Table::Planner, "Calendar", plannerRecords()},
              std::tuple{Table::Journal, "Journal", journalRecords()}}) {
            PeerCase calendar{std::string(module) + "ICal" + caption.name,
                              table,
                              Format::ICalendar,
                              settings,
                              textsOf(records),
                              {}};
            for (const PeerRecord& record : records) {
                PeerItem seen = record.seen;
                // Empty when the record stores no "Custom", and then no property is expected.
                const std::string custom = textOf(record.texts, "Custom");
                // Each category is expected as a property of its own: "1 day, by phone; \twice"
                // gives "1 day" and "by phone; \twice".
                if (caption.property == "CATEGORIES") {
                    for (const std::string& category : categoriesOf(custom))
                        seen.push_back({caption.property, "", {category}});
                } else if (!custom.empty()) {
                    seen.push_back({caption.property, "", {custom}});
                }
                calendar.seen.push_back(seen);
            }
            all.push_back(calendar);
            all.push_back({std::string(module) + "Csv" + caption.name,
                           table,
                           Format::Csv,
                           settings,
                           textsOf(records),
                           {}});
        }
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Exports, PeerParsers, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<PeerCase>& info) { return info.param.name; });

} // namespace
