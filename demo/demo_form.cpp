// The toolkit demonstration's dialogs: a form built the way generated form code builds one
// (MAKEWIND, PRINTWHOT labels, MAKEFIELD fields) and run with FIELDINPUT, a message box
// question and an input dialog.
#include "demo/demo_form.h"

#include <string>
#include <vector>

#include <pavix/toolkit/common.h>
#include <pavix/toolkit/inptwind.h>
#include <pavix/toolkit/tallow.h>
#include <pavix/toolkit/tallow_dialogs.h>

namespace pavix {

namespace {

constexpr int kWindow = 9;       // the form's window
constexpr int kScreen = 9;       // its input screen
constexpr int kWindowAttr = 23;  // white on blue
constexpr int kHotColour = 14;   // yellow go-to letters
constexpr int kFieldAttr = 112;  // black on grey
constexpr int kActiveAttr = 15;  // bright white on black while editing
constexpr int kBoxAttr = 112;    // the message boxes and the input dialog

// Field numbers of the form.
enum { kName = 1, kAmount, kDate, kOk, kCancel };

// The demonstration may be started before the input engine and the mouse are set up.
void prepare() {
    if (inputDateFormat() == 0) INPTINIT(1, 1, 1, 1, 1);
    if (!mousePresent()) MOUSEON(1);
}

void report(const std::string& title, const std::vector<std::string>& lines) {
    MSGBOX(title, lines, {"OK"}, 100, 100, kBoxAttr, 0, 1, 111);
}

}  // namespace

void demoForm() {
    prepare();
    const int previous = activeWindow();

    // Frame rows 7-18, columns 19-62; the working rows start below the title divider.
    MAKEWIND(kWindow, "@ Demo form ", 100, 100, 44, 12, kWindowAttr, 111);
    PRINTWHOT("Name:", 2, 3, 1, kHotColour);
    PRINTWHOT("Amount:", 4, 3, 1, kHotColour);
    PRINTWHOT("Date:", 6, 3, 1, kHotColour);
    WPRINT("(MM-DD-YYYY)", 6, 25);

    const int top = activeArea().top, left = activeArea().left;
    SCREENINIT(kScreen, SCRNROWS(), "E", kHotColour);
    MAKEFIELD(kScreen, kName, 7, top + 2, left + 12, 20, kFieldAttr, kActiveAttr, kActiveAttr, "", "N", 0, 0, 0);
    MAKEFIELD(kScreen, kAmount, 2, top + 4, left + 12, 10, kFieldAttr, kActiveAttr, kActiveAttr, "", "A", 0, 0, 0);
    MAKEFIELD(kScreen, kDate, 8, top + 6, left + 12, 10, kFieldAttr, kActiveAttr, kActiveAttr, "", "D", 0, 0, 0);
    const int buttonActive = buttonMouseColour(kWindowAttr);
    int hot = 3;
    MAKEFIELD(kScreen, kOk, 30007, top + 8, left + 11, 6, kWindowAttr, kFieldAttr, buttonActive, "", "O", hot, 3, 1);
    hot = 3;
    MAKEFIELD(kScreen, kCancel, 30007, top + 8, left + 24, 10, kWindowAttr, kFieldAttr, buttonActive, "", "C", hot, 3,
              1);

    std::vector<std::string> values{"", "", "", buttonText("OK"), buttonText("CANCEL")};

    std::string ended;
    int field = kName, only = 0, code = 0, mouseField = 0;
    while (ended.empty()) {
        only = 0;
        FIELDINPUT(kScreen, field, "", only, code, values, mouseField);
        const int chosen = code == kActionHotChar ? field : only;
        if (code == kActionEsc) ended = "Esc";
        else if ((code == kActionEnter || code == kActionSpace || code == kActionHotChar || code == kActionClick) &&
                 (chosen == kOk || chosen == kCancel))
            ended = chosen == kOk ? "OK" : "CANCEL";
        // Anything else (Tab off a button, a click on a field) goes on editing.
    }

    REMOVEWIND(kWindow, 1);
    reactivateWindow(previous);
    report("@ Form values ", {"Name: " + trimBlanks(values[kName - 1]), "Amount: " + trimBlanks(values[kAmount - 1]),
                              "Date: " + trimBlanks(values[kDate - 1]), "-", "Ended with: " + ended});
}

void demoMessage() {
    prepare();
    const int answer = MSGBOX("@ Question ", {"Do you like this toolkit?", "@(Esc: no answer)"}, {"Yes", "No"}, 100,
                              100, kBoxAttr, 4, 1, 111);
    const std::string said = answer == 1            ? "Yes"
                             : answer == 2          ? "No"
                             : answer == kActionEsc ? "Esc"
                                                    : std::to_string(answer);
    report("@ Answer ", {"You answered: " + said});
}

void demoInput() {
    prepare();
    std::string value;
    int code = 0;
    INPTDIALOGSET("", "");
    INPTDIALOG("@ Your name, please ", "A", 100, 100, 24, kBoxAttr, 31, value, code, 2, 112);
    INPTCLOSE(1);
    if (code == kActionEnter) report("@ Input ", {"You typed: " + trimBlanks(value)});
    else report("@ Input ", {code == kActionEsc ? "Cancelled" : "Ended with code " + std::to_string(code)});
}

}  // namespace pavix
