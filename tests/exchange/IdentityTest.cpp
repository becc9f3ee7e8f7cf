// Every card and event keeps its UID from export to export and through an import; a file imported twice
// adds nothing the second time; what peers read of undated appointments, area codes and WithWho.
#include "ExchangeTestSupport.h"
#include "exchange/Export.h"
#include "exchange/Import.h"
#include "store/IntegrityCheck.h"
#include "store/RecordSource.h"
#include "support/DeepDamage.h"
#include "support/Identities.h"
#include "support/TempOrganizer.h"

#include <QTemporaryDir>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using exchange_test::addedRecords;
using exchange_test::sampleFile;
using exchange_test::textOf;
using formats::Format;
using store::Record;
using store::Table;
using testing_support::TempOrganizer;
namespace fs = std::filesystem;

// Opened read-only, so that asking cannot itself create the table or the file; a missing file
// throws.
bool hasIdentityTable(const fs::path& database) {
    return SQLite::Database(database.string(), SQLite::OPEN_READONLY).tableExists("RecordIdentity");
}

// The count includes the empty record a new organizer starts with, so it suits comparing before
// and after rather than counting entries.
int rowsOf(const fs::path& database, Table table) {
    SQLite::Database db(database.string(), SQLite::OPEN_READONLY);
    // SQL cannot bind a table name as a parameter, so it is joined into the text.
    return db.execAndGet("SELECT count(*) FROM " + std::string(store::tableName(table))).getInt();
}

// The lines of a vCard or iCalendar file, unfolded.
std::vector<std::string> unfoldedLines(const fs::path& file) {
    const std::string text = exchange_test::fileBytes(file);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        // A last line without CRLF runs to the end of the text; start then lands beyond the size
        // and the loop ends.
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        // Folding puts exactly one blank in front of a continued line, so one is removed and any
        // further blank belongs to the text. "SUMMARY:Plant" followed by a line of two blanks and
        // "roses" gives "SUMMARY:Plant roses". A blank at the very start of the file has no line
        // to join and is kept as a line.
        if (!lines.empty() && !line.empty() && (line[0] == ' ' || line[0] == '\t'))
            lines.back() += line.substr(1);
        else
            lines.push_back(line);
        start = end + 2;
    }
    return lines;
}

// UIDs come in file order with duplicates kept, from parts of every kind. The tests rely on this
// to compare order, to spot a UID used twice and to count journal entries along with events.
std::vector<std::string> uidsInFile(const fs::path& file) {
    std::vector<std::string> uids;
    for (const std::string& line : unfoldedLines(file))
        if (line.rfind("UID:", 0) == 0)
            uids.push_back(line.substr(4));
    return uids;
}

// The unfolded lines of each part of a kind ("VEVENT") in a calendar file.
std::vector<std::vector<std::string>> partsOf(const fs::path& file, const std::string& kind) {
    std::vector<std::vector<std::string>> parts;
    bool inside = false;
    for (const std::string& line : unfoldedLines(file)) {
        // The BEGIN and END lines of the kind asked for are left out. Those of other parts nested
        // inside it are kept as ordinary lines, together with what they enclose.
        if (line == "BEGIN:" + kind) {
            inside = true;
            parts.emplace_back();
        } else if (line == "END:" + kind) {
            inside = false;
        } else if (inside) {
            parts.back().push_back(line);
        }
    }
    return parts;
}

bool anyStartsWith(const std::vector<std::string>& lines, const std::string& start) {
    // rfind with position 0 can match at the beginning alone, so this is a prefix test. "DTSTART"
    // thus also finds a line with parameters, such as "DTSTART;VALUE=DATE:20270109".
    return std::any_of(lines.begin(), lines.end(),
                       [&start](const std::string& line) { return line.rfind(start, 0) == 0; });
}

// Takes a copy, so the caller's list keeps its order for later comparisons.
std::vector<std::string> sorted(std::vector<std::string> texts) {
    std::sort(texts.begin(), texts.end());
    return texts;
}

// The conditional picks one of three members by reference and the records are moved into it; a
// table other than Phone or Planner goes to the journal. The chosen module holds just these
// records, without a leading empty one, so the first given is at index 0.
store::NewDatabase withRecords(Table table, std::vector<Record> records) {
    store::NewDatabase content;
    (table == Table::Phone     ? content.phone
     : table == Table::Planner ? content.planner
                               : content.journal) = std::move(records);
    return content;
}

// --- importing the same file twice ---

struct ImportTwiceCase {
    const char* name;
    const char* file;
    // The number the first import must add and the second must recognize. It can exceed the number
    // of UIDs kept, as entries without one, or sharing one, count too.
    std::size_t entries;
    // The UIDs the new records keep, all modules together, sorted.
    std::vector<std::string> uids;
};

class ImportTwice : public ::testing::TestWithParam<ImportTwiceCase> {};

TEST_P(ImportTwice, AddsNothingTheSecondTimeAndSaysSo) {
    const ImportTwiceCase& c = GetParam();
    TempOrganizer organizer;
    // Declared after the organizer, so it is destroyed first and the database is closed before its
    // folder goes. The same connection serves both imports.
    auto connection = exchange_test::openHere();
    const fs::path file = sampleFile(std::string("identity/") + c.file);

    const formats::ImportSummary first = exchange::importFile(*connection, file);
    ASSERT_TRUE(first.succeeded()) << first.problem;
    EXPECT_EQ(first.totalAdded(), c.entries) << formats::summaryText(first);
    // Zero even for files with equal rows or a shared UID: entries are measured against what the
    // module held before the import, not against each other.
    EXPECT_EQ(first.alreadyHere, 0u);
    std::vector<std::string> kept;
    // One calendar file can fill both the planner and the journal, so the UIDs are gathered over
    // all modules and sorted; the expected lists must be written in sorted order.
    for (Table table : store::kModuleTables)
        for (std::string& uid : testing_support::uidsOf(organizer.databasePath(), table))
            kept.push_back(std::move(uid));
    EXPECT_EQ(sorted(kept), c.uids);
    // Counted in every module, so that a second import adding to the wrong one would be noticed as
    // well.
    std::vector<int> rows;
    for (Table table : store::kModuleTables)
        rows.push_back(rowsOf(organizer.databasePath(), table));

    const formats::ImportSummary second = exchange::importFile(*connection, file);

    ASSERT_TRUE(second.succeeded()) << second.problem;
    EXPECT_EQ(second.totalAdded(), 0u) << formats::summaryText(second);
    // For one-uid-twice.ics this is 2 although one UID was kept, so the event that lost its UID
    // has to be recognized too.
    EXPECT_EQ(second.alreadyHere, c.entries);
    EXPECT_NE(
        formats::summaryText(second).find(std::to_string(c.entries) + " entries already here, skipped."),
        std::string::npos)
        << formats::summaryText(second);
    std::vector<int> rowsAfter;
    for (Table table : store::kModuleTables)
        rowsAfter.push_back(rowsOf(organizer.databasePath(), table));
    EXPECT_EQ(rowsAfter, rows);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ImportTwice,
    ::testing::Values(
        ImportTwiceCase{"CardsWithUids",
                        "cards-with-uids.vcf",
                        3,
                        {"4f1c2a9e-0b7d-4c55-9a61-2f0e8d3b7a10", "phone-export-0003",
                         "urn:uuid:9d8e7f60-1a2b-4c3d-8e9f-0a1b2c3d4e5f"}},
        ImportTwiceCase{"CardsWithoutUids", "cards-without-uids.vcf", 2, {}},
        ImportTwiceCase{"EventsAndAJournalEntryWithUids",
                        "events-with-uids.ics",
                        3,
                        {"20270109T093000-dentist@example.com", "book-club-2027@example.com",
                         "diary-20270110@example.com"}},
        // A repeating event and its changed occurrence share a UID: both are added, the first keeps it.
        ImportTwiceCase{"OneUidOnTwoEvents", "one-uid-twice.ics", 2, {"standup@example.com"}},
        // Rows equal to each other in one file are all added the first time.
        ImportTwiceCase{"CsvRows", "contacts.csv", 3, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AlreadyHere, IsAnEntryEqualInEveryFieldToOneTheModuleHoldsWhateverAddedIt) {
    // Sven typed by hand, his notes empty as the window writes them; Elena's notes differ from the file's.
    TempOrganizer organizer(withRecords(
        Table::Phone, {{{"FName", "Sven"}, {"LName", "Lindqvist"}, {"HPhone", "555-0142"}, {"HNotes", " "}},
                       {{"FName", "Elena"},
                        {"LName", "Ruiz"},
                        {"BPhone", "555-0188"},
                        {"HNotes", "Ask about the roses"}}}));
    auto connection = exchange_test::openHere();

    const formats::ImportSummary read =
        exchange::importFile(*connection, sampleFile("identity/cards-without-uids.vcf"));

    ASSERT_TRUE(read.succeeded()) << read.problem;
    // Sven's card has no notes, and the single blank the window stores must count as equal to
    // that. Elena matches in all but the notes, which is enough to make her a new entry.
    EXPECT_EQ(read.alreadyHere, 1u) << formats::summaryText(read);
    EXPECT_EQ(read.addedTo(Table::Phone), 1u);
    const std::vector<Record> records = store::readTable(organizer.databasePath(), Table::Phone);
    // Two records given and one added; the new one is appended, so index 2 is the Elena from the
    // file.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(textOf(records[2], "HNotes"), "Ask about the garden");
}

TEST(AlreadyHere, IsByUidAloneForAnEntryThatHasOne) {
    TempOrganizer organizer;
    auto connection = exchange_test::openHere();
    ASSERT_TRUE(exchange::importFile(*connection, sampleFile("identity/cards-with-uids.vcf")).succeeded());
    QTemporaryDir folder;
    const fs::path changed = fs::path(folder.path().toStdString()) / "changed.vcf";
    // The same UIDs with other texts, and the first card's texts with a new UID.
    std::string text = exchange_test::fileBytes(sampleFile("identity/cards-with-uids.vcf"));
    // 18 is the length of "Met at the library". If the sample lost that phrase, or folded it
    // across lines, find would give npos and replace would throw.
    text.replace(text.find("Met at the library"), 18, "Met at the market");
    text += "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:another\r\nN:Holloway;Margaret;;;\r\nFN:Margaret "
            "Holloway\r\nTEL;TYPE=HOME:(555) 201-4471\r\nEND:VCARD\r\n";
    exchange_test::writeFileBytes(changed, text);

    const formats::ImportSummary read = exchange::importFile(*connection, changed);

    ASSERT_TRUE(read.succeeded()) << read.problem;
    // The three known UIDs are passed over, even the card whose notes now differ. The appended
    // card is added although its texts match a record already held, because its UID is new.
    EXPECT_EQ(read.alreadyHere, 3u) << formats::summaryText(read);
    EXPECT_EQ(read.addedTo(Table::Phone), 1u);
    // The new UID is expected last, as the record was added after the others.
    EXPECT_EQ(testing_support::uidsOf(organizer.databasePath(), Table::Phone).back(), "another");
}

// --- UIDs that stay ---

struct ExportCase {
    const char* name;
    Table table;
    Format format;
    // At least two records are needed, since the test deletes the second one.
    std::vector<Record> records;
};

class LastingUids : public ::testing::TestWithParam<ExportCase> {};

TEST_P(LastingUids, AreTheSameInEveryExportAndARemovedRecordTakesOnlyItsOwn) {
    const ExportCase& c = GetParam();
    TempOrganizer organizer(withRecords(c.table, c.records));
    auto connection = exchange_test::openHere();
    QTemporaryDir folder;
    const fs::path file = fs::path(folder.path().toStdString()) / "out";
    // A database made from plain records has no identities yet, so the UIDs seen below must come
    // from the first export.
    ASSERT_FALSE(hasIdentityTable(organizer.databasePath()));

    ASSERT_TRUE(exchange::exportModule(*connection, c.table, c.format, file).succeeded());
    const std::vector<std::string> first = uidsInFile(file);
    ASSERT_EQ(first.size(), c.records.size());
    // Compared as sorted lists: which UIDs are stored matters here, not the order they are read
    // in.
    EXPECT_EQ(sorted(testing_support::uidsOf(organizer.databasePath(), c.table)), sorted(first));
    for (const std::string& uid : first)
        EXPECT_EQ(std::count(first.begin(), first.end(), uid), 1) << uid;
    if (c.table == Table::Phone) {
        // UIDs made for cards take the "urn:uuid:" form; those of the calendar modules are not
        // held to it.
        EXPECT_EQ(first[0].rfind("urn:uuid:", 0), 0u) << first[0];
    }

    ASSERT_TRUE(exchange::exportModule(*connection, c.table, c.format, file).succeeded());
    // Compared unsorted, so each record must keep its own UID and its place in the file, not
    // merely the same set overall.
    EXPECT_EQ(uidsInFile(file), first);

    {
        // The block ends the record source's life before the next export reads the table.
        store::RecordSource data(connection, c.table);
        // Positions count from 0, so this is the record whose UID is first[1], the one erased from
        // the expected list below.
        data.setAbsolutePosition(1); // the second record
        ASSERT_TRUE(data.deleteCurrent());
    }
    ASSERT_TRUE(exchange::exportModule(*connection, c.table, c.format, file).succeeded());
    std::vector<std::string> rest = first;
    rest.erase(rest.begin() + 1);
    EXPECT_EQ(uidsInFile(file), rest);
    // The stored identity must go with its record; one left behind would make this list longer
    // than the file's.
    EXPECT_EQ(sorted(testing_support::uidsOf(organizer.databasePath(), c.table)), sorted(rest));
}

// The last record of both calendar modules has no date. It must still get a UID, and is counted
// even where it is written as a VJOURNAL, as uidsInFile does not look at the kind of part.
INSTANTIATE_TEST_SUITE_P(
    Modules, LastingUids,
    ::testing::Values(ExportCase{"PhoneVCard",
                                 Table::Phone,
                                 Format::VCard,
                                 {{{"FName", "Ann"}}, {{"FName", "Bob"}}, {{"FName", "Cy"}}}},
                      ExportCase{"CalendarICal",
                                 Table::Planner,
                                 Format::ICalendar,
                                 {{{"Date", "01/09/2027"}, {"Event", "Dentist"}},
                                  {{"Date", "01/10/2027"}, {"Event", "Lunch"}},
                                  {{"Event", "Undated"}}}},
                      ExportCase{"JournalICal",
                                 Table::Journal,
                                 Format::ICalendar,
                                 {{{"Date", "01/09/2027"}, {"Entry", "a"}},
                                  {{"Date", "01/10/2027"}, {"Entry", "b"}},
                                  {{"Entry", "c"}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LastingUid, TravelsWithTheEntryToAnotherOrganizerAndBack) {
    QTemporaryDir folder;
    const fs::path first = fs::path(folder.path().toStdString()) / "first.vcf";
    const fs::path second = fs::path(folder.path().toStdString()) / "second.vcf";
    {
        // This organizer is gone before the second one is made, so the exported file is all that
        // can carry the UIDs across.
        TempOrganizer from(withRecords(Table::Phone, {{{"FName", "Ann"}}, {{"FName", "Bob"}}}));
        auto connection = exchange_test::openHere();
        ASSERT_TRUE(exchange::exportModule(*connection, Table::Phone, Format::VCard, first).succeeded());
    }
    TempOrganizer to;
    auto connection = exchange_test::openHere();
    ASSERT_EQ(exchange::importFile(*connection, first).addedTo(Table::Phone), 2u);
    // The order matters here: records are added in the order of the file's cards.
    EXPECT_EQ(testing_support::uidsOf(to.databasePath(), Table::Phone), uidsInFile(first));

    ASSERT_TRUE(exchange::exportModule(*connection, Table::Phone, Format::VCard, second).succeeded());
    EXPECT_EQ(uidsInFile(second), uidsInFile(first));
    // The second organizer recognizes the cards by the UIDs it took over, so it reports both and
    // adds nothing.
    EXPECT_EQ(exchange::importFile(*connection, first).alreadyHere, 2u);
}

TEST(LastingUid, IsNeitherMadeNorWrittenForCsv) {
    TempOrganizer organizer(withRecords(Table::Phone, {{{"FName", "Ann"}}}));
    auto connection = exchange_test::openHere();
    QTemporaryDir folder;
    const fs::path file = fs::path(folder.path().toStdString()) / "out.csv";

    ASSERT_TRUE(exchange::exportModule(*connection, Table::Phone, Format::Csv, file).succeeded());

    // CSV has no place for a UID, so such an export must leave the database without the table that
    // would store them.
    EXPECT_FALSE(hasIdentityTable(organizer.databasePath()));
    // An empty text is the check's answer for a file without problems.
    EXPECT_EQ(store::checkOrganizerFile(organizer.databasePath()), "");
}

TEST(LastingUid, CannotBeKeptInAFileThatFailedItsCheckAndTheExportSaysSo) {
    TempOrganizer organizer(withRecords(Table::Phone, {{{"FName", "Ann"}}}));
    testing_support::fillJournalWithPages(organizer.databasePath());
    testing_support::damageDeepInTheJournal(organizer.databasePath());
    // Taken after the damage, so that the comparison at the end covers just what opening and
    // exporting do.
    const std::string before = exchange_test::fileBytes(organizer.databasePath());
    auto opened =
        store::openOrganizerDatabase(organizer.dir(), store::WholeFileCheck::Deferred,
                                     std::make_shared<store::CheckedFiles>(organizer.dir() / "checked"));
    ASSERT_NE(opened.connection, nullptr) << opened.problem;
    QTemporaryDir folder;
    const fs::path file = fs::path(folder.path().toStdString()) / "out.vcf";

    // Failing to store UIDs must not stop the export: the phone records can still be read, as the
    // damage lies in the journal. The card gets a UID all the same, and the summary warns that it
    // was not kept.
    const formats::ExportSummary written =
        exchange::exportModule(*opened.connection, Table::Phone, Format::VCard, file);
    opened.connection.reset();

    ASSERT_TRUE(written.succeeded()) << written.problem;
    EXPECT_EQ(uidsInFile(file).size(), 1u);
    EXPECT_NE(formats::summaryText(written).find("UIDs could not be kept in the organizer database \"" +
                                                 organizer.databasePath().string() +
                                                 "\": it did not pass its check of the whole file."),
              std::string::npos)
        << formats::summaryText(written);
    EXPECT_EQ(exchange_test::fileBytes(organizer.databasePath()), before);
}

// --- what peers read ---

TEST(UndatedAppointment, IsWrittenAsAJournalEntryAndComesBackAsAnAppointment) {
    // One record for each way through the export: a date that cannot be read, no date at all, and
    // a readable one. The first two go out as VJOURNAL, the last as VEVENT.
    TempOrganizer organizer(
        withRecords(Table::Planner, {{{"Date", "sometime in spring"}, {"Event", "Plant the roses"}},
                                     {{"Event", "No date at all"}, {"Location", "Garden"}},
                                     {{"Date", "01/09/2027"}, {"Event", "Dentist"}}}));
    auto connection = exchange_test::openHere();
    QTemporaryDir folder;
    const fs::path file = fs::path(folder.path().toStdString()) / "out.ics";

    const formats::ExportSummary written =
        exchange::exportModule(*connection, Table::Planner, Format::ICalendar, file);

    ASSERT_TRUE(written.succeeded()) << written.problem;
    const auto events = partsOf(file, "VEVENT");
    const auto journal = partsOf(file, "VJOURNAL");
    ASSERT_EQ(events.size(), 1u);
    ASSERT_EQ(journal.size(), 2u);
    for (const auto& event : events)
        EXPECT_TRUE(anyStartsWith(event, "DTSTART"));
    // The module line is what tells these entries from real journal entries, and what brings them
    // back to the planner on import.
    for (const auto& entry : journal) {
        EXPECT_FALSE(anyStartsWith(entry, "DTSTART"));
        EXPECT_TRUE(anyStartsWith(entry, "X-KESTROVA-MODULE:Planner"));
    }
    // The unreadable date is carried as text in the description, which is where peers can still
    // see it.
    EXPECT_TRUE(anyStartsWith(journal[0], "DESCRIPTION:Date: sometime in spring"));
    const std::string text = formats::summaryText(written);
    EXPECT_NE(
        text.find("Written as a journal entry (VJOURNAL), as its date \"sometime in spring\" cannot be read "
                  "as one: record 1 \"Plant the roses\"."),
        std::string::npos)
        << text;
    // The two reasons are told apart: a date that cannot be read is quoted, a missing one is just
    // named as missing.
    EXPECT_NE(text.find("as it has no date: record 2 \"No date at all\"."), std::string::npos) << text;

    // A second organizer is made while the first still exists, and openHere now opens the new one;
    // the earlier connection stays with the first database.
    TempOrganizer to;
    auto fresh = exchange_test::openHere();
    const formats::ImportSummary read = exchange::importFile(*fresh, file);
    EXPECT_EQ(read.addedTo(Table::Planner), 3u) << formats::summaryText(read);
    EXPECT_EQ(read.addedTo(Table::Journal), 0u);
    const std::vector<Record> back = addedRecords(to.databasePath(), Table::Planner);
    // The empty first record is already dropped, so index 0 is the first appointment written and
    // index 1 the one with the garden as its place.
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(textOf(back[1], "Location"), "Garden");
    EXPECT_EQ(textOf(back[0], "Date"), "sometime in spring");
}

struct CalendarTextCase {
    const char* name;
    const char* field;
    const char* text;
    std::vector<std::string> linesWritten; // lines (unfolded, as their start) the event must hold
    // Compared as beginnings of lines, so "COMMENT" rules out that property whatever its
    // parameters; linesWritten is matched against whole lines instead.
    std::vector<std::string> linesNotWritten;
};

class CalendarText : public ::testing::TestWithParam<CalendarTextCase> {};

TEST_P(CalendarText, IsWrittenAsPeersReadItAndComesBackAsTyped) {
    const CalendarTextCase& c = GetParam();
    QTemporaryDir folder;
    const fs::path file = fs::path(folder.path().toStdString()) / "out.ics";
    {
        Record record{{"Date", "01/09/2027"}, {"Time", "9:30 AM"}, {"Event", "Meeting"}};
        // Adds the field under test or replaces the text the base record gave it, as for Event.
        // The base record's date is what makes the export a VEVENT.
        record[c.field] = c.text;
        TempOrganizer from(withRecords(Table::Planner, {record}));
        auto connection = exchange_test::openHere();
        ASSERT_TRUE(exchange::exportModule(*connection, Table::Planner, Format::ICalendar, file).succeeded());
    }
    const auto events = partsOf(file, "VEVENT");
    ASSERT_EQ(events.size(), 1u);
    std::string written;
    for (const std::string& line : events[0])
        written += line + "\n";
    for (const std::string& line : c.linesWritten)
        EXPECT_TRUE(std::find(events[0].begin(), events[0].end(), line) != events[0].end()) << line << "\n"
                                                                                            << written;
    for (const std::string& start : c.linesNotWritten)
        EXPECT_FALSE(anyStartsWith(events[0], start)) << start;
    // No line may end in a bare "mailto:", an address with nothing in it. The length test comes
    // first because size() - 7 would wrap around on a shorter line and make compare throw.
    for (const std::string& line : events[0])
        EXPECT_FALSE(line.size() >= 7 && line.compare(line.size() - 7, 7, "mailto:") == 0) << line;

    TempOrganizer to;
    auto connection = exchange_test::openHere();
    ASSERT_EQ(exchange::importFile(*connection, file).addedTo(Table::Planner), 1u);
    // Comparing with the typed text also covers the cases that list no lines, such as titles with
    // blanks around them, where the round trip is the whole point.
    EXPECT_EQ(textOf(addedRecords(to.databasePath(), Table::Planner).at(0), c.field), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, CalendarText,
    ::testing::Values(
        CalendarTextCase{
            "WithAnAddress", "WithWho", "ann@example.com", {"ATTENDEE:mailto:ann@example.com"}, {"COMMENT"}},
        CalendarTextCase{"WithAddresses",
                         "WithWho",
                         "ann@example.com, bob@example.org",
                         {"ATTENDEE:mailto:ann@example.com", "ATTENDEE:mailto:bob@example.org"},
                         {"COMMENT"}},
        CalendarTextCase{"WithNames",
                         "WithWho",
                         "Ann and Bob",
                         {"COMMENT;X-KESTROVA-WITHWHO=TRUE:Ann and Bob"},
                         {"ATTENDEE"}},
        CalendarTextCase{"WithANameAndAnAddress", "WithWho", "Ann <ann@example.com>", {}, {"ATTENDEE"}},
        CalendarTextCase{"WithAnAddressAndAName", "WithWho", "ann@example.com, Bob", {}, {"ATTENDEE"}},
        CalendarTextCase{"TitleWithLeadingBlanks", "Event", "  Dentist", {}, {}},
        CalendarTextCase{"TitleWithBlanksAroundIt", "Event", "\t Dentist  ", {}, {}},
        CalendarTextCase{"LocationWithLeadingBlanks",
                         "Location",
                         " Room 2",
                         {"LOCATION;X-KESTROVA-LEAD-BLANKS=s: Room 2"},
                         {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct AreaCodeCase {
    const char* name;
    // Stored exactly as typed, with or without parentheses, and expected back the same way.
    const char* areaCode;
    const char* number;
    const char* written; // the number as the card gives it
};

class AreaCode : public ::testing::TestWithParam<AreaCodeCase> {};

TEST_P(AreaCode, IsInParenthesesOnceAndComesBackAsTyped) {
    const AreaCodeCase& c = GetParam();
    QTemporaryDir folder;
    const fs::path file = fs::path(folder.path().toStdString()) / "out.vcf";
    {
        TempOrganizer from(
            withRecords(Table::Phone, {{{"FName", "Ann"}, {"HAreacode", c.areaCode}, {"HPhone", c.number}}}));
        auto connection = exchange_test::openHere();
        ASSERT_TRUE(exchange::exportModule(*connection, Table::Phone, Format::VCard, file).succeeded());
    }
    std::vector<std::string> numbers;
    // The number follows the last colon, after any parameters, so rfind is used. This holds as
    // long as no number in the table contains a colon itself.
    for (const std::string& line : unfoldedLines(file))
        if (line.rfind("TEL;", 0) == 0)
            numbers.push_back(line.substr(line.rfind(':') + 1));
    // Comparing whole lists also demands that the card has exactly one number.
    EXPECT_EQ(numbers, std::vector<std::string>{c.written});

    TempOrganizer to;
    auto connection = exchange_test::openHere();
    ASSERT_EQ(exchange::importFile(*connection, file).addedTo(Table::Phone), 1u);
    const Record back = addedRecords(to.databasePath(), Table::Phone).at(0);
    // "212" and "(212)" are both written as "(212) 555-0101", yet each must come back as typed.
    // The import therefore needs more from the card than the number's own text.
    EXPECT_EQ(textOf(back, "HAreacode"), c.areaCode);
    EXPECT_EQ(textOf(back, "HPhone"), c.number);
}

// An area code already in parentheses gets no second pair, and without a number no blank follows
// it. "(212" is not a full pair, so it is wrapped like any other text and gives "((212)".
INSTANTIATE_TEST_SUITE_P(
    Typed, AreaCode,
    ::testing::Values(AreaCodeCase{"Bare", "212", "555-0101", "(212) 555-0101"},
                      AreaCodeCase{"InParentheses", "(212)", "555-0101", "(212) 555-0101"},
                      AreaCodeCase{"InParenthesesAlone", "(212)", "", "(212)"},
                      AreaCodeCase{"OnlyAnOpeningParenthesis", "(212", "555-0101", "((212) 555-0101"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
