// The Field Details dialog: window 11 with screen 6, run until the entries are confirmed or
// the dialog is left with Esc or Cancel.
#include "dialogs/inptmker.h"

#include <string>
#include <vector>

#include <pavix/forms/form.h>
#include <pavix/platform/screen.h>
#include <pavix/toolkit/toolkit.h>

#include "designer/canvas.h"
#include "designer/canvas_tables.h"
#include "designer/designer.h"
#include "designer/inptmker_rules.h"

namespace pavix {
namespace {

using namespace inptmker;

// The refusal boxes: centred, attribute 15, no hot colour, Esc answers, border 112.
constexpr int kRefusalAttr = 15, kRefusalHot = 0, kRefusalEsc = 1, kRefusalBorder = 112;
// Both active colours of the dialog's fields.
constexpr int kActiveAttr = 15;
constexpr int kDividerStyle = 1;  // single line

int formColor() {
    return designer().colours.FORMCOLOR;
}

void showRefusal(const RefusalBox& box) {
    MSGBOX(box.title, box.lines, {"OK"}, kCentred, kCentred, kRefusalAttr, kRefusalHot, kRefusalEsc, kRefusalBorder);
}

// Makes (or makes again) the row's field on screen 6 with the code the dialog's type and
// property give it.
void makeRow(const Details& d, int row) {
    const RowLayout l = rowLayout(d.type, row);
    MAKEFIELD(kDetailsScreen, row, rowCode(d, row), l.screenRow, l.column, l.width, formColor(), kActiveAttr,
              kActiveAttr, l.restrict, "", 0, l.cursorPos, l.bracketed ? 1 : 0);
}

// Window 11 with its captions and divider, and screen 6 with its 14 fields.
void openWindow(const Details& d) {
    // "B": Backspace on a choice steps it backwards.
    SCREENINIT(kDetailsScreen, SCRNROWS(), "EB", formColor());
    MAKEWIND(kDetailsWindow, windowTitle(d.type), kDetailsRow, kDetailsColumn, kDetailsWidth, kDetailsRows, formColor(),
             kDetailsKind);
    for (int row = 1; row <= kDetailRows; ++row) {
        const RowLayout l = rowLayout(d.type, row);
        if (l.captionShown) WPRINT(l.caption, l.captionRow, 2);
    }
    WLINE(kDividerRow, kDividerStyle);
    for (int row = 1; row <= kDetailRows; ++row) makeRow(d, row);
}

std::vector<std::string> rowValues(const Details& d) {
    std::vector<std::string> values(kDetailRows);
    for (int row = 1; row <= kDetailRows; ++row) values[static_cast<size_t>(row - 1)] = rowText(d, row);
    return values;
}

// The typed rows as the input engine handed them back.
void takeTypedRows(Details& d, const std::vector<std::string>& values) {
    auto at = [&](int row) { return values[static_cast<size_t>(row - 1)]; };
    d.name = at(kNameRow);
    d.sequence = at(kSequenceRow);
    d.length = at(kLengthRow);
    d.restrict = at(kRestrictRow);
    d.gotoChar = at(kGotoRow);
    d.keyChar = at(kKeyCharRow);
    d.cursor = at(kCursorRow);
}

// Steps the current row's choice and shows what changed; rows whose codes follow the
// property are made again first.
void stepRow(Details& d, int row, std::vector<std::string>& values, bool backwards) {
    for (int changed : stepChoice(d, row, backwards)) {
        if (changed == kAutoExitRow || changed == kAutoAdvanceRow || changed == kRestrictRow) makeRow(d, changed);
        std::string& v = values[static_cast<size_t>(changed - 1)];
        v = rowText(d, changed);
        SHOWFIELD(kDetailsScreen, changed, v);
    }
}

void closeWindow(int previousWindow) {
    REMOVEWIND(kDetailsWindow, 1);
    reactivateWindow(previousWindow);
    CURSOFF();
}

// Runs the dialog on opened values; the new index, or 0 when it was left without a change.
int runDialog(Details& d) {
    FormModel& model = formModel();
    RememberedSettings& remembered = rememberedSettings();
    const int previousWindow = activeWindow();
    openWindow(d);
    // A refused key says why on the information line, until the dialog ends.
    struct Reasons {
        Reasons() { setRefusalReasons(true); }
        ~Reasons() { setRefusalReasons(false); }
    } reasons;
    std::vector<std::string> values = rowValues(d);
    int current = firstRow(d.type);
    for (;;) {
        if (std::optional<std::string> help = helpLine(d, model, current)) INFOPRINT(*help);
        int field = current, ended = 0, k = 0, mouseField = 0;
        FIELDINPUT(kDetailsScreen, field, "U", ended, k, values, mouseField);
        takeTypedRows(d, values);
        current = field;
        if (stepsChoice(k, ended, current)) {
            stepRow(d, current, values, stepsBackwards(k));
            continue;
        }
        const int action = loopAction(k, ended, current);
        if (action == kActionEsc) {
            closeDetails(d, remembered);
            closeWindow(previousWindow);
            return 0;
        }
        if (action != kActionEnter) continue;
        if (std::optional<Failure> failure = validate(d, model)) {
            ERRORBOX(failure->message);
            current = failure->row;
            continue;
        }
        closeDetails(d, remembered);
        const int s = confirm(d, model);
        closeWindow(previousWindow);
        return s;
    }
}

// Draws the form again with field s selected.
void selectField(int s) {
    REBUILDCANVAS(0);
    canvas::CanvasTables& t = designer().tables;
    const int pos = t.positionOf(canvas::fieldCode(s));
    if (pos > 0) t.OBJPOS = pos;
    SELECTOBJECT(canvas::fieldCode(s));
    CURSOFF();
}

// After Esc the information line shows the canvas's hint for the selection again.
void restoreSelectionHint() {
    const int code = designer().tables.selected();
    INFOPRINT(selectionHintFor(code == 0 ? canvas::kFormCode : code));
}

}  // namespace

void FIELDDETAILS(int& type, int& n) {
    const FormModel& model = formModel();
    Details d;
    if (type == 0) {
        if (n < 1 || n > model.NUMINPT) return;
        const int fieldType = model.FIELDS[static_cast<size_t>(n)].TYPE;
        if (fieldType < kTextField || fieldType > kMouseSelectField) return;
        d = openEdit(n, model, rememberedSettings());
        type = d.type;
    } else if (type >= kTextField && type <= kMouseSelectField) {
        if (std::optional<RefusalBox> refusal = addFieldRefusal(type, model)) {
            showRefusal(*refusal);
            return;
        }
        d = openNew(type, model, rememberedSettings());
    } else {
        return;
    }
    const int s = runDialog(d);
    if (s == 0) {
        restoreSelectionHint();
        return;
    }
    n = s;
    selectField(s);
}

void FIELDDETAILS(const int& type, const int& n) {
    int t = type, index = n;
    FIELDDETAILS(t, index);
}

}  // namespace pavix
