// The yardstick for the iCalendar import's speed: a process that reads a calendar file with libical alone,
// parses it and writes it back to text, and nothing else.
//   ical_reference FILE
#include <cstdio>
#include <fstream>
#include <iterator>
#include <libical/ical.h>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: ical_reference FILE\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    icalcomponent* calendar = icalparser_parse_string(text.c_str());
    if (!calendar)
        return 1;
    char* written = icalcomponent_as_ical_string_r(calendar);
    const std::size_t size = std::string(written).size();
    icalmemory_free_buffer(written);
    icalcomponent_free(calendar);
    std::printf("%zu bytes written\n", size);
    return 0;
}
