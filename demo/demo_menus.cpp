// The menu and list demonstration.
#include "demo/demo_menus.h"

#include <cstdio>

#include <pavix/toolkit/inptwind.h>
#include <pavix/toolkit/pulldown.h>
#include <pavix/toolkit/scroll.h>
#include <pavix/toolkit/tallow.h>
#include <pavix/toolkit/tallow_dialogs.h>

#include "shared/menudata.h"

namespace pavix {
namespace {

constexpr int kBarColor = 23, kHotColor = 31, kGreyColor = 24;
constexpr int kListAttr = 112, kViewAttr = 23, kBoxAttr = 112, kBoxHot = 127;
constexpr int kListItems = 60, kViewLines = 40;

const char kIdleHint[] = " Alt+letter or F10: menu \xB3 click a title \xB3 Esc: leave";

// Pads to at least two digits, so the item numbers 1 to 60 each take exactly two characters.
// runLongList counts on that when it cuts the marked numbers apart again.
std::string twoDigits(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

// The highest free application window, 0 when all are in use.
int freeWindow() {
    for (int w = 20; w >= 1; --w)
        if (WINDFREE(w)) return w;
    return 0;
}

// What one choice did, for the information line.
std::string chosen(int menu, int item) {
    return " Menu " + std::to_string(menu) + ", item " + std::to_string(item);
}

// 60 items with scroll bars, marks and OK / CANCEL; reports how it was closed.
std::string runLongList() {
    int w = freeWindow();
    if (w == 0) return "no free window";
    std::vector<std::string> items, help;
    // Both lists grow in the same loop, so the help text at an index belongs to the item at that
    // index.
    for (int i = 1; i <= kListItems; ++i) {
        items.push_back("Item " + twoDigits(i));
        help.push_back(" Item " + twoDigits(i) + ": + or Ins marks, - or Del clears, Space all, Tab buttons");
    }
    MAKEWIND(w, "@ Sixty items ", 3, 24, 32, 20, kListAttr, 111);
    // This string goes in with the settings and is read again by NEXTMARK below, so it has to
    // outlive the window.
    std::string options = "M";
    int current = 1, row = 1, offset = 1, code = 0;
    SCROLLSET("", "", 0, 0);
    SCROLLBOX(items, help, "", kListItems, options, current, row, offset, code, 0, 1, 2);
    REMOVEWIND(w, 1);

    std::string marked;
    // The loop does not change start itself, so the step from one mark to the next has to come
    // from NEXTMARK; a result of 0 ends it.
    int start = 1;
    for (int p = NEXTMARK(options, start); p != 0; p = NEXTMARK(options, start))
        marked += (marked.empty() ? "" : " ") + twoDigits(p);
    std::string button = code == kActionEnter ? "OK" : code == kActionEsc ? "CANCEL" : "code " + std::to_string(code);
    std::vector<std::string> lines = {"@Closed with " + button, "-"};
    std::string line = " Marked:";
    if (marked.empty()) line += " none";
    // The marked numbers, a few to a line.
    for (size_t i = 0; i < marked.size(); i += 3) {
        // The head is 8 characters and each number adds 3, so ten numbers make 38 and the eleventh
        // starts a new line. The continuation is 8 blanks wide to line up with the first.
        if (line.size() >= 37) {
            lines.push_back(line);
            line = "        ";
        }
        line += " " + marked.substr(i, 2);
    }
    // The last line is still pending here, whether it is partly filled or the one that says none.
    lines.push_back(line);
    INFOPRINT(" The list was closed with " + button + ". Enter closes this box.");
    MSGBOX("@ List result ", lines, {"OK"}, 100, 100, kBoxAttr, kBoxHot, 1, 111);
    return button + ", marked: " + (marked.empty() ? "none" : marked);
}

// A read-only viewer of long lines: arrows scroll, Tab and Shift+Tab move sideways.
void runViewer() {
    int w = freeWindow();
    if (w == 0) return;
    std::vector<std::string> lines, help;
    for (int i = 1; i <= kViewLines; ++i) {
        // The filler is 45 characters and is added whole: 8, 53, 98, 143, 188. With the end marker
        // each line is 205 characters, far wider than the window, so there is something to scroll
        // to.
        std::string l = "Line " + twoDigits(i) + ":";
        while (l.size() < 150) l += " the quick brown fox jumps over the lazy dog;";
        lines.push_back(l + " [end of line " + twoDigits(i) + "]");
        help.push_back(" Look mode: arrows scroll, Tab and Shift+Tab move sideways, Esc closes");
    }
    // A column ruler: "....+....1....+....2" and so on.
    std::string ruler;
    // Tens are tested first because they also divide by 5. Column 15 gives '+', column 20 gives
    // '2' and column 100 gives '0'.
    for (int c = 1; c <= 200; ++c) {
        if (c % 10 == 0) ruler += static_cast<char>('0' + (c / 10) % 10);
        else ruler += c % 5 == 0 ? '+' : '.';
    }
    // The title row shows the column ruler, which scrolls sideways with the lines.
    MAKEWIND(w, "", 3, 6, 64, 18, kViewAttr, 111);
    int current = 1, row = 1, offset = 1, code = 0;
    SCROLLSET("", "", 0, 0);
    SCROLLBOX(lines, help, ruler, kViewLines, std::string("L"), current, row, offset, code, 0, 1, 0);
    REMOVEWIND(w, 1);
}

}  // namespace

void demoMenuBar() {
    // A date format of 0 is taken as input not yet set up, so settings that a caller has already
    // made stay.
    if (inputDateFormat() == 0) INPTINIT(1, 1, 1, 1, 1);
    if (!mousePresent()) MOUSEON(1);
    const int previous = activeWindow();
    // Row 0 is taken as no information line. ownInfo remembers who set it up, and at the end
    // decides between taking it off and putting back its old cells and prefix.
    const bool ownInfo = informationLine().row == 0;
    if (ownInfo) INFOSET(SCRNROWS(), 1, 80, 31);
    // Read after INFOSET so that it describes the line in both cases, and before INFOPREFIX clears
    // the prefix that is restored at the end.
    const InformationLine info = informationLine();
    const std::string infoCells = saveArea(info.row, info.col, info.width, 1);
    INFOPREFIX("");

    MAKEMENU(menuDescriptionLines(), 1, 3, 76);
    MENUSTATE(kFileMenu, 2, kGreyColor);
    MENUSTATE(kFileMenu, 3, kGreyColor);
    MENUSTATE(kWindowMenu, -1, kGreyColor);
    const std::vector<std::string>& help = menuHelpTexts();

    MENUDRAW(kBarColor, kHotColor);
    std::string hint = kIdleHint;
    // The loop polls without pause, so the hint is printed only when a menu run has ended or may
    // have changed it.
    bool showHint = true, done = false;
    while (!done) {
        if (showHint) INFOPRINT(hint);
        showHint = false;
        // A waiting key is looked at before it is taken: an Alt combination (or F10) is
        // left for the menu run, which reads it in its Alt loop.
        bool open = false;
        if (keyWaiting()) {
            if (ALTDOWN()) {
                open = true;
            } else {
                int k = GETKEY();
                if (k == kEsc) break;
                if (k == kEnter) open = true;
                else WARNTONE();
            }
        } else if (MOUSELEFT() && menuTitleAt(MOUSEROW(), MOUSECOL()) != 0) {
            open = true;
        }
        if (!open) continue;

        int menu = 1, item = 0, last = 0;
        PULLMENU(help, menu, item, "EO", last, kBarColor, kHotColor, 11);
        showHint = true;
        // Esc leaves the demonstration only when the run ended at the bar; any other end without a
        // choice restores the idle hint and goes on.
        if (last == kActionEsc && menuEndedAtBar()) break;
        if (last != kActionEnter) {
            hint = kIdleHint;
            MENUDRAW(kBarColor, kHotColor);
            continue;
        }
        CLOSEMENU(0);
        MENUDRAW(kBarColor, kHotColor);
        // This is the hint for a choice without an action of its own; the list and viewer branches
        // replace it.
        hint = chosen(menu, item) + " \xB3 Alt+letter or F10: menu \xB3 Esc: leave";
        if (menu == kFileMenu && item == 6) {
            done = true;
        } else if (menu == kFileMenu && item == 1) {
            // Printed at once, because hint itself is shown only on the next turn of the loop,
            // after the list has closed.
            INFOPRINT(chosen(menu, item));
            hint = chosen(menu, item) + ": " + runLongList();
        } else if (menu == kInfoMenu && item == 2) {
            INFOPRINT(chosen(menu, item));
            runViewer();
            hint = chosen(menu, item) + ": viewer closed \xB3 Esc: leave";
        }
    }

    // File item 6, Esc as a key and Esc at the bar all come through here, so the screen is put
    // back on each way out.
    CLOSEMENU(1);
    if (ownInfo) {
        INFOOFF(1);
    } else {
        restoreArea(infoCells, info.row, info.col, info.width, 1);
        INFOPREFIX(info.prefix);
    }
    reactivateWindow(previous);
}

}  // namespace pavix
