/*
 * Builds the content of a sample database in memory, as one NewDatabase value holding a phone
 * list, a planner and a journal. Small helpers turn positional strings into records of field name
 * and text, so the field names of each list are written in one place. The phone list is filled
 * first because a few of its records are then completed by index. The lists are tied together only
 * by matching text, such as names and birthdays, so a change in one must be carried into the
 * others by hand.
 */
#include "SampleData.h"

namespace {

// The parameters are all plain strings, so two swapped arguments still compile and simply land in
// the wrong fields. The work argument is the business phone number, and notes goes to the home
// notes. Callers pass "" for a missing middle name but a single space for missing notes.
store::Record person(const char* first, const char* middle, const char* last, const char* birthday,
                     const char* phone, const char* address, const char* city, const char* state,
                     const char* zip, const char* work, const char* notes) {
    // Both area codes are fixed, so callers give only the local number: "201-4471" is stored as
    // HAreacode "555" and HPhone "201-4471". Custom and HCustom start out empty and are filled in
    // later for a few entries.
    return {{"FName", first},     {"MName", middle}, {"LName", last},       {"BDay", birthday},
            {"HAreacode", "555"}, {"HPhone", phone}, {"HAddress", address}, {"HCity", city},
            {"HState", state},    {"HZIP", zip},     {"BAreacode", "555"},  {"BPhone", work},
            {"HNotes", notes},    {"BNotes", " "},   {"Custom", ""},        {"HCustom", ""}};
}

} // namespace

// Sets only the three lists; other members of NewDatabase, blankWhenEmpty among them, keep their
// defaults.
store::NewDatabase sampleContent() {
    store::NewDatabase content;
    // The order matters, because the assignments after the list pick entries by position. ZIP
    // codes stay text so that a leading zero survives, as in "01970".
    content.phone = {
        person("Margaret", "Ann", "Holloway", "March 3, 1961", "201-4471", "14 Larch Lane", "Millbrook", "NY",
               "12545", "201-9000", "Prefers calls after six."),
        person("Thomas", "J.", "Okafor", "July 19, 1975", "388-1020", "902 Harbor Road", "Salem", "MA",
               "01970", "388-5500", "Brother-in-law. Allergic to peanuts."),
        person("Elena", "", "Vasquez", "November 1, 1982", "622-7781", "7 Cypress Court", "Tucson", "AZ",
               "85701", "622-1000", "Book club on the first Thursday."),
        person("Robert", "Lee", "Chen", "January 22, 1958", "410-3307", "55 Oak Street", "Portland", "OR",
               "97205", "410-8800", "Dentist: Dr. Chen, cleaning every six months."),
        person("Aisha", "", "Rahman", "May 9, 1990", "733-2299", "18 Birch Avenue", "Madison", "WI", "53703",
               "733-4100", " "),
        person("William", "Henry", "O'Brien", "August 30, 1949", "290-6612", "3 Kerry Lane", "Boston", "MA",
               "02108", "290-0001", "Uncle Bill. Retired firefighter."),
        person("Sofia", "Maria", "Rossi", "December 12, 1987", "845-3320", "240 Vine Street", "Napa", "CA",
               "94559", "845-7070", "Sends the best holiday cards."),
        person("Kenji", "", "Watanabe", "April 4, 1979", "512-8831", "61 Maple Drive", "Austin", "TX",
               "78701", "512-2200", "Tennis partner, Saturdays 9 am."),
        person("Grace", "E.", "Whitfield", "June 27, 1966", "918-4400", "1200 Prairie Way", "Tulsa", "OK",
               "74103", "918-6000", "Realtor who sold us the house."),
        person("Daniel", "", "Novak", "September 15, 1993", "303-7719", "88 Aspen Court", "Denver", "CO",
               "80202", "303-1500", "Nephew. Studying engineering."),
        person("Priya", "", "Natarajan", "February 8, 1985", "206-5577", "410 Pine Street", "Seattle", "WA",
               "98101", "206-9300", " "),
        person("Henry", "Paul", "Gallagher", "October 5, 1970", "614-2288", "19 Elm Row", "Columbus", "OH",
               "43215", "614-3030", "Plumber, very reliable."),
        person("Lucy", "", "Fairbanks", "March 28, 1998", "207-6645", "2 Lighthouse Road", "Bar Harbor", "ME",
               "04609", "207-1212", "Babysitter. Available weekends."),
        person("Marcus", "D.", "Bell", "May 31, 1972", "404-9981", "733 Peachtree Street", "Atlanta", "GA",
               "30303", "404-5050", "College roommate."),
        person("Ingrid", "", "Larsen", "July 7, 1955", "612-3340", "56 Lake Street", "Minneapolis", "MN",
               "55401", "612-7777", "Mother's best friend. Remember her garden."),
    };
    // Indexes count from zero, so 0, 5 and 3 mean the first, sixth and fourth person above. An
    // entry inserted ahead of them would shift these values to the wrong person without an error;
    // new people are best added at the end.
    content.phone[0]["Custom"] = "Maggie";
    content.phone[5]["Custom"] = "Bill";
    content.phone[3]["HCustom"] = "robert.chen@example.com";

    // Time is free text: "All day" is stored just as "9:30 AM" is.
    auto appointment = [](const char* date, const char* time, const char* event, const char* location,
                          const char* who, const char* notes) {
        return store::Record{{"Date", date},         {"Time", time},   {"Event", event},
                             {"Location", location}, {"WithWho", who}, {"Notes", notes}};
    };
    // Entries run in date order, month first. Several repeat facts from the phone list: the two
    // birthday entries, 02/08 and 03/03, match the BDay of the person in WithWho, and the tennis
    // entry falls on a Saturday at 9:00 AM, as that partner's notes say.
    content.planner = {
        appointment("01/09/2027", "9:30 AM", "Dentist", "Oak Street Dental", "Robert Chen",
                    "Cleaning and X-rays."),
        appointment("01/14/2027", "7:00 PM", "Book club", "Elena's house", "Elena Vasquez",
                    "Finish the last three chapters."),
        appointment("01/16/2027", "9:00 AM", "Tennis", "City courts", "Kenji Watanabe", "Bring new balls."),
        appointment("01/22/2027", "12:30 PM", "Lunch", "Harbor Cafe", "Thomas Okafor", " "),
        appointment("02/03/2027", "6:00 PM", "Parent-teacher meeting", "Lincoln Elementary", "Mrs. Ortega",
                    "Ask about the science fair."),
        appointment("02/08/2027", "All day", "Priya's birthday", "", "Priya Natarajan",
                    "Order flowers by the 6th."),
        appointment("02/14/2027", "8:00 PM", "Dinner reservation", "Rossi's Trattoria", "Sofia Rossi",
                    "Table for two, confirmed."),
        appointment("02/20/2027", "10:00 AM", "Car service", "Main Street Garage", "",
                    "Oil change and tires."),
        appointment("03/01/2027", "3:00 PM", "Plumber visit", "Home", "Henry Gallagher",
                    "Kitchen sink leak."),
        appointment("03/03/2027", "All day", "Margaret's birthday", "", "Margaret Holloway",
                    "Call in the evening."),
        appointment("03/12/2027", "11:00 AM", "Haircut", "Style Studio", "", " "),
        appointment("03/20/2027", "5:30 PM", "Reunion planning", "Marcus's office", "Marcus Bell",
                    "Bring the address list."),
    };
    // The mood goes into Custom, a field name the phone records also use, there for a nickname.
    auto day = [](const char* date, const char* mood, const char* entry) {
        return store::Record{{"Date", date}, {"Custom", mood}, {"Entry", entry}};
    };
    // The "\n" in the 12/10 entry is a real line break inside the stored text. The pieces of the
    // 12/31 entry are joined by the compiler into one line, so the space before the closing quote
    // is what keeps the words apart.
    content.journal = {
        day("12/01/2026", "Calm", "First snow of the year. Walked to the library and borrowed three novels."),
        day("12/05/2026", "Tired", "Long week at work. Finally fixed the leaking faucet myself."),
        day("12/10/2026", "Happy",
            "Thomas and his family came for dinner. The children built a blanket fort in the living room.\n"
            "Remember to send them the photos."),
        day("12/18/2026", "Busy", "Holiday cards written and posted. Sofia's card arrived first, as always."),
        day("12/25/2026", "Grateful", "Quiet morning, long call with Aunt Ingrid. Roast turned out well."),
        day("12/31/2026", "Hopeful",
            "Goals for the new year: tennis twice a week, read twenty books, "
            "finish the family photo albums."),
        day("01/04/2027", "Content",
            "Started the first photo album. Found pictures from Uncle Bill's retirement."),
        day("01/11/2027", "Curious", "Tried a new bread recipe. Needs more salt next time."),
    };
    return content;
}
