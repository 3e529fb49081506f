// A form whose top row shows the time of day, HH:MM:SS, updated every second while the user
// types in its field: the toolkit's idle hook draws it while FIELDINPUT waits for keys. Esc
// ends the program (status 0) and prints what was typed.
#include <time.h>

#include <cstdio>
#include <string>
#include <vector>

#include <pavix/platform/cp437.h>
#include <pavix/platform/events.h>
#include <pavix/platform/mouse.h>
#include <pavix/platform/platform.h>
#include <pavix/platform/stop.h>
#include <pavix/platform/terminal.h>
#include <pavix/toolkit/toolkit.h>

using namespace pavix;

namespace {

constexpr int kFormTop = 8, kFormLeft = 20, kFormWidth = 40, kFormRows = 7;  // the form's window
constexpr int kWindowAttr = 23, kFieldAttr = 112;                            // white on blue; black on grey

// The time of day as HH:MM:SS.
std::string timeOfDay() {
    const time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

// The clock in the middle of the window's top row, drawn only when the text changes.
void drawClock() {
    static std::string shown;
    const std::string now = " " + timeOfDay() + " ";
    if (now == shown) return;
    shown = now;
    APRINT(1, now, kFormTop, kFormLeft + (kFormWidth - static_cast<int>(now.size())) / 2, kWindowAttr);
}

}  // namespace

int main() {
    std::vector<std::string> values(1);
    try {
        installTerminal();
        INITWIND(1, 1, 8, 0, 15);
        INPTINIT(1, 1, 0, 0, 1);
        MOUSEON(1);
        MAKEWIND(1, "", kFormTop, kFormLeft, kFormWidth, kFormRows, kWindowAttr, 12);
        APRINT(1, "Type here:", kFormTop + 3, kFormLeft + 3, kWindowAttr);
        APRINT(1, "Esc ends", kFormTop + 5, kFormLeft + 3, kWindowAttr);
        SCREENINIT(1, SCRNROWS(), "E", 14);
        MAKEFIELD(1, 1, 7, kFormTop + 3, kFormLeft + 14, 22, kFieldAttr, 15, 15, "", "", 0, 0, 0);
        drawClock();
        // A few looks a second keep the seconds on time; the program sleeps in between.
        setIdleHook({drawClock, 200, -1});
        int field = 1, only = 0, code = 0, mouseField = 0;
        do {
            FIELDINPUT(1, field, "", only, code, values, mouseField);
        } while (code != 27);
        REMOVEWIND(1, 1);
    } catch (const ProgramStop& stop) {
        releaseBackend();
        return stop.status;
    } catch (const TerminalUnavailable& e) {
        std::fprintf(stderr, "clock: %s\n", e.what());
        return 70;
    }
    releaseBackend();
    std::printf("%s\n", utf8FromCp437(trimBlanks(values[0])).c_str());
    return 0;
}
