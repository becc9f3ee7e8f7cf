/*
 * Checks, word for word, the text that summaryText makes from an import or export summary. The
 * summaries are filled in by hand, so no file or database takes part. Short lists are expected
 * with a line for each item, long ones grouped by field with a few examples, and the full detail
 * brings each item back. One helper builds the long summary that three of the tests share, so a
 * change to its counts changes their expected texts too.
 */
#include "formats/Summary.h"

#include <gtest/gtest.h>

namespace {

using store::Table;

TEST(SummaryText, SaysWhatWasAddedSkippedShortenedAndLeftOut) {
    formats::ImportSummary summary;
    summary.file = "/home/ann/calendar.ics";
    summary.format = formats::Format::ICalendar;
    // The counts stand in the order phone, planner, journal. The 0 leaves the Phone/Address Book
    // out of the sentence, and the 1 is written without repeating "entry".
    summary.added = {0, 5, 1};
    // The kind is given in the singular and the summary forms the plural: "to-do" with 2 becomes
    // "2 to-dos", "journal entry" with 3 becomes "3 journal entries". The reason is used as it
    // stands.
    summary.skipped = {{"to-do", "the organizer keeps no to-do list", 2},
                       {"journal entry", "it holds nothing", 3}};
    // The third value names the field that took the whole text. If it is empty the rest was lost,
    // and the last value tells how many characters that was, here 120.
    summary.shortened = {{{Table::Planner, 3, 0, "Jazz Festival"}, "Event", "Notes", 0},
                         {{Table::Planner, 4, 0, "Minutes"}, "Notes", "", 120}};
    summary.datesAsText = {{{Table::Planner, 2, 0, "Lunch"}, "Time", "after noon"}};
    summary.keptInNotes = {{"Repeats", 1}, {"Categories", 2}};
    summary.ignoredProperties = {{"VALARM", 3}};
    summary.notices = {"The file was read as UTF-16 text."};
    EXPECT_EQ(
        formats::summaryText(summary),
        "Imported \"/home/ann/calendar.ics\" (iCalendar): 5 entries added to the Calendar/Scheduler and 1 to "
        "the Journal/Diary.\n"
        "Skipped: 2 to-dos, as the organizer keeps no to-do list.\n"
        "Skipped: 3 journal entries, as it holds nothing.\n"
        "Shortened: event 3 \"Jazz Festival\", Event keeps what fits; the whole text is in Notes.\n"
        "Shortened: event 4 \"Minutes\", Notes was cut to its limit (120 characters left out).\n"
        "Kept as text, not as a date: event 2 \"Lunch\", Time \"after noon\".\n"
        "Kept as lines of the notes: Repeats (1), Categories (2).\n"
        "Not imported (the organizer has no place for them): VALARM (3).\n"
        "The file was read as UTF-16 text.\n");
}

TEST(SummaryText, NamesRowsWithTheirLinesAndUnknownColumns) {
    formats::ImportSummary summary;
    summary.file = "people.csv";
    summary.format = formats::Format::Csv;
    summary.added = {1, 0, 0};
    summary.shortened = {{{Table::Phone, 1, 2, "Ann Lee"}, "First Name", "Home Notes", 0}};
    summary.unknownColumns = {"Screen Name", "Labels"};
    EXPECT_EQ(formats::summaryText(summary),
              "Imported \"people.csv\" (CSV): 1 entry added to the Phone/Address Book.\n"
              "Shortened: row 1 (line 2) \"Ann Lee\", First Name keeps what fits; the whole text is in Home "
              "Notes.\n"
              "Columns not imported (unknown names): \"Screen Name\", \"Labels\".\n");
}

// An import of many events whose long texts did not fit: 3,000 attendee lists kept in the notes, 295
// titles cut, and 40 times kept as text.
formats::ImportSummary manyShortened() {
    formats::ImportSummary summary;
    summary.file = "big.ics";
    summary.format = formats::Format::ICalendar;
    summary.added = {0, 3295, 0};
    // Counts from 1 because the number is shown to the user as it is: the first item reads as
    // event 1.
    for (int i = 1; i <= 3295; ++i) {
        const formats::ItemRef item{Table::Planner, i, 0, "Review " + std::to_string(i)};
        if (i <= 3000)
            summary.shortened.push_back({item, "With Who", "Notes", 0});
        else
            summary.shortened.push_back({item, "Event", "", 12});
    }
    for (int i = 1; i <= 40; ++i)
        summary.datesAsText.push_back(
            {{Table::Planner, i, 0, "Review " + std::to_string(i)}, "Time", "noonish"});
    return summary;
}

// Three examples are shown, so the remainders are 3295 - 3 = 3292 and 40 - 3 = 37. The counts by
// field must add up to the total: 3000 + 295 = 3295.
TEST(SummaryText, GroupsALongListByFieldWithCountsAndAFewExamples) {
    EXPECT_EQ(formats::summaryText(manyShortened()),
              "Imported \"big.ics\" (iCalendar): 3295 entries added to the Calendar/Scheduler.\n"
              "Shortened: 3295 fields, by field: With Who (3000), Event (295). For example:\n"
              "    event 1 \"Review 1\", With Who keeps what fits; the whole text is in Notes.\n"
              "    event 2 \"Review 2\", With Who keeps what fits; the whole text is in Notes.\n"
              "    event 3 \"Review 3\", With Who keeps what fits; the whole text is in Notes.\n"
              "    ... and 3292 more in the full list.\n"
              "Kept as text, not as a date: 40 fields, by field: Time (40). For example:\n"
              "    event 1 \"Review 1\", Time \"noonish\".\n"
              "    event 2 \"Review 2\", Time \"noonish\".\n"
              "    event 3 \"Review 3\", Time \"noonish\".\n"
              "    ... and 37 more in the full list.\n");
}

TEST(SummaryText, TheFullListHoldsEveryItemOnALineOfItsOwn) {
    const std::string full = formats::summaryText(manyShortened(), formats::SummaryDetail::Full);
    std::size_t shortened = 0;
    std::size_t dates = 0;
    // The line break in the search text ties each match to the start of a line, which works
    // because the "Imported" sentence comes first. Moving on by one character after a match keeps
    // find from returning the same place again.
    for (std::size_t at = 0; (at = full.find("\nShortened: event ", at)) != std::string::npos; ++at)
        ++shortened;
    for (std::size_t at = 0;
         (at = full.find("\nKept as text, not as a date: event ", at)) != std::string::npos; ++at)
        ++dates;
    EXPECT_EQ(shortened, 3295u);
    EXPECT_EQ(dates, 40u);
    // The very last item must be there whole. It lies beyond the first 3000, so it is an Event
    // that was cut, with 12 characters left out.
    EXPECT_NE(
        full.find("Shortened: event 3295 \"Review 3295\", Event was cut to its limit (12 characters left "
                  "out).\n"),
        std::string::npos);
    EXPECT_EQ(full.find("more in the full list"), std::string::npos);
}

TEST(SummaryText, AListOfFiveIsToldInFull) {
    formats::ImportSummary summary = manyShortened();
    // Right at the limit the short and the full form must be the same text; one item more would be
    // grouped. The first items are kept, all of them With Who.
    summary.shortened.resize(formats::kSummaryItemsInFull);
    // The 40 times would be grouped and make the two texts differ, whatever the shortened list
    // does.
    summary.datesAsText.clear();
    EXPECT_EQ(formats::summaryText(summary), formats::summaryText(summary, formats::SummaryDetail::Full));
}

TEST(SummaryText, OfAnExportSaysWhereDatesWentAsText) {
    formats::ExportSummary summary;
    summary.file = "plans.ics";
    summary.table = Table::Planner;
    summary.format = formats::Format::ICalendar;
    summary.written = 12;
    summary.skippedEmpty = 1;
    // An export calls the item "record 7" where an import would say "event 7", and adds where the
    // text went.
    summary.datesAsText = {{{Table::Planner, 7, 0, "Plant roses"}, "Date", "in spring"}};
    EXPECT_EQ(
        formats::summaryText(summary),
        "Exported the Calendar/Scheduler to \"plans.ics\" (iCalendar): 12 entries written.\n"
        "Skipped: 1 empty record.\n"
        "Kept as text, not as a date: record 7 \"Plant roses\", Date \"in spring\" (in the description).\n");
}

TEST(SummaryText, OfAFailureIsItsProblem) {
    // With a problem set, nothing else of the summary is told, not even a count of 0 entries.
    formats::ExportSummary summary;
    summary.problem = "The Phone/Address Book cannot be exported to \"x\": the file cannot be written.";
    EXPECT_EQ(formats::summaryText(summary), summary.problem + "\n");
}

} // namespace
