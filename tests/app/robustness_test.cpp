// Random keys and mouse actions thrown at the demonstration's dialogs, lists and menus:
// whatever the user does, no toolkit error stops the program and nothing is read or
// written out of bounds (the sanitizers watch). Seeds are fixed, so a failure repeats.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include <pavix/platform/headless.h>
#include <pavix/platform/kb.h>
#include <pavix/platform/stop.h>
#include <pavix/toolkit/toolkit.h>

#include "demo/demo_form.h"
#include "demo/demo_menus.h"

namespace pavix {
namespace {

// Fuzzes the toolkit through one driver, exercise(): for each of 40 seeds it sets up a fresh
// screen, queues a random input script and calls the code under test, which uses up the script as
// it waits for input. randomList() and randomScreen() also build the dialog itself from a second
// seed that their tests count along, so shape and input both vary. Running out of script is a
// normal end; a ProgramStop is recorded as a failure, apart from error 30 in the screen test.
const int kKeys[] = {kEnter, kEsc,  kTab, kShiftTab, kBackspace, kSpace,   kUp, kDown, kLeft, kRight, kHome, kEnd,
                     kPgUp,  kPgDn, kIns, kDel,      kCtrlHome,  kCtrlEnd, kF1, kF10,  '+',   '-',    '.',   ',',
                     '/',    '0',   '5',  '9',       'a',        'Z',      'x', 130,   16,    3,      255};

// A script of `n` random steps; the final Esc keys give most runs a way out.
void randomScript(HeadlessBackend& hb, unsigned seed, int n) {
    // The C++ standard fixes this generator's sequence, but the library decides how a distribution
    // maps it to a range, and the compiler orders two pick() calls in one argument list. A seed is
    // sure to repeat only in the same build.
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int i = 0; i < n; ++i) {
        switch (pick(0, 9)) {
            case 0: hb.move(pick(1, 25), pick(1, 80)); break;
            case 1: hb.press(pick(1, 25), pick(1, 80), pick(0, 1)); break;
            case 2: hb.release(pick(1, 25), pick(1, 80), pick(0, 1)); break;
            case 3: hb.wait(pick(1, 12)); break;
            case 4: hb.key(altKeyFor("FWOIXSAC1"[pick(0, 8)])); break;
            case 5: hb.key(pick(1, 255)); break;
            default: hb.key(kKeys[pick(0, static_cast<int>(std::size(kKeys)) - 1)]); break;
        }
    }
    // A press in the script may have no release after it, so the buttons are let go before the Esc
    // keys.
    hb.release(1, 1).release(1, 1, 1);
    for (int i = 0; i < 12; ++i) hb.wait(1).key(kEsc);
}

// An earlier seed may have ended by an exception inside a dialog, so the toolkit is reset each
// time. The script must be queued before run() reads it. ADD_FAILURE does not end the loop: later
// seeds still run.
void exercise(const char* what, const std::function<void()>& run) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        HeadlessBackend& hb = useHeadless();
        hb.setIdleLimitMs(1500);
        resetToolkit();
        INITWIND(1, 1, 8, 0, 15);
        APRINT(25, std::string(80, '\xB2'), 1, 1, 15);
        randomScript(hb, seed, 300);
        try {
            run();
        } catch (const ScriptExhausted&) {
            // The user stopped typing before the dialog ended: fine.
        } catch (const ProgramStop& stop) {
            ADD_FAILURE() << what << ", seed " << seed << ": " << stop.what();
        }
    }
}

// A list in a window of random size with random items, options and exit letters.
void randomList(unsigned seed) {
    std::mt19937 rng(seed * 7919u);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    INPTINIT(1, 1, 1, 1, 1);
    MOUSEON(1);
    int buttons = pick(0, 2);
    // Buttons raise the smallest window from 12 by 5 to 30 by 10. The minimum of 12 also keeps
    // width - 8 below from going negative as an upper bound.
    int width = pick(buttons ? 30 : 12, 76), rows = pick(buttons ? 10 : 5, 22);
    MAKEWIND(1, "", 100, 100, width, rows, 23, pick(0, 1) ? 1 : 111);
    int hot = pick(0, 2) == 0 ? 14 : 0;
    std::vector<std::string> items;
    int count = pick(1, 80);
    for (int i = 0; i < count; ++i) {
        if (pick(0, 9) == 0) {
            items.push_back("-");
            continue;
        }
        std::string t(static_cast<size_t>(pick(0, hot ? width - 8 : 90)), 'a');
        for (char& c : t) c = static_cast<char>(pick(32, 126));
        if (hot && t.size() > 3) t[static_cast<size_t>(pick(2, static_cast<int>(t.size()) - 1))] = '@';
        items.push_back(t);
    }
    std::string options, letters;
    for (char c : std::string("AMSLN"))
        if (pick(0, 3) == 0) options.push_back(c);
    for (char c : std::string("1ERDITMOAC"))
        if (pick(0, 3) == 0) letters.push_back(c);
    SCROLLSET(letters, "", pick(0, 15), 0);
    // Only current is tied to the list; row and offset may lie outside it, such as row 12 in a
    // window of 5 rows.
    int current = pick(1, count), row = pick(1, 12), offset = pick(1, 20), code = 0;
    SCROLLBOX(items, {}, pick(0, 1) ? "Header line" : "", count, options, current, row, offset, code, hot, pick(0, 1),
              buttons);
}

// A screen of random fields of every type, run until it ends, again and again.
void randomScreen(unsigned seed) {
    std::mt19937 rng(seed * 104729u);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    INPTINIT(pick(0, 7), pick(0, 1), pick(0, 1), pick(0, 1), pick(0, 1));
    MOUSEON(1);
    std::string options;
    for (char c : std::string("1UDESO"))
        if (pick(0, 3) == 0) options.push_back(c);
    SCREENINIT(1, 25, options, pick(0, 15));
    const int types[] = {0, 3, 6, 10, 12, 16, 30, 40, 8, 7, 17, 27};
    int n = pick(1, 12);
    std::vector<std::string> values;
    for (int x = 1; x <= n; ++x) {
        int type = types[pick(0, static_cast<int>(std::size(types)) - 1)];
        int width = type == 8 ? (pick(0, 1) ? 8 : 10) : type >= 7 && type % 10 == 7 ? pick(1, 30) : pick(7, 15);
        int code = type;
        bool choice = pick(0, 5) == 0;
        // A choice replaces the type with 30007 or 30107; otherwise flags are added to it: type 17
        // with 1000, 20000 and 100 gives 21117.
        if (choice) code = 30007 + (pick(0, 2) == 0 ? 100 : 0);
        else
            code +=
                (pick(0, 3) == 0 ? 1000 : 0) + (pick(0, 4) == 0 ? 10000 * pick(1, 2) : 0) + (pick(0, 6) == 0 ? 100 : 0);
        if (choice) width = pick(4, 12);
        std::string restrict = pick(0, 4) == 0 ? "0123456789-" : "";
        // The column is at most 80 - width, so a field ends by column 79; up to 12 fields fill
        // rows 2 to 13.
        MAKEFIELD(1, x, code, x + 1, pick(1, 80 - width), width, 112, 15, 31, restrict,
                  pick(0, 2) == 0 ? std::string(1, static_cast<char>(pick('A', 'Z'))) : "", pick(0, width), pick(0, 3),
                  pick(0, 1));
        values.push_back(pick(0, 1) ? std::string(static_cast<size_t>(pick(0, width)), '7') : "");
    }
    int field = 1, only = 0, code = 0, mouseField = 0;
    for (int run = 0; run < 20; ++run) {
        only = 0;
        FIELDINPUT(1, field, pick(0, 3) == 0 ? "U" : "", only, code, values, mouseField);
        if (field < 1 || field > n) field = 1;
    }
}

TEST(Robustness, ScreensOfEveryFieldTypeSurviveRandomInput) {
    exercise("screen", [] {
        // The callback gets no seed, so it counts its own calls: in one pass n runs from 1 to 40,
        // matching the seed that exercise() reports.
        static unsigned n = 0;
        try {
            randomScreen(++n);
        } catch (const ProgramStop& stop) {
            if (stop.error != 30) throw;  // a screen made only of protected fields: the caller's fault
        }
    });
}

TEST(Robustness, ListsOfEveryShapeSurviveRandomInput) {
    exercise("list", [] {
        static unsigned n = 0;
        randomList(++n);
    });
}

TEST(Robustness, FormDialogsListsAndMenusSurviveRandomInput) {
    exercise("form", [] { demoForm(); });
    exercise("message box", [] { demoMessage(); });
    exercise("input dialog", [] { demoInput(); });
    exercise("menu bar", [] { demoMenuBar(); });
}

}  // namespace
}  // namespace pavix
