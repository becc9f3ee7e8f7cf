#pragma once

#include <QDate>
#include <QTime>
#include <optional>
#include <string>
#include <string_view>

namespace formats {

// The organizer keeps dates and times as the text the user typed. These read the forms people and the
// sample entries use into real dates and times, and write real ones back in one readable form.

// A day of the calendar; the year is 0 when the text gives none ("March 3").
struct DayOfYear {
    int year = 0;
    int month = 0;
    int day = 0;
    bool hasYear() const { return year != 0; }
    QDate date() const { return QDate(year, month, day); } // invalid without a year
    bool operator==(const DayOfYear&) const = default;
};

// Reads a date: "2027-01-09", "20270109", "01/09/2027" (month first, as the sample entries; day first
// when the first number cannot be a month), "9.1.2027" (day first), "January 9, 2027", "Jan 9 2027",
// "9 January 2027", "Saturday, January 9, 2027", "March 3" and "3 March" (no year). Two-digit years
// below 70 are 20xx. None for anything else, and for days that do not exist.
std::optional<DayOfYear> readDate(std::string_view text);

// A time of day or a span of one day.
struct TimeText {
    bool allDay = false;      // "All day"
    QTime start;              // invalid when all day
    std::optional<QTime> end; // "9:00 AM - 10:30 AM"
    bool operator==(const TimeText&) const = default;
};

// Reads "9:30 AM", "9:30am", "9 p.m.", "21:30", "9.30", "noon", "midnight", "All day", and spans of two
// such times joined by "-", "to" or "until" ("9-10 AM" takes the AM for both). An hour alone needs AM or PM.
std::optional<TimeText> readTime(std::string_view text);

// A date with an optional time after it ("January 9, 2027 9:30 AM", "2027-01-09T09:30").
struct DateAndTime {
    DayOfYear day;
    std::optional<QTime> time;
    bool operator==(const DateAndTime&) const = default;
};
std::optional<DateAndTime> readDateAndTime(std::string_view text);

// A date as vCard writes it: "19610303", "1961-03-03", "--0303", "--03-03" (no year), with any time
// after "T" left aside.
std::optional<DayOfYear> readIsoDate(std::string_view text);
// "19610303", or "--0303" without a year (RFC 6350).
std::string writeIsoDate(const DayOfYear& day);

// The readable forms written on import: "January 9, 2027", "March 3", "9:30 AM", "9:30 AM - 10:30 AM",
// "January 9, 2027 9:30 AM".
std::string writeDate(const DayOfYear& day);
std::string writeDate(const QDate& date);
std::string writeTime(const QTime& time);
std::string writeTimeSpan(const QTime& start, const QTime& end);
inline constexpr std::string_view kAllDay = "All day";

} // namespace formats
