// The toolkit as a whole: the one reset of every module, and the state the dialogs, the
// list and the menu bar give back when they are left by an exception.
#include <functional>
#include <string>
#include <vector>

#include <pavix/toolkit/internal/inptwind_state.h>
#include <pavix/toolkit/internal/pulldown_state.h>
#include <pavix/toolkit/internal/scroll_state.h>
#include <pavix/toolkit/internal/tallow_dialogs_state.h>
#include <pavix/toolkit/internal/tallow_state.h>
#include "fixture.h"

namespace pavix {
namespace {

TEST_F(ToolkitTest, ResetToolkitResetsEveryModule) {
    // Leave something behind in every module.
    INPTINIT(3, 1, 1, 1, 1);
    SCREENINIT(1, 25, "E", 14);
    MAKEFIELD(1, 1, 7, 5, 10, 8, 23, 112, 112, "", "", 0, 0, 0);
    MAKEWIND(1, "", 2, 2, 20, 5, 23, 1);
    INFOSET(25, 1, 80, 112);
    INPTDIALOGSET("T", "abc");
    dialogs().openButtons = 2;
    MAKEMENU({"File", " help", "Open", "***", "ENDPULL"}, 1, 1, 40);
    toolkit().callerContext = kMenuCall;
    toolkit().dialogContext = kInputDialog;

    resetToolkit();

    // The window manager.
    EXPECT_EQ(toolkit().initialised, 0);
    EXPECT_FALSE(windowOpen(1));
    EXPECT_EQ(activeWindow(), -1);
    EXPECT_EQ(informationLine().row, 0);
    EXPECT_EQ(toolkit().callerContext, kProgramCall);
    EXPECT_EQ(toolkit().dialogContext, kNoDialog);
    EXPECT_EQ(toolkit().menuRow, 0);
    // The dialogs.
    EXPECT_EQ(dialogs().options, "");
    EXPECT_EQ(dialogs().restrict, "");
    EXPECT_EQ(dialogs().openButtons, 0);
    // The input engine.
    EXPECT_EQ(inputDateFormat(), 0);
    EXPECT_EQ(inputEngine().screens[1].length, 0);
    EXPECT_TRUE(inputEngine().screens[1].fields.empty());
    // The list's link to the menu bar, and the menu bar.
    EXPECT_TRUE(listMenuBar().titleCol.empty());
    EXPECT_EQ(pulldown().count, 0);
    EXPECT_EQ(menuTitle(1), "");
    // Before INITWIND again, no window can be made.
    EXPECT_EQ(toolErrOf([] { MAKEWIND(1, "", 2, 2, 20, 5, 23, 1); }), 2);
}

// A dialog, a list or a menu run that ends in an exception (here: the test's script runs out
// while it waits for input) still gives back the caller and dialog contexts, the first-key
// clearing and the working area a list with buttons narrows.
TEST_F(ToolkitTest, StateIsGivenBackWhenAnExceptionPasses) {
    struct Case {
        const char* what;
        std::function<void(HeadlessBackend&)> run;
    } cases[] = {
        {"message box",
         [](HeadlessBackend&) {
             MSGBOX("@ Sure? ", {"Really?"}, {"Yes", "No"}, 5, 10, 112, 4, 1, 111);
         }},
        {"input dialog",
         [](HeadlessBackend& hb) {
             std::string value;
             int code = 0;
             hb.wait(1).key(kUp);  // leaves the field for the buttons: the dialog runs on
             INPTDIALOG("@ Name ", "A", 5, 10, 12, 112, 15, value, code, 2, 101);
         }},
        {"list buttons",
         [](HeadlessBackend& hb) {
             MAKEWIND(2, "", 4, 20, 30, 12, 23, 1);
             std::vector<std::string> items{"one", "two", "three"};
             int current = 1, row = 1, offset = 1, code = 0;
             hb.wait(1).key(kTab);  // the focus goes to the buttons, where the script ends
             SCROLLBOX(items, {}, "", 3, std::string(), current, row, offset, code, 0, 0, 2);
         }},
        {"menu bar",
         [](HeadlessBackend& hb) {
             MAKEMENU({"File", " help", "Open", "Exit", "***", "ENDPULL"}, 1, 1, 40);
             hb.wait(1).key(kDown);  // the drop-down opens and waits
             int menu = 1, item = 0, last = 0;
             PULLMENU({}, menu, item, "E", last, 23, 31, 11);
         }},
    };
    for (const Case& c : cases) {
        SetUp();
        MOUSEON(1);
        INPTINIT(1, 1, 1, 1, 1);
        hb->setIdleLimitMs(100);
        EXPECT_THROW(c.run(*hb), ScriptExhausted) << c.what;
        EXPECT_TRUE(hb->scriptDone()) << c.what;
        EXPECT_EQ(toolkit().callerContext, kProgramCall) << c.what;
        EXPECT_EQ(toolkit().dialogContext, kNoDialog) << c.what;
        EXPECT_EQ(inputEngine().clears, 1) << c.what;
        if (std::string(c.what) == "list buttons") {
            // The list narrowed window 2's working area to its box; it is whole again.
            EXPECT_EQ(activeWindow(), 2);
            EXPECT_EQ(activeArea(), (WindowArea{4, 20, 30, 12}));
        }
    }
}

// Screens of 43 and 50 rows: SCRNROWS reports them, SCREENINIT takes them (and FIELDINPUT
// refuses a screen of another length), windows, fields and lists go down to the last rows,
// and the menu bar's help shows on an information line on the last row.
TEST(TallScreens, TheToolkitUsesEveryRow) {
    for (const int rows : {43, 50}) {
        HeadlessBackend& hb = useHeadless(rows);
        resetToolkit();
        INITWIND(1, 1, 8, 0, 15);
        MOUSEON(1);
        INPTINIT(1, 1, 1, 0, 1);
        EXPECT_EQ(SCRNROWS(), rows);
        EXPECT_EQ(screenImage().cells.size(), static_cast<size_t>(80 * rows));

        // A window from row 30 to the row above the information line; one past the screen's
        // last row is error 4.
        EXPECT_EQ(toolErrOf([&] { MAKEWIND(2, "", 30, 10, 40, rows - 28, 23, 1); }), 4) << rows;
        MAKEWIND(1, "", 30, 10, 40, rows - 30, 23, 1);
        EXPECT_EQ(rowText(30, 10, 1), "\xDA") << rows;
        EXPECT_EQ(rowText(rows - 1, 10, 1), "\xC0") << rows;

        // A field on the window's last working row.
        SCREENINIT(1, rows, "E", 14);
        MAKEFIELD(1, 1, 7, rows - 2, 12, 8, 23, 112, 113, "", "", 0, 0, 0);
        hb.wait(1).type("tall").wait(1).key(kEsc);
        std::vector<std::string> values(1);
        int field = 1, only = 0, code = 0, mouseField = 0;
        FIELDINPUT(1, field, "", only, code, values, mouseField);
        EXPECT_EQ(code, 27);
        EXPECT_EQ(values[0].substr(0, 4), "tall") << rows;
        EXPECT_EQ(rowText(rows - 2, 12, 4), "tall") << rows;
        const int other = rows == 43 ? 50 : 43;
        SCREENINIT(2, other, "E", 14);
        MAKEFIELD(2, 1, 7, 5, 12, 8, 23, 112, 113, "", "", 0, 0, 0);
        EXPECT_EQ(toolErrOf([&] { FIELDINPUT(2, field, "", only, code, values, mouseField); }), 29) << rows;

        // A list in a window from row 35: Down, Enter chooses the second item.
        MAKEWIND(3, "", 35, 50, 20, 6, 23, 1);
        std::vector<std::string> items{"one", "two", "three", "four", "five", "six"};
        int current = 1, row = 1, offset = 1;
        hb.wait(1).key(kDown).wait(1).key(kEnter);
        SCROLLBOX(items, {}, "", 6, std::string(), current, row, offset, code, 0, 0, 0);
        EXPECT_EQ(code, 13);
        EXPECT_EQ(current, 2) << rows;
        EXPECT_NE(rowText(37).find("two"), std::string::npos) << rows;

        // The menu bar's help on the information line of the last row.
        INFOSET(rows, 1, 80, 112);
        MAKEMENU({"File", " Files and the end", "Open", "Exit", "***", "ENDPULL"}, 1, 1, 40);
        hb.wait(1).key(kDown).wait(1).key(kDown).wait(1).key(kEnter);
        int menu = 1, item = 0, last = 0;
        PULLMENU({"Open a form", "Leave the program"}, menu, item, "E", last, 23, 31, 11);
        EXPECT_EQ(item, 2) << rows;
        EXPECT_EQ(rowText(rows).substr(0, 20), "Leave the program   ") << rows;
        EXPECT_EQ(cellAt(rows, 1).attr, 112);
    }
}

}  // namespace
}  // namespace pavix
