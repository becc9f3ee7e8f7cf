/*
 * Turns date and time text that people type, or that vCard stores, into checked calendar days and
 * clock times, and writes such values back as text. The free-form readers lower-case the text and
 * drop a leading weekday, then try anchored patterns in turn; month names are resolved in English
 * first and then in the current locale. Days that are read pass through one validity check, and
 * clock times, alone, in a span or after a date, pass through one clock reader. Text that fits no
 * pattern gives nullopt instead of a guess. The only state kept between calls is the compiled
 * patterns and a per-thread table of locale names.
 */
#include "formats/DateText.h"

#include "formats/Text.h"

#include <QLocale>
#include <QRegularExpression>
#include <array>
#include <cstdio>

namespace formats {
namespace {

// Index is the month number minus one. The table serves both directions: reading compares against
// the lower-cased name and its first three letters, writing prints the entry as it stands, so a
// changed spelling changes what is read too.
constexpr std::array<const char*, 12> kMonths = {"January",   "February", "March",    "April",
                                                 "May",       "June",     "July",     "August",
                                                 "September", "October",  "November", "December"};

// A name as the date readers compare it: lower case, without the dot of a short form ("Okt.").
QString comparable(QString name) {
    name = name.toLower();
    while (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    return name;
}

// The month and weekday names of the user's locale (long, short and standalone forms), read once per
// thread and locale: an import reads many dates.
struct LocaleNames {
    // The locale the lists were built for; a different current locale makes them stale.
    QString locale;
    std::array<QStringList, 12> months;
    QStringList weekdays;
};

// The reference points into thread-local storage, so it must not be handed to another thread, and
// a later call after a locale change rewrites what it refers to.
const LocaleNames& localeNames() {
    thread_local LocaleNames names;
    const QLocale locale;
    // The test for empty weekdays forces the first fill on a thread; after that, only a change of
    // the default locale leads to a refill.
    if (names.locale == locale.name() && !names.weekdays.isEmpty())
        return names;
    names.locale = locale.name();
    for (int m = 0; m < 12; ++m) {
        QStringList& forms = names.months[static_cast<std::size_t>(m)];
        // A refill after a locale change must start from empty lists, or names of the previous
        // locale would still match.
        forms.clear();
        for (QLocale::FormatType type : {QLocale::LongFormat, QLocale::ShortFormat})
            forms << comparable(locale.monthName(m + 1, type))
                  << comparable(locale.standaloneMonthName(m + 1, type));
        forms.removeDuplicates();
    }
    names.weekdays.clear();
    for (int d = 1; d <= 7; ++d)
        for (QLocale::FormatType type : {QLocale::LongFormat, QLocale::ShortFormat})
            names.weekdays << comparable(locale.dayName(d, type))
                           << comparable(locale.standaloneDayName(d, type));
    names.weekdays.removeDuplicates();
    return names;
}

// 1 to 12 for a month's English name or its usual short form ("sep", "sept"), or its name in the user's
// locale ("März", "Okt."); 0 for anything else.
int monthOfName(const QString& word) {
    const QString name = comparable(word);
    // Shorter words are refused before either list is searched, so a locale's one or two letter
    // month forms are not recognised.
    if (name.size() < 3)
        return 0;
    for (int m = 0; m < 12; ++m) {
        const QString full = QString::fromLatin1(kMonths[m]).toLower();
        if (name == full || name == full.left(3) || (m == 8 && name == QStringLiteral("sept")))
            return m + 1;
    }
    // The locale is asked only after all English names have failed, so an English form keeps its
    // meaning whatever the locale is.
    const LocaleNames& names = localeNames();
    for (int m = 0; m < 12; ++m)
        if (names.months[static_cast<std::size_t>(m)].contains(name))
            return m + 1;
    return 0;
}

// The text without a weekday of the user's locale in front ("Samstag, 9. Januar 2027").
void removeLocaleWeekday(QString& value) {
    // Expects lower-case text, since the locale names are stored that way. The dot stays outside
    // the captured word because the stored names have lost theirs too, and the required blank
    // after it means a weekday standing alone is not removed.
    static const QRegularExpression firstWord(QStringLiteral("^(\\p{L}+)\\.?,?\\s+"));
    const auto match = firstWord.match(value);
    if (match.hasMatch() && match.captured(1).size() >= 2 &&
        localeNames().weekdays.contains(match.captured(1)))
        value.remove(0, match.capturedLength());
}

// Two digits are placed by a pivot at 70: "69" gives 2069 and "70" gives 1970. The test is on the
// number of digits, not the value, so longer text is taken literally.
int fullYear(const QString& digits) {
    const int year = digits.toInt();
    if (digits.size() == 2)
        return year < 70 ? 2000 + year : 1900 + year;
    return year;
}

// Year 0 stands for "no year" throughout, which is why it passes here: February 29 without a year
// is accepted, while February 29, 2027 gives nullopt.
std::optional<DayOfYear> checked(int year, int month, int day) {
    // A day without a year must exist in some year, so 29 February is checked against a leap year.
    if (year < 0 || year > 9999 || !QDate::isValid(year ? year : 2000, month, day))
        return std::nullopt;
    return DayOfYear{year, month, day};
}

// Brings text to the form the patterns expect: single blanks, lower case, no weekday in front. The
// patterns in readDate and readTime list only lower-case letters, so they depend on this step.
QString prepared(std::string_view text) {
    QString value =
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).simplified().toLower();
    // A weekday in front ("Saturday, January 9, 2027") names no day of its own.
    static const QRegularExpression weekday(QStringLiteral(
        "^(monday|tuesday|wednesday|thursday|friday|saturday|sunday|mon|tue|tues|wed|thu|thur|thurs|fri|sat|"
        "sun)\\.?,?\\s+"));
    value.remove(weekday);
    removeLocaleWeekday(value);
    // Trailing dots and commas go, so "9:30 p.m." arrives at readClock as "9:30 p.m"; its pattern
    // therefore treats the last dot as optional.
    while (value.endsWith(QLatin1Char('.')) || value.endsWith(QLatin1Char(',')))
        value.chop(1);
    return value;
}

// Reads a single clock time from lower-case text. When meridiemOut is given it receives "a", "p"
// or an empty string as soon as the pattern matches, even if the time is then refused; "noon" and
// "midnight" leave it untouched.
std::optional<QTime> readClock(const QString& text, QString* meridiemOut) {
    static const QRegularExpression clock(
        QStringLiteral("^(\\d{1,2})(?:[:.](\\d{2}))?(?::(\\d{2}))?\\s*(a\\.?m\\.?|p\\.?m\\.?|a|p)?$"));
    if (text == QStringLiteral("noon"))
        return QTime(12, 0);
    if (text == QStringLiteral("midnight"))
        return QTime(0, 0);
    const auto match = clock.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    int hour = match.captured(1).toInt();
    const bool hasMinutes = !match.captured(2).isEmpty();
    const int minute = hasMinutes ? match.captured(2).toInt() : 0;
    const int second = match.captured(3).isEmpty() ? 0 : match.captured(3).toInt();
    const QString meridiem = match.captured(4).left(1);
    if (meridiemOut)
        *meridiemOut = meridiem;
    if (meridiem.isEmpty()) {
        // "9" alone could be anything; "9:30" and "21:30" are clock times.
        if (!hasMinutes || hour > 23)
            return std::nullopt;
    } else {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        // The remainder turns 12 into 0 before the half day is added: 12 AM is 0, 12 PM is 12 and
        // 9 PM is 21.
        hour = hour % 12 + (meridiem == QStringLiteral("p") ? 12 : 0);
    }
    if (minute > 59 || second > 59)
        return std::nullopt;
    return QTime(hour, minute, second);
}

} // namespace

std::optional<DayOfYear> readDate(std::string_view text) {
    const QString value = prepared(text);
    if (value.isEmpty())
        return std::nullopt;
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})[-/](\\d{1,2})[-/](\\d{1,2})$"));
    static const QRegularExpression basic(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
    // The back reference demands the same separator twice, so "1/9-2027" is not a date.
    static const QRegularExpression slashed(QStringLiteral("^(\\d{1,2})([/-])(\\d{1,2})\\2(\\d{4}|\\d{2})$"));
    static const QRegularExpression dotted(
        QStringLiteral("^(\\d{1,2})\\.\\s?(\\d{1,2})\\.\\s?(\\d{4}|\\d{2})?$"));
    static const QRegularExpression monthFirst(
        QStringLiteral("^(\\p{L}+)\\.?\\s+(\\d{1,2})(?:st|nd|rd|th)?(?:,?\\s+(\\d{4}))?$"));
    static const QRegularExpression dayFirst(
        QStringLiteral("^(\\d{1,2})(?:st|nd|rd|th)?\\.?\\s+(?:of\\s+)?(\\p{L}+)\\.?(?:,?\\s+(\\d{4}))?$"));

    if (auto m = iso.match(value); m.hasMatch())
        return checked(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (auto m = basic.match(value); m.hasMatch())
        return checked(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (auto m = slashed.match(value); m.hasMatch()) {
        const int first = m.captured(1).toInt();
        const int second = m.captured(3).toInt();
        const int year = fullYear(m.captured(4));
        // Month first, as the sample entries write it, unless the first number cannot be a month.
        return first > 12 ? checked(year, second, first) : checked(year, first, second);
    }
    if (auto m = dotted.match(value); m.hasMatch()) {
        const int year = m.captured(3).isEmpty() ? 0 : fullYear(m.captured(3));
        // The dotted form is day first, without the swap of the slashed form: "9.1.2027" passes
        // month 1 and day 9.
        return checked(year, m.captured(2).toInt(), m.captured(1).toInt());
    }
    if (auto m = monthFirst.match(value); m.hasMatch()) {
        const int month = monthOfName(m.captured(1));
        // An unknown word ends the reading here; the remaining pattern starts with a digit and
        // could not match this text anyway.
        if (month == 0)
            return std::nullopt;
        const int year = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
        return checked(year, month, m.captured(2).toInt());
    }
    if (auto m = dayFirst.match(value); m.hasMatch()) {
        const int month = monthOfName(m.captured(2));
        if (month == 0)
            return std::nullopt;
        const int year = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
        return checked(year, month, m.captured(1).toInt());
    }
    return std::nullopt;
}

std::optional<TimeText> readTime(std::string_view text) {
    const QString value = prepared(text);
    if (value.isEmpty())
        return std::nullopt;
    static const QRegularExpression allDay(
        QStringLiteral("^(all[ -]?day(?: event| long)?|whole day|the whole day|full day)$"));
    if (allDay.match(value).hasMatch())
        return TimeText{true, QTime(), std::nullopt};

    // The left part is lazy, so the text splits at the earliest joiner that leaves something on
    // both sides.
    static const QRegularExpression span(
        QStringLiteral("^(.+?)\\s*(?:-|\u2013|\u2014|\\bto\\b|\\buntil\\b|\\btill\\b)\\s*(.+)$"));
    if (const auto m = span.match(value); m.hasMatch()) {
        const QString left = m.captured(1).trimmed();
        const QString right = m.captured(2).trimmed();
        QString rightMeridiem;
        // The end is read first because a start such as the "9" in "9-10 AM" is no time by itself
        // and needs the end's half of the day.
        const auto end = readClock(right, &rightMeridiem);
        if (!end)
            return std::nullopt;
        QString leftMeridiem;
        auto start = readClock(left, &leftMeridiem);
        if (!start && !rightMeridiem.isEmpty()) {
            // "9-10 AM", "9:30-11 p.m.": the start takes the end's half of the day, or the morning when
            // that would put it after the end ("11-1 PM").
            start = readClock(left + QLatin1Char(' ') + rightMeridiem, nullptr);
            // For "11-1 PM" the end is 13:00 and the borrowed PM makes the start 23:00, which is
            // later, so the start is read again as 11 AM.
            if (start && *start > *end)
                start = readClock(left + QStringLiteral(" a"), nullptr);
        }
        if (!start)
            return std::nullopt;
        return TimeText{false, *start, *end};
    }
    const auto clock = readClock(value, nullptr);
    if (!clock)
        return std::nullopt;
    return TimeText{false, *clock, std::nullopt};
}

std::optional<DateAndTime> readDateAndTime(std::string_view text) {
    // The whole text is tried as a plain date first, so the splitting below sees only text that is
    // not a date by itself.
    if (const auto day = readDate(text))
        return DateAndTime{*day, std::nullopt};
    // Letter case is kept here, unlike in prepared, because the ISO pattern looks for a capital
    // "T". The parts are lower-cased later, by readDate or before readClock.
    QString value = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).simplified();
    static const QRegularExpression isoTime(
        QStringLiteral("^(\\d{4}-\\d{1,2}-\\d{1,2})[T ](\\d{1,2}:\\d{2}(?::\\d{2})?)$"));
    if (const auto m = isoTime.match(value); m.hasMatch()) {
        const auto day = readDate(m.captured(1).toStdString());
        const auto clock = readClock(m.captured(2), nullptr);
        if (day && clock)
            return DateAndTime{*day, *clock};
        return std::nullopt;
    }
    static const QRegularExpression trailingTime(
        QStringLiteral("^(.+?)[,\\s]+(?:at\\s+)?(\\d{1,2}(?:[:.]\\d{2})?(?::\\d{2})?\\s*(?:[aApP]\\.?[mM]\\.?"
                       ")?|noon|midnight)$"));
    if (const auto m = trailingTime.match(value); m.hasMatch()) {
        // For "January 9, 2027 9:30 AM" the lazy first group grows until the rest is a complete
        // time, leaving "January 9, 2027" for readDate. Both halves must be readable, so a bare
        // hour at the end gives nullopt.
        const auto day = readDate(m.captured(1).toStdString());
        const auto clock = readClock(m.captured(2).toLower(), nullptr);
        if (day && clock)
            return DateAndTime{*day, *clock};
    }
    return std::nullopt;
}

// Stricter than readDate: months and days need two digits, and neither names nor weekdays are
// understood. The time is cut off first because the patterns are anchored at the end, so
// "19610303T120000" is matched as "19610303".
std::optional<DayOfYear> readIsoDate(std::string_view text) {
    QString value = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).trimmed();
    if (const auto t = value.indexOf(QLatin1Char('T')); t > 0)
        value.truncate(t);
    static const QRegularExpression full(QStringLiteral("^(\\d{4})-?(\\d{2})-?(\\d{2})$"));
    static const QRegularExpression noYear(QStringLiteral("^--(\\d{2})-?(\\d{2})$"));
    if (const auto m = full.match(value); m.hasMatch())
        return checked(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (const auto m = noYear.match(value); m.hasMatch())
        return checked(0, m.captured(1).toInt(), m.captured(2).toInt());
    return std::nullopt;
}

// Does not validate the day; it expects values such as the readers return. The output is a form
// readIsoDate accepts, including the one without a year.
std::string writeIsoDate(const DayOfYear& day) {
    char text[16];
    if (day.hasYear())
        std::snprintf(text, sizeof text, "%04d%02d%02d", day.year, day.month, day.day);
    else
        std::snprintf(text, sizeof text, "--%02d%02d", day.month, day.day);
    return text;
}

std::string writeDate(const DayOfYear& day) {
    // Guards the index into kMonths; a month outside 1 to 12 yields an empty string.
    if (day.month < 1 || day.month > 12)
        return {};
    std::string text = std::string(kMonths[day.month - 1]) + " " + std::to_string(day.day);
    if (day.hasYear())
        text += ", " + std::to_string(day.year);
    return text;
}

// An invalid QDate reports month 0, so it comes out as an empty string.
std::string writeDate(const QDate& date) {
    return writeDate(DayOfYear{date.year(), date.month(), date.day()});
}

// Expects a valid time. Hours 0 and 12 both print as 12, so 0:05 becomes "12:05 AM" and 13:05
// becomes "1:05 PM"; seconds are dropped.
std::string writeTime(const QTime& time) {
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    const int minute = time.minute();
    return std::to_string(hour) + ":" + (minute < 10 ? "0" : "") + std::to_string(minute) +
           (time.hour() < 12 ? " AM" : " PM");
}

// Both ends carry their own AM or PM, so readTime can read the span back without borrowing a half
// of the day.
std::string writeTimeSpan(const QTime& start, const QTime& end) {
    return writeTime(start) + " - " + writeTime(end);
}

} // namespace formats
