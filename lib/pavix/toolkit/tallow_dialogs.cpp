// The toolkit's ready-made dialogs: button rows, the message box and the input dialog.
// They run on input screens of the field engine; while one runs, the toolkit's caller
// context and dialog context are set so that its windows (21, 22) and screens (10 + the
// dialog context) are accepted without the checks that apply to programs.
#include "tallow_dialogs.h"

#include <algorithm>
#include <cctype>

#include "../platform/text.h"
#include "common.h"
#include "inptwind.h"
#include "internal/inptwind_state.h"
#include "internal/tallow_dialogs_state.h"
#include "internal/tallow_state.h"

namespace pavix {

DialogState& dialogs() {
    static DialogState d;
    return d;
}

void resetDialogs() {
    dialogs() = DialogState{};
}

std::string buttonText(const std::string& label) {
    return "< " + label + " >";
}

int buttonMouseColour(int attr) {
    int swapped = (attr & ~0x77) | ((attr & 7) << 4) | ((attr >> 4) & 7);
    return swapped == 0 ? attr : swapped;
}

int dialogFieldType(const std::string& type) {
    std::string t;
    for (unsigned char c : type) t.push_back(static_cast<char>(std::toupper(c)));
    auto number = [](char c) { return c == 'R' ? 30 : (c >= '0' && c <= '6') ? c - '0' : -1; };
    if (t.size() == 1) {
        switch (t[0]) {
            case 'A': return 7;
            case 'U': return 17;
            case 'L': return 27;
            case 'D': return 8;
            default: return number(t[0]);
        }
    }
    if (t.size() == 2) {
        // "P" with a digit or "R" in either order: the zero-padded number.
        char other = t[0] == 'P' ? t[1] : t[1] == 'P' ? t[0] : 0;
        int base = number(other);
        if (base >= 0) return base + 10;
    }
    return -1;
}

namespace {

bool hasLetter(const std::string& options, char letter) {
    return std::any_of(options.begin(), options.end(), [&](unsigned char c) { return std::toupper(c) == letter; });
}

}  // namespace

int BUTTONROW(const std::vector<std::string>& labels, int row, int col, int width, int attr, int hotcol,
              const std::string& options) {
    const int n = static_cast<int>(labels.size());
    if (row < 1 || row > SCRNROWS() || col < 1 || col + width > kScreenColumns + 1) TOOLERR(12);
    if (n < 1 || n > 10) TOOLERR(14);
    const int32_t cursor = GETCURS();
    const int mouseColour = buttonMouseColour(attr);

    std::vector<std::string> values;
    int total = 0;
    for (const std::string& l : labels) {
        values.push_back(buttonText(l));
        total += textWidth(values.back());
    }
    if (width < total) TOOLERR(12);

    // Equal gaps between and around the buttons; what does not divide evenly goes in front.
    const int gap = (width - total) / (n + 1);
    const int rest = width - gap * n - total;
    int offset = std::max(gap, rest - 1);

    const int screen = kLastProgramScreen + toolkit().dialogContext;
    SCREENINIT(screen, SCRNROWS(), options, hotcol);
    for (int k = 0; k < n; ++k) {
        std::string hot;
        int hotPos = 0;
        if (hotcol >= 2 && !labels[static_cast<size_t>(k)].empty()) {
            hot = labels[static_cast<size_t>(k)].substr(0, 1);
            hotPos = 3;
        }
        const int len = textWidth(values[static_cast<size_t>(k)]);
        MAKEFIELD(screen, k + 1, 30007, row, col + offset, len, attr, attr, mouseColour, "", hot, hotPos, 3, 1);
        offset += len + gap;
    }

    int field = 1, only = 0, code = 0, mouseField = 0;
    std::string upper;
    for (unsigned char c : options) upper.push_back(static_cast<char>(std::toupper(c)));
    if (upper == "VIEW" || toolkit().dialogContext == kInputDialog) {
        // Shown only; the input dialog runs these buttons together with its field.
        FIELDINPUT(screen, field, "VIEW", only, code, values, mouseField);
        PUTCURS(cursor);
        return 1;
    }

    // Mode "U" hands Tab and Shift+Tab back as 19 and 16 (moves by field number). With "T"
    // the screen runs in reading order instead, which for one row of buttons visits them in
    // the same order and hands Tab and Shift+Tab back as 15 and 14.
    const bool tabs = hasLetter(options, 'T');
    const std::string mode = tabs ? "" : "U";
    int result = 0;
    for (;;) {
        only = 0;
        FIELDINPUT(screen, field, mode, only, code, values, mouseField);
        if (!terminalOptions().keepTypeAhead) KBFLUSH();
        if (code == kActionEnter || code == kActionSpace || code == kActionClick) {
            if (only >= 1 && only <= n) {
                result = only;
                break;
            }
        } else if (code == kActionHotChar) {
            if (field >= 1 && field <= n) {
                result = field;
                break;
            }
        } else if (code == kActionEsc || code == kActionOutside) {
            result = code;
            break;
        } else if (code >= kActionF1 && code <= kActionPgDn) {
            result = -code;
            break;
        } else if (tabs && ((code == kActionBackward && only == 1) || (code == kActionForward && only == n))) {
            result = code;
            break;
        }
        if (field < 1 || field > n) field = 1;
    }
    PUTCURS(cursor);
    return result;
}

int MSGBOX(const std::string& title, const std::vector<std::string>& lines, const std::vector<std::string>& buttons,
           int tr, int lc, int wcol, int hotcol, int esc, int& border) {
    Toolkit& t = toolkit();
    const int previous = t.active;
    SavedState keep(t.callerContext, t.dialogContext);
    t.callerContext = kMessageBoxCall;
    t.dialogContext = kMessageBox;

    const int m = static_cast<int>(lines.size());
    const int b = static_cast<int>(buttons.size());
    if (border == 0) border = kBorderlessMessageBox;

    const int divider = m > 0 ? 1 : 0;
    const int rows = m + 5 + divider - (border < 100 ? 2 : 0);
    // Widths count cells (under UTF-8 text a character may take one or two, or several bytes).
    int width = textWidth(title) + 2;
    for (const std::string& l : lines) width = std::max(width, textWidth(l) + 4);
    int buttonRow = 0;
    for (const std::string& l : buttons) buttonRow += textWidth(l) + 4;
    width = std::max(width, buttonRow + b + 3);

    MAKEWIND(kMessageBoxWindow, title, tr, lc, width, rows, wcol, border);
    for (int i = 1; i <= m; ++i) {
        const std::string& l = lines[static_cast<size_t>(i - 1)];
        if (l == "-") WLINE(i, 1);
        else if (l.size() > 1 && l[0] == '@') WPRINT(l.substr(1), i, kCentred);
        else WPRINT(l, i, 1);
    }
    if (m > 0) WLINE(m + 1, 1);
    WARNTONE();

    const int result =
        BUTTONROW(buttons, t.top + m + divider + 1, t.left + 1, width - 2, wcol, hotcol, esc >= 1 ? "E" : "");
    REMOVEWIND(kMessageBoxWindow, 1);
    // Still in the dialog's context, so that a toolkit window that was active is taken back.
    reactivateWindow(previous);
    return result;
}

int MSGBOX(const std::string& title, const std::vector<std::string>& lines, const std::vector<std::string>& buttons,
           int tr, int lc, int wcol, int hotcol, int esc, const int& border) {
    int b = border;
    return MSGBOX(title, lines, buttons, tr, lc, wcol, hotcol, esc, b);
}

void INPTDIALOGSET(const std::string& options, const std::string& restrict) {
    dialogs().options = options;
    dialogs().restrict = restrict;
}

void INPTDIALOG(const std::string& title, const std::string& type, int tr, int lc, int width, int wcol, int fcol,
                std::string& value, int& code, int& buttons, int border) {
    Toolkit& t = toolkit();
    InputEngine& engine = inputEngine();
    DialogState& d = dialogs();

    if (buttons != 1 && buttons != 2) buttons = 0;
    const int32_t cursor = GETCURS();
    const int previous = t.active;
    code = 0;
    // The first-key clearing is switched off after the first run and given back on return.
    SavedState keep(t.callerContext, t.dialogContext, engine.clears);
    t.callerContext = kInputDialogCall;
    t.dialogContext = kInputDialog;

    std::string options = d.options;
    const bool tabs = hasLetter(options, 'T');
    int nb = buttons;

    if (WINDFREE(kInputDialogWindow) == 0) {
        // Still open from an earlier call: ask again in the same window and screen.
        USEWIND(kInputDialogWindow);
        nb = d.openButtons;
    } else {
        const int L = textWidth(title) - (!title.empty() && title[0] == '@' ? 1 : 0);
        int wide = 0, rows = 0;
        if (border == 0) {
            wide = width + L;
            rows = nb ? 2 : 1;
        } else if (border < 100) {
            wide = width + L + (nb ? 5 : 3);
            rows = nb ? 7 : 3;
        } else if (nb) {
            wide = std::max(width + 6, L + 2 + L % 2);
            rows = 9;
        } else {
            // The prompt decides the width; the field still has to fit inside the frame.
            wide = std::max(L + 2, width + 2);
            rows = 5;
        }
        if (nb) {
            const int shortfall = (nb == 1 ? 8 : 18) - wide;
            if (shortfall > 0) wide += shortfall + shortfall % 2;
            if (nb == 2) options += "E";
        }

        MAKEWIND(kInputDialogWindow, title, tr, lc, wide, rows, wcol, border);

        int fieldRow = 0, fieldCol = 0;
        if (border == 0) {
            fieldRow = t.top;
            fieldCol = t.left + L;
            if (nb) APRINT(1, std::string(static_cast<size_t>(wide), ' '), t.top + 1, t.left, t.attr);
        } else {
            if (border < 100) {
                fieldRow = t.top + (nb ? 2 : 1);
                fieldCol = t.left + L + (nb ? 2 : 1);
            } else {
                fieldRow = t.top + (nb ? 2 : 1);
                fieldCol = t.left + (wide - width) / 2;
            }
            if (nb) WLINE(4, 1);
        }

        if (nb) {
            if (border != 0) WBOX(fieldRow - t.top - 1, fieldCol - t.left - 1, width + 2, 3, 1);
            std::vector<std::string> labels{"OK"};
            if (nb == 2) labels.push_back("CANCEL");
            const int lastRow = border == 0 ? t.top + 1 : t.top + t.rows - 2;
            BUTTONROW(labels, lastRow, t.left + 1, wide - 2, wcol, 0, options);
        } else {
            SCREENINIT(kInputDialogScreen, SCRNROWS(), options.empty() ? "E" : options, 0);
        }
        const int fieldType = dialogFieldType(type);
        if (fieldType < 0) TOOLERR(24);
        MAKEFIELD(kInputDialogScreen, nb + 1, 10000 + fieldType, fieldRow, fieldCol, width, fcol, fcol, fcol,
                  d.restrict, "", 0, 0, 0);
        d.openButtons = nb;
    }

    std::vector<std::string> values;
    if (nb >= 1) values.push_back(buttonText("OK"));
    if (nb == 2) values.push_back(buttonText("CANCEL"));
    values.push_back(value);

    // With "T" Tab and Shift+Tab have to come back as 15 and 14, so the screen then runs in
    // reading order (the buttons lie below the field) rather than in mode "U".
    const std::string mode = tabs ? "" : "U";
    int field = nb + 1, only = 0, mouseField = 0;
    for (bool first = true;; first = false) {
        only = 0;
        FIELDINPUT(kInputDialogScreen, field, mode, only, code, values, mouseField);
        if (first) engine.clears = 0;  // asking again keeps what was typed
        if (only >= 1 && only <= nb && (code == kActionEnter || code == kActionSpace || code == kActionClick))
            code = only == 2 ? kActionEsc : kActionEnter;
        // Any other code is a move between the field and the buttons: the screen runs again.
        if (code == kActionEsc || code == kActionOutside || code < kActionBackward || (tabs && code < kActionUp)) break;
    }

    value = values[static_cast<size_t>(nb)];
    d.options.clear();
    d.restrict.clear();
    reactivateWindow(previous);
    PUTCURS(cursor);
}

void INPTDIALOG(const std::string& title, const std::string& type, int tr, int lc, int width, int wcol, int fcol,
                std::string& value, int& code, const int& buttons, int border) {
    int b = buttons;
    INPTDIALOG(title, type, tr, lc, width, wcol, fcol, value, code, b, border);
}

}  // namespace pavix
