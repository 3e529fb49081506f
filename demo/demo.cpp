// The toolkit demonstration: the desktop, a framed and titled window with a shadow made the
// way generated form code makes one, labels with hot letters, the information line and
// the live mouse position.
#include "demo/demo.h"

#include <cstdio>

#include <pavix/toolkit/tallow.h>

#include "demo/demo_form.h"
#include "demo/demo_menus.h"

namespace pavix {
namespace {

constexpr int kDesktopAttr = 15;
constexpr int kWindowAttr = 23;  // white on blue
constexpr int kHotAttr = 14;     // yellow hot letters
constexpr int kInfoAttr = 112;   // black on light grey

const char kHint[] = "Esc quits \xB3 F2 form \xB3 F3 message \xB3 F4 input \xB3 F5 menus \xB3 W window";

void paintDesktop() {
    APRINT(SCRNROWS() - 1, std::string(80, '\xB2'), 1, 1, kDesktopAttr);
}

void makeDemoWindow() {
    MAKEWIND(1, "@Pavix toolkit", 100, 100, 52, 13, kWindowAttr, 112);
    PRINTWHOT("Window made with MAKEWIND, kind 112", 1, 2, 1, kHotAttr);
    PRINTWHOT("Labels written with PRINTWHOT", 2, 2, 8, kHotAttr);
    const WindowArea r = windowArea(1);
    APRINT(1, "and with APRINT at absolute cells", r.top + 5, r.left + 2, kWindowAttr);
    WLINE(5, 1);
    PRINTWHOT("W removes the window, W again makes it", 6, 2, 1, kHotAttr);
    PRINTWHOT("F2 form  F3 message box  F4 input dialog", 7, 2, 1, kHotAttr);
    PRINTWHOT("F5 menu bar, lists and a viewer", 4, 2, 1, kHotAttr);
    PRINTWHOT("E shows the toolkit error box (it ends the run)", 8, 2, 1, kHotAttr);
}

void showMouse(bool windowShown) {
    if (!windowShown) return;
    char buf[48];
    std::snprintf(buf, sizeof buf, "Mouse at row %2d, column %2d  %s", MOUSEROW(), MOUSECOL(),
                  MOUSELEFT() ? "(pressed)" : "         ");
    USEWIND(1);
    WPRINT(buf, 9, 2);
}

}  // namespace

int runDemo(const std::string&) {
    INITWIND(1, 1, 8, 0, 15);
    MOUSEON(1);
    paintDesktop();
    INFOSET(SCRNROWS(), 1, 80, kInfoAttr);
    INFOPREFIX(" ");
    INFOPRINT(kHint);
    makeDemoWindow();
    bool shown = true;
    int lastRow = -1, lastCol = -1, lastLeft = -1;
    for (;;) {
        int k = GETKEY();
        if (k == kEsc) break;
        if (k == 'w' || k == 'W') {
            if (shown) REMOVEWIND(1, 1);
            else makeDemoWindow();
            shown = !shown;
            lastRow = -1;
        }
        if (k == kF2 || k == kF3 || k == kF4 || k == kF5) {
            if (k == kF2) demoForm();
            if (k == kF5) demoMenuBar();
            if (k == kF3) demoMessage();
            if (k == kF4) demoInput();
            INFOPRINT(kHint);
            lastRow = -1;
        }
        if (k == 'e' || k == 'E') {
            // Making a window whose slot is in use is a toolkit error: the box, then the stop.
            MAKEWIND(2, "", 2, 2, 10, 5, kWindowAttr, 1);
            MAKEWIND(2, "", 2, 2, 10, 5, kWindowAttr, 1);
        }
        int r = MOUSEROW(), c = MOUSECOL(), l = MOUSELEFT();
        if (r != lastRow || c != lastCol || l != lastLeft) {
            showMouse(shown);
            lastRow = r;
            lastCol = c;
            lastLeft = l;
        }
    }
    if (shown) REMOVEWIND(1, 1);
    INFOOFF(1);
    return 0;
}

}  // namespace pavix
