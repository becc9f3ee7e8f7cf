/*
 * Checks the date and time text functions of formats by value: typed text goes in, and a day, a
 * clock time, a span or nothing must come out. Three table-driven suites feed readDate and
 * readTime, each row becoming its own test whose name is built from its text. The locale suite
 * also switches the process-wide default locale around each row. Two plain tests at the end cover
 * a date joined with a time, and the written forms, including the ISO form in both directions.
 * Throughout, a year of 0 stands for a date given without a year, and nullopt for text that must
 * be refused.
 */
#include "formats/DateText.h"

#include <QLocale>
#include <cctype>
#include <gtest/gtest.h>
#include <string>

namespace {

using formats::DayOfYear;

// A case named after the text it reads, in the letters and digits a test name may hold: "9:30 AM" is
// 9_30_AM, the empty text Empty.
template <typename Case> std::string nameOfText(const testing::TestParamInfo<Case>& info) {
    // Each run of other characters becomes one underscore and leading ones vanish, so "09. 01.
    // 1998" gives 09_01_1998. Names must be unique within a suite: a row "2027/01/09" beside
    // "2027-01-09" would clash.
    std::string name;
    for (const char c : std::string(info.param.text)) {
        // The cast matters for UTF-8 text: the bytes of "ä" are negative where char is signed, and
        // isalnum is undefined for such values.
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    // Text ending in punctuation leaves an underscore behind: "12:15 a.m." becomes 12_15_a_m_ and
    // then 12_15_a_m.
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    return name.empty() ? "Empty" : name;
}

struct DateCase {
    const char* text;
    std::optional<DayOfYear> day;
};

class ReadDate : public testing::TestWithParam<DateCase> {};

TEST_P(ReadDate, ReadsTheFormsPeopleType) {
    EXPECT_EQ(formats::readDate(GetParam().text), GetParam().day) << GetParam().text;
}

// With slashes the month comes first, unless the first number cannot be a month: 1/9/27 is January
// 9, 13/01/2027 is January 13, and 13/13/2027 is refused. With dots the day comes first. Two-digit
// years fall in either century, 27 as 2027 and 85 as 1985. February 29 stands without a year but
// is refused for 2027, which is no leap year.
INSTANTIATE_TEST_SUITE_P(
    Forms, ReadDate,
    testing::Values(
        DateCase{"2027-01-09", DayOfYear{2027, 1, 9}}, DateCase{"20270109", DayOfYear{2027, 1, 9}},
        DateCase{"01/09/2027", DayOfYear{2027, 1, 9}}, DateCase{"1/9/27", DayOfYear{2027, 1, 9}},
        DateCase{"13/01/2027", DayOfYear{2027, 1, 13}}, DateCase{"9.1.2027", DayOfYear{2027, 1, 9}},
        DateCase{"09. 01. 1998", DayOfYear{1998, 1, 9}}, DateCase{"1/9/85", DayOfYear{1985, 1, 9}},
        DateCase{"January 9, 2027", DayOfYear{2027, 1, 9}}, DateCase{"Jan 9 2027", DayOfYear{2027, 1, 9}},
        DateCase{"Sept. 30, 2027", DayOfYear{2027, 9, 30}}, DateCase{"9 January 2027", DayOfYear{2027, 1, 9}},
        DateCase{"9th of May", DayOfYear{0, 5, 9}},
        DateCase{"Saturday, January 9, 2027", DayOfYear{2027, 1, 9}},
        DateCase{"  march 3  ", DayOfYear{0, 3, 3}}, DateCase{"February 29", DayOfYear{0, 2, 29}},
        DateCase{"February 29, 2027", std::nullopt}, DateCase{"2027-02-30", std::nullopt},
        DateCase{"13/13/2027", std::nullopt}, DateCase{"next spring", std::nullopt},
        DateCase{"Smarch 3, 2027", std::nullopt}, DateCase{"", std::nullopt}, DateCase{"12", std::nullopt}),
    nameOfText<DateCase>);

// Month and weekday names are also read in the user's language; English stays understood in every one.
struct LocaleDateCase {
    const char* locale;
    const char* text;
    std::optional<DayOfYear> day;
};

class ReadDateInLocale : public testing::TestWithParam<LocaleDateCase> {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QString::fromLatin1(GetParam().locale))); }
    // Runs after a failed expectation too, so a row's locale does not leak into later tests; they
    // get the C locale, not the one set before.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_P(ReadDateInLocale, ReadsTheLocalesMonthNames) {
    EXPECT_EQ(formats::readDate(GetParam().text), GetParam().day)
        << GetParam().locale << " " << GetParam().text;
}

// The locale leads the name because the same text occurs under several: "9. Januar 2027" is a row
// for de_DE, fr_FR and en_US. The text part reuses nameOfText by wrapping it in a DateCase, giving
// de_DE_9_Januar_2027.
std::string nameOfLocaleCase(const testing::TestParamInfo<LocaleDateCase>& info) {
    const LocaleDateCase& param = info.param;
    return std::string(param.locale) + "_" +
           nameOfText(testing::TestParamInfo<DateCase>({param.text, param.day}, info.index));
}

// "9. Januar 2027" is read only under the German locale, while "January 9, 2027" is read there as
// well. "Ma" begins both März and Mai and is refused. "MÄRZ" needs case folding beyond ASCII.
INSTANTIATE_TEST_SUITE_P(
    Names, ReadDateInLocale,
    testing::Values(LocaleDateCase{"de_DE", "9. Januar 2027", DayOfYear{2027, 1, 9}},
                    LocaleDateCase{"de_DE", "3. März 2027", DayOfYear{2027, 3, 3}},
                    LocaleDateCase{"de_DE", "3. MÄRZ 2027", DayOfYear{2027, 3, 3}},
                    LocaleDateCase{"de_DE", "9. Jan. 2027", DayOfYear{2027, 1, 9}},
                    LocaleDateCase{"de_DE", "12. Okt. 2027", DayOfYear{2027, 10, 12}},
                    LocaleDateCase{"de_DE", "1. Mai", DayOfYear{0, 5, 1}},
                    LocaleDateCase{"de_DE", "Dezember 24, 2027", DayOfYear{2027, 12, 24}},
                    LocaleDateCase{"de_DE", "Samstag, 9. Januar 2027", DayOfYear{2027, 1, 9}},
                    LocaleDateCase{"de_DE", "Sa., 9. Januar 2027", DayOfYear{2027, 1, 9}},
                    LocaleDateCase{"de_DE", "January 9, 2027", DayOfYear{2027, 1, 9}},
                    LocaleDateCase{"de_DE", "30. Februar 2027", std::nullopt},
                    LocaleDateCase{"de_DE", "9. Janvier 2027", std::nullopt},
                    LocaleDateCase{"de_DE", "9. Ma 2027", std::nullopt},
                    LocaleDateCase{"fr_FR", "3 août 2027", DayOfYear{2027, 8, 3}},
                    LocaleDateCase{"fr_FR", "9. Januar 2027", std::nullopt},
                    LocaleDateCase{"en_US", "9. Januar 2027", std::nullopt},
                    LocaleDateCase{"en_US", "9 January 2027", DayOfYear{2027, 1, 9}}),
    nameOfLocaleCase);

struct TimeCase {
    const char* text;
    std::optional<formats::TimeText> time;
};

class ReadTime : public testing::TestWithParam<TimeCase> {};

TEST_P(ReadTime, ReadsClockTimesSpansAndTheWholeDay) {
    EXPECT_EQ(formats::readTime(GetParam().text), GetParam().time) << GetParam().text;
}

// The leading false means not the whole day; the all-day rows set it to true and leave the time a
// null QTime.
formats::TimeText at(int hour, int minute) {
    return {false, QTime(hour, minute), std::nullopt};
}
formats::TimeText span(int h1, int m1, int h2, int m2) {
    return {false, QTime(h1, m1), QTime(h2, m2)};
}

// A marker after the second time also serves the first, as in "9-10 AM", but "11-1 pm" starts at
// 11:00, since 23:00 would lie past its end. A span with both markers may run over midnight, from
// 23:00 to 1:00. A bare "9" is refused, having neither minutes nor a marker.
INSTANTIATE_TEST_SUITE_P(
    Forms, ReadTime,
    testing::Values(TimeCase{"9:30 AM", at(9, 30)}, TimeCase{"9:30am", at(9, 30)},
                    TimeCase{"12:15 a.m.", at(0, 15)}, TimeCase{"12 PM", at(12, 0)},
                    TimeCase{"9 p.m.", at(21, 0)}, TimeCase{"21:30", at(21, 30)}, TimeCase{"9.30", at(9, 30)},
                    TimeCase{"noon", at(12, 0)},
                    TimeCase{"All day", formats::TimeText{true, QTime(), std::nullopt}},
                    TimeCase{"all-day", formats::TimeText{true, QTime(), std::nullopt}},
                    TimeCase{"7:00 PM - 9:00 PM", span(19, 0, 21, 0)}, TimeCase{"9-10 AM", span(9, 0, 10, 0)},
                    TimeCase{"11-1 pm", span(11, 0, 13, 0)}, TimeCase{"14:00 to 15:30", span(14, 0, 15, 30)},
                    TimeCase{"11:00 PM - 1:00 AM", span(23, 0, 1, 0)}, TimeCase{"9", std::nullopt},
                    TimeCase{"13 PM", std::nullopt}, TimeCase{"25:00", std::nullopt},
                    TimeCase{"after lunch", std::nullopt}, TimeCase{"", std::nullopt}),
    nameOfText<TimeCase>);

TEST(DateAndTime, ReadsADateWithATimeAfterIt) {
    EXPECT_EQ(formats::readDateAndTime("01/10/2027 9:30 PM"),
              (formats::DateAndTime{{2027, 1, 10}, QTime(21, 30)}));
    EXPECT_EQ(formats::readDateAndTime("2027-01-10T09:30"),
              (formats::DateAndTime{{2027, 1, 10}, QTime(9, 30)}));
    EXPECT_EQ(formats::readDateAndTime("January 10, 2027 at noon"),
              (formats::DateAndTime{{2027, 1, 10}, QTime(12, 0)}));
    EXPECT_EQ(formats::readDateAndTime("January 10, 2027"),
              (formats::DateAndTime{{2027, 1, 10}, std::nullopt}));
    // Words left over after the date refuse the whole text instead of yielding the date alone.
    EXPECT_EQ(formats::readDateAndTime("January 10, 2027 late"), std::nullopt);
}

TEST(WrittenDates, AreOneReadableForm) {
    EXPECT_EQ(formats::writeDate(DayOfYear{2027, 1, 9}), "January 9, 2027");
    EXPECT_EQ(formats::writeDate(DayOfYear{0, 3, 3}), "March 3");
    EXPECT_EQ(formats::writeTime(QTime(0, 5)), "12:05 AM");
    EXPECT_EQ(formats::writeTime(QTime(12, 0)), "12:00 PM");
    EXPECT_EQ(formats::writeTimeSpan(QTime(9, 0), QTime(17, 30)), "9:00 AM - 5:30 PM");
    EXPECT_EQ(formats::writeIsoDate(DayOfYear{1961, 3, 3}), "19610303");
    // Two hyphens take the place of the missing year, and reading the form back gives year 0
    // again.
    EXPECT_EQ(formats::writeIsoDate(DayOfYear{0, 2, 24}), "--0224");
    EXPECT_EQ(formats::readIsoDate("--0224"), (DayOfYear{0, 2, 24}));
    // Only the date part is kept; the time and offset after it are accepted and dropped.
    EXPECT_EQ(formats::readIsoDate("20090808T1430-0500"), (DayOfYear{2009, 8, 8}));
    EXPECT_EQ(formats::readIsoDate("1985-07-30"), (DayOfYear{1985, 7, 30}));
    EXPECT_EQ(formats::readIsoDate("July 30"), std::nullopt);
}

} // namespace
