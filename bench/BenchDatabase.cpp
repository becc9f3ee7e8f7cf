/*
 * Fills databases with generated records for the benchmarks to run on. Each text comes from the
 * record's index, its table and the kind asked for, so a record can be made alone and in any
 * order. Record 0 goes in with the new file and the others are streamed in, but both ways end in
 * make, which picks the short or the heavy texts. Finished files are remembered in a
 * function-local static, whose destructor removes their folders.
 */
#include "BenchDatabase.h"

#include "store/Create.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace bench {
namespace {

using store::Table;

const char* kFirst[] = {"Ann", "Bob", "Carla", "Dmitri", "Elena", "Farid", "Grace", "Hiro", "Ines", "Jonas"};
const char* kLast[] = {"Holloway", "Okafor", "Vasquez", "Chen", "Rahman", "O'Brien", "Rossi", "Novak"};
const char* kCity[] = {"Millbrook", "Salem", "Tucson", "Portland", "Madison", "Boston", "Napa", "Austin"};

// The remainder wraps the index, so a non-negative i can grow past the list: 12 in a list of 10
// gives entry 2.
template <std::size_t N> const char* pick(const char* const (&list)[N], long i) {
    return list[static_cast<std::size_t>(i) % N];
}

// The field's place in the texts of a record of the table.
std::size_t at(Table table, std::string_view field) {
    const auto& fields = store::tableFields(table);
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i] == field)
            return i;
    throw std::logic_error("no field " + std::string(field));
}

// Only the fields set here are written; texts must already have one entry per field of the table,
// and the others stay as the caller passed them. The divisors make the lists turn at different
// speeds: record 12 gets Carla (12 % 10 = 2), Okafor (12 / 10 = 1) and Madison (12 / 3 = 4).
void makeOrdinary(Table table, long i, std::vector<std::string>& texts) {
    const std::string n = std::to_string(i);
    auto set = [&](std::string_view field, std::string text) { texts[at(table, field)] = std::move(text); };
    switch (table) {
    case Table::Phone:
        set("FName", pick(kFirst, i));
        set("LName", pick(kLast, i / 10));
        set("HPhone", "555-" + n);
        set("HAddress", n + " Larch Lane");
        set("HCity", pick(kCity, i / 3));
        set("HState", "NY");
        set("HZIP", "12545");
        set("HNotes", "Met at the reunion in " + n + ". Prefers calls after six.");
        set("BNotes", " ");
        break;
    case Table::Planner:
        set("Date", "01/" + std::to_string(1 + i % 28) + "/2027");
        set("Time", "9:30 AM");
        set("Event", "Meeting " + n);
        set("Location", pick(kCity, i));
        set("WithWho", pick(kFirst, i));
        set("Notes", "Bring the papers for case " + n + ".");
        break;
    case Table::Journal:
        set("Date", "12/" + std::to_string(1 + i % 30) + "/2026");
        set("Custom", "Calm");
        set("Entry", "Walked to the library and borrowed three novels. Day " + n +
                         ". The weather was mild and the streets were quiet.");
        break;
    case Table::Config:
        break;
    }
}

// Words of everyday notes; none of them holds a planted name or "Salem".
const char* kWords[] = {
    "the",       "a",         "and",         "to",       "of",        "in",         "for",      "with",
    "on",        "at",        "after",       "before",   "about",     "over",       "under",    "again",
    "we",        "I",         "she",         "he",       "they",      "our",        "her",      "his",
    "their",     "call",      "called",      "bring",    "brought",   "papers",     "garden",   "kitchen",
    "station",   "library",   "market",      "doctor",   "dentist",   "office",     "meeting",  "lunch",
    "dinner",    "coffee",    "weekend",     "morning",  "evening",   "afternoon",  "train",    "bus",
    "car",       "bicycle",   "letter",      "parcel",   "birthday",  "present",    "flowers",  "tickets",
    "concert",   "school",    "teacher",     "children", "neighbour", "rain",       "sun",      "snow",
    "wind",      "walked",    "drove",       "cooked",   "cleaned",   "painted",    "repaired", "planted",
    "read",      "wrote",     "talked",      "laughed",  "forgot",    "remembered", "paid",     "ordered",
    "booked",    "cancelled", "moved",       "visited",  "phoned",    "emailed",    "quiet",    "busy",
    "long",      "short",     "early",       "late",     "happy",     "tired",      "cold",     "warm",
    "new",       "old",       "small",       "large",    "green",     "blue",       "red",      "yellow",
    "house",     "room",      "window",      "door",     "roof",      "fence",      "street",   "bridge",
    "river",     "park",      "hill",        "lake",     "beach",     "holiday",    "journey",  "week",
    "month",     "year",      "today",       "tomorrow", "yesterday", "soon",       "never",    "always",
    "sometimes", "perhaps",   "really",      "quite",    "very",      "still",      "only",     "insurance",
    "invoice",   "receipt",   "appointment", "recipe",   "soup",      "bread",      "apples",   "tea",
};
constexpr std::size_t kWordCount = sizeof(kWords) / sizeof(kWords[0]);
// makeHeavy draws from this list and the next three with their lengths written as numbers (6, 8, 8
// and 6), so an added entry is not picked until its number is raised.
const char* kStreets[] = {"Larch Lane",  "Mill Road",    "Harbour Street",
                          "Orchard Way", "Station Road", "Elm Court"};
const char* kStates[] = {"NY", "OR", "WI", "MA", "CA", "TX", "AZ", "VT"};
const char* kEvents[] = {"Dentist appointment", "Lunch",           "Quarterly review",
                         "Piano lesson",        "Car service",     "Parents' evening",
                         "Book club",           "Flight to Denver"};
const char* kMoods[] = {"Calm", "Busy", "Tired", "Cheerful", "Restless", "Content"};

// A small fast generator; each record gets its own sequence, so the texts do not depend on the order
// in which records are made.
struct Random {
    std::uint64_t state;
    // Multiplying spreads neighbouring seeds far apart, and the added constant gives seed 0 a
    // state other than zero, which the shifts and xors in next() could never leave.
    explicit Random(std::uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E5Bull) {}
    std::uint64_t next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
    // Gives 0 to bound - 1. The bound must be above zero, as it is the divisor; taking the
    // remainder unsigned keeps the result from being negative.
    long below(long bound) { return static_cast<long>(next() % static_cast<std::uint64_t>(bound)); }
};

// Sentences of everyday words until the text holds about length characters, in lines of a few sentences.
std::string prose(Random& random, std::size_t length, const std::string& name) {
    std::string text;
    text.reserve(length + 80);
    int sentencesInLine = 0;
    bool namePlaced = name.empty();
    while (text.size() < length) {
        const long words = 6 + random.below(9);
        for (long w = 0; w < words; ++w) {
            std::string word = kWords[random.below(kWordCount)];
            if (w == 0)
                word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
            text += word;
            text += w + 1 == words ? "." : " ";
        }
        // The name goes in once, after the first sentence that takes the text past a third of its
        // length: for 300 characters, once it has more than 100. An empty name counts as placed
        // from the start, so nothing is added.
        if (!namePlaced && text.size() > length / 3) {
            text += " Saw " + name + " there.";
            namePlaced = true;
        }
        // The limit is drawn anew after each sentence, from 2 to 4, so a line never ends after its
        // first sentence and ends at the fourth at the latest. The sentence with the name is not
        // counted.
        if (++sentencesInLine >= 2 + random.below(3)) {
            text += '\n';
            sentencesInLine = 0;
        } else {
            text += ' ';
        }
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n'))
        text.pop_back();
    return text;
}

// The planted name of a record, if it has one.
std::string plantedName(long i) {
    // The two rules never meet: a multiple of 10,000 leaves 0 when divided by 50, while the common
    // name needs 25, as in records 25, 75 and 125.
    if (i % kRareEvery == 0)
        return kRareName;
    if (i % kCommonEvery == kCommonEvery / 2)
        return kCommonName;
    return {};
}

std::string phoneNumber(Random& random) {
    return std::to_string(200 + random.below(800)) + "-" + std::to_string(1000 + random.below(9000));
}

void makeHeavy(Table table, long i, std::vector<std::string>& texts) {
    // Four seeds are set aside per index, so while table values stay below 4 no two records share
    // a seed: record 5 of the table with value 2 gets 22. A larger table value would need a larger
    // factor.
    Random random(static_cast<std::uint64_t>(i) * 4 + static_cast<std::uint64_t>(table));
    const std::string name = plantedName(i);
    auto set = [&](std::string_view field, std::string text) { texts[at(table, field)] = std::move(text); };
    switch (table) {
    // A planted name replaces the last name and goes into HNotes, while BNotes is given none:
    // record 25 becomes Farid Z. Marlowe. Each draw moves the generator on, so a new random field
    // changes the values drawn after it.
    case Table::Phone:
        set("FName", pick(kFirst, i));
        set("MName", std::string(1, static_cast<char>('A' + i % 26)) + ".");
        set("LName", name.empty() ? pick(kLast, i / 10) : name);
        set("BDay", std::to_string(1 + random.below(12)) + "/" + std::to_string(1 + random.below(28)) +
                        "/19" + std::to_string(40 + random.below(60)));
        set("Ann", std::to_string(1 + random.below(12)) + "/" + std::to_string(1 + random.below(28)));
        set("Custom", pick(kFirst, i + 3));
        set("HAreacode", std::to_string(200 + random.below(800)));
        set("HPhone", phoneNumber(random));
        set("HAddress", std::to_string(1 + random.below(9999)) + " " + pick(kStreets, random.below(6)));
        set("HCity", pick(kCity, i / 3));
        set("HState", pick(kStates, random.below(8)));
        set("HZIP", std::to_string(10000 + random.below(89999)));
        set("HCustom", std::string(pick(kFirst, i)) + "." + std::to_string(i) + "@example.org");
        set("HNotes", prose(random, 200 + static_cast<std::size_t>(random.below(200)), name));
        set("BAreacode", std::to_string(200 + random.below(800)));
        set("BPhone", phoneNumber(random));
        set("BAddress", std::to_string(1 + random.below(9999)) + " " + pick(kStreets, random.below(6)));
        set("BCity", pick(kCity, i / 5));
        set("BState", pick(kStates, random.below(8)));
        set("BZIP", std::to_string(10000 + random.below(89999)));
        set("BCustom", "office" + std::to_string(i) + "@example.com");
        set("BNotes", prose(random, 200 + static_cast<std::size_t>(random.below(200)), {}));
        break;
    case Table::Planner:
        set("Date", std::to_string(1 + i % 12) + "/" + std::to_string(1 + i % 28) + "/2027");
        set("Time", std::to_string(8 + random.below(10)) + ":" + (random.below(2) ? "30" : "00"));
        set("Event", pick(kEvents, random.below(8)));
        set("Location", pick(kCity, i));
        set("WithWho", name.empty() ? pick(kFirst, i) : name);
        set("Custom", "Remind a day before");
        set("Notes", prose(random, 320 + static_cast<std::size_t>(random.below(60)), name));
        break;
    // Days run to 30, yet February never gets one it lacks: 12 and 30 share the factor 6, so its
    // records fall only on days 2, 8, 14, 20 and 26.
    case Table::Journal:
        set("Date", std::to_string(1 + i % 12) + "/" + std::to_string(1 + i % 30) + "/2026");
        set("Custom", name.empty() ? pick(kMoods, random.below(6)) : name);
        set("Entry", prose(random, 2800 + static_cast<std::size_t>(random.below(400)), name));
        break;
    case Table::Config:
        break;
    }
}

void make(Texts kind, Table table, long i, std::vector<std::string>& texts) {
    if (kind == Texts::Heavy)
        makeHeavy(table, i, texts);
    else
        makeOrdinary(table, i, texts);
}

// Starts with an empty text per field, so fields the generator does not set are still in the
// record, as empty strings.
store::Record recordOf(Texts kind, Table table, long i) {
    std::vector<std::string> texts(store::tableFields(table).size());
    make(kind, table, i, texts);
    store::Record record;
    for (std::size_t f = 0; f < texts.size(); ++f)
        record[store::tableFields(table)[f]] = texts[f];
    return record;
}

// The databases made by this run, by size and kind, and the folders they are made in, which are removed
// when the program ends.
struct MadeDatabases {
    std::map<std::pair<long, Texts>, std::filesystem::path> files;
    std::vector<std::filesystem::path> folders;

    // The error_code overload reports a failed removal without throwing, since an exception
    // leaving a destructor would end the program; the other folders are still tried.
    ~MadeDatabases() {
        for (const auto& folder : folders) {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    }
};

} // namespace

long recordsWithName(long recordsPerModule, long every) {
    // Planting starts at record 0, so the division rounds up: 10,000 records hold one and 10,001
    // hold two.
    if (every == kRareEvery)
        return (recordsPerModule + every - 1) / every;
    return (recordsPerModule + every / 2) / every;
}

// recordsPerModule must be at least 1, as record 0 is written whatever the size and the remaining
// recordsPerModule - 1 are appended.
std::filesystem::path databaseWithRecords(long recordsPerModule, Texts texts) {
    static MadeDatabases made;
    if (auto found = made.files.find({recordsPerModule, texts}); found != made.files.end())
        return found->second;
    const auto folder = std::filesystem::temp_directory_path() /
                        ("kestrova-bench-" + std::to_string(getpid()) + "-" +
                         std::to_string(recordsPerModule) + (texts == Texts::Heavy ? "-heavy" : ""));
    std::filesystem::create_directories(folder);
    // Noted before the database is written, so a normal exit removes the folder even if making the
    // file failed partway.
    made.folders.push_back(folder);
    const auto file = folder / "Kestrova.mdb";
    std::filesystem::remove(file);
    // The first record of each module comes with the new file; the rest are streamed in, one transaction
    // per table, so even the largest file is never held in memory.
    store::NewDatabase content;
    content.phone = {recordOf(texts, Table::Phone, 0)};
    content.planner = {recordOf(texts, Table::Planner, 0)};
    content.journal = {recordOf(texts, Table::Journal, 0)};
    store::createOrganizerDatabase(file, content);
    // Record 0 is already in the file, hence one record fewer and i + 1: for 1,000 records this
    // adds 999, with indexes 1 to 999.
    for (Table table : store::kModuleTables)
        store::appendRecords(
            file, table, recordsPerModule - 1,
            [texts, table](long i, std::vector<std::string>& out) { make(texts, table, i + 1, out); });
    // Stored last, so a call that throws leaves no entry and the next one builds the file again.
    made.files[{recordsPerModule, texts}] = file;
    return file;
}

} // namespace bench
