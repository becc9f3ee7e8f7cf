// From outside the organizer's process: starts it (repaint_target) on the X display over a generated
// file of heavy records, clicks its controls through XTest as a user's mouse would, and times each click
// until the window shows the change, watched through XDamage: the first repaint of the watched part of
// the window whose pixels differ from before the click ("shown"), and the last one before the part stays
// still for a second ("settled", which for a search is its last slice of results).
//
//     click_repaint [records per module, default 1000000] [rounds, default 3]
//
// Run on Xvfb (bench/click_repaint.sh starts one). The first round starts at once after the first
// paint, while the record sources' workers still read the positions.
#include "BenchDatabase.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Place {
    int screenX = 0, screenY = 0; // the centre, on the screen
    XRectangle inWindow{};
};

// The organizer's process, with a pipe to its standard input (closed to end it) and one from its output.
struct Organizer {
    pid_t pid = 0;
    int input = -1;
    FILE* output = nullptr;
    Window window = 0;
    std::map<std::string, Place> places;
};

Organizer start(const std::string& program, const std::string& folder, const std::string& phrase) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0)
        std::exit(1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, toChild[1]);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(folder.c_str()),
                            const_cast<char*>(phrase.c_str()), nullptr};
    Organizer organizer;
    if (posix_spawn(&organizer.pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "%s did not start\n", program.c_str());
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    close(fromChild[1]);
    organizer.input = toChild[1];
    organizer.output = fdopen(fromChild[0], "r");
    return organizer;
}

// Reads the window and the controls' places up to "ready".
bool readPlaces(Organizer& organizer) {
    char line[512];
    while (std::fgets(line, sizeof line, organizer.output)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "ready")
            return organizer.window != 0;
        if (kind == "window") {
            unsigned long long id = 0;
            words >> id;
            organizer.window = static_cast<Window>(id);
        } else if (kind == "control") {
            std::string name;
            Place place;
            int x, y, width, height;
            words >> name >> place.screenX >> place.screenY >> x >> y >> width >> height;
            place.inWindow = {static_cast<short>(x), static_cast<short>(y),
                              static_cast<unsigned short>(width), static_cast<unsigned short>(height)};
            organizer.places[name] = place;
        }
    }
    return false;
}

bool overlaps(const XRectangle& a, const XRectangle& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The part of a rectangle that lies inside the window.
XRectangle insideWindow(Display* display, Window window, XRectangle part) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    const int right = std::min<int>(part.x + part.width, attributes.width);
    const int bottom = std::min<int>(part.y + part.height, attributes.height);
    part.x = static_cast<short>(std::max<int>(part.x, 0));
    part.y = static_cast<short>(std::max<int>(part.y, 0));
    part.width = static_cast<unsigned short>(std::max(right - part.x, 1));
    part.height = static_cast<unsigned short>(std::max(bottom - part.y, 1));
    return part;
}

// The pixels of a part of the window.
std::vector<char> pixelsOf(Display* display, Window window, const XRectangle& part) {
    XImage* image = XGetImage(display, window, part.x, part.y, part.width, part.height, AllPlanes, ZPixmap);
    if (!image)
        return {};
    std::vector<char> pixels(image->data, image->data + image->bytes_per_line * image->height);
    XDestroyImage(image);
    return pixels;
}

struct Timing {
    std::optional<double> shown;
    double settled = 0;
};

// Clicks the control and watches the part until it has stayed still for quietMs (or timeoutMs passed).
Timing clickAndWatch(Display* display, int damageEvents, Window window, const Place& button,
                     const XRectangle& part, double quietMs = 1000, double timeoutMs = 30000) {
    XSync(display, False);
    while (XPending(display)) {
        XEvent skipped;
        XNextEvent(display, &skipped);
    }
    std::vector<char> last = pixelsOf(display, window, part);
    XTestFakeMotionEvent(display, -1, button.screenX, button.screenY, CurrentTime);
    XSync(display, False);
    usleep(50000); // the hover's own repaint of the button comes before the click
    while (XPending(display)) {
        XEvent skipped;
        XNextEvent(display, &skipped);
    }
    const Clock::time_point clicked = Clock::now();
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    Timing timing;
    Clock::time_point lastChange = clicked;
    for (;;) {
        const double sinceChange = millisecondsSince(lastChange);
        if ((timing.shown && sinceChange >= quietMs) || millisecondsSince(clicked) >= timeoutMs)
            break;
        if (!XPending(display)) {
            pollfd connection{ConnectionNumber(display), POLLIN, 0};
            poll(&connection, 1, 5);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        // Timed as the news arrives: reading the pixels back below is this program's own cost.
        const Clock::time_point arrived = Clock::now();
        if (event.type != damageEvents + XDamageNotify)
            continue;
        const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
        if (!overlaps(damage.area, part))
            continue;
        std::vector<char> now = pixelsOf(display, window, part);
        if (now == last)
            continue;
        last = std::move(now);
        lastChange = arrived;
        const double at = std::chrono::duration<double, std::milli>(arrived - clicked).count();
        if (!timing.shown)
            timing.shown = at;
        timing.settled = at;
    }
    return timing;
}

} // namespace

int main(int argc, char** argv) {
    const long records = argc > 1 ? std::atol(argv[1]) : 1000000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display: run under Xvfb (bench/click_repaint.sh)\n");
        return 1;
    }
    int damageEvents = 0, damageErrors = 0, testEvents = 0, testErrors = 0, major = 0, minor = 0;
    if (!XDamageQueryExtension(display, &damageEvents, &damageErrors) ||
        !XTestQueryExtension(display, &testEvents, &testErrors, &major, &minor)) {
        std::fprintf(stderr, "the X server lacks XDamage or XTest\n");
        return 1;
    }
    std::fprintf(stderr, "making the file of %ld heavy records per module...\n", records);
    const std::string folder =
        bench::databaseWithRecords(records, bench::Texts::Heavy).parent_path().string();
    // The phrase of the common planted name: one record in 50, 20,000 results at a million.
    std::string phrase = bench::kCommonName;
    for (char& c : phrase)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

    const Clock::time_point started = Clock::now();
    Organizer organizer = start(KESTROVA_REPAINT_TARGET, folder, phrase);
    if (!readPlaces(organizer)) {
        std::fprintf(stderr, "the organizer did not show its window\n");
        return 1;
    }
    std::printf("records per module: %ld\n", records);
    std::printf("%-40s %10.1f ms\n", "start to first paint (told by the process)",
                millisecondsSince(started));
    const Damage damage = XDamageCreate(display, organizer.window, XDamageReportRawRectangles);
    const auto& at = organizer.places;
    const XRectangle field = insideWindow(display, organizer.window, at.at("Text1").inWindow);
    const XRectangle page = insideWindow(display, organizer.window, at.at("page").inWindow);
    const XRectangle results = insideWindow(display, organizer.window, at.at("List1").inWindow);
    struct Step {
        const char* what;
        const char* control;
        XRectangle watched;
        // How long the part stays still before the click's work counts as done: a search shows
        // nothing new while its workers read.
        double quietMs = 1000;
    };
    const Step steps[] = {
        {"Last", "Data1Last", field},
        {"Previous from the last", "Data1Previous", field},
        {"Next to the last", "Data1Next", field},
        {"First", "Data1First", field},
        {"tab Phone -> Calendar", "tab1", page},
        {"tab Calendar -> Phone", "tab0", page},
        {"tab Phone -> Search", "tab3", page},
        {"Search, containing, Phone alone", "Command1", results, 5000},
        {"tab Search -> Phone", "tab0", page},
    };
    std::printf("%-40s %10s %10s\n", "click", "shown ms", "settled ms");
    for (int round = 1; round <= rounds; ++round) {
        std::printf("round %d%s\n", round, round == 1 ? " (at once after the first paint)" : "");
        for (const Step& step : steps) {
            const Timing timing = clickAndWatch(display, damageEvents, organizer.window, at.at(step.control),
                                                step.watched, step.quietMs);
            if (timing.shown)
                std::printf("  %-38s %10.1f %10.1f\n", step.what, *timing.shown, timing.settled);
            else
                std::printf("  %-38s %10s %10s\n", step.what, "none", "-");
            std::fflush(stdout);
        }
    }
    XDamageDestroy(display, damage);
    XCloseDisplay(display);
    close(organizer.input);
    int status = 0;
    waitpid(organizer.pid, &status, 0);
    return 0;
}
