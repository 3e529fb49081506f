// TXTMAKER: labels on the canvas.
#include "dialogs/txtmaker.h"

#include <string>

#include <pavix/forms/form.h>
#include <pavix/platform/kb.h>
#include <pavix/platform/mouse.h>
#include <pavix/platform/screen.h>
#include <pavix/toolkit/toolkit.h>

#include "designer/canvas.h"
#include "designer/designer.h"
#include "designer/numbers.h"
#include "designer/txtmaker_rules.h"
#include "designer/typed_text.h"

namespace pavix {
namespace {

using numbers::kTextEntryWindow;

// Labels count from 1 to NUMTEXT, and n is not checked here: the callers test the range first. The
// reference is into the live form model, so assigning through it edits the form.
LABELREC& label(int n) {
    return formModel().LABELS[static_cast<size_t>(n)];
}

// Every character a label text may hold: all but the control characters and the double
// quote, which the form file cannot carry.
const std::string& labelCharacters() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::string chars = [] {
        std::string s;
        // The counter is an int because a char could not hold every code up to 255 and the loop
        // would not end properly.
        for (int c = 32; c < 256; ++c)
            if (c != 127 && !refusedCharacter(TypedText::LabelText, static_cast<char>(c)))
                s.push_back(static_cast<char>(c));
        return s;
    }();
    return chars;
}

// Draws every label again (their text and key characters over whatever the editing left).
void repaintLabels() {
    const FormModel& m = formModel();
    for (int i = 1; i <= m.NUMTEXT; ++i) {
        const LABELREC& l = m.LABELS[static_cast<size_t>(i)];
        const std::string text = l.TEXT.trimmed();
        // The column test also guards the cut below: past column 81 the count would turn negative
        // and convert to a huge size.
        if (text.empty() || l.COLUMN < 1 || l.COLUMN > kScreenColumns) continue;
        // Cuts the text at column 80: a label at column 75 keeps at most 81 - 75 = 6 characters.
        APRINT(1, text.substr(0, static_cast<size_t>(81 - l.COLUMN)), l.ROW, l.COLUMN, designer().colours.FORMCOLOR);
        if (auto k = txtmaker::keyCharColumn(l); k && *k <= kScreenColumns) {
            // k is a screen column, so subtracting COLUMN gives the index in the text: column 12
            // of a label starting at 10 is index 2.
            std::string one(1, text[static_cast<size_t>(*k - l.COLUMN)]);
            APRINT(1, one, l.ROW, *k, designer().colours.KEYCOLOR);
        }
    }
}

// Selecting the label also makes its place in the selection order OBJPOS.
void selectLabel(int n) {
    SELECTOBJECT(-canvas::labelCode(n));
}

}  // namespace

void ADDLABEL() {
    FormModel& m = formModel();
    if (!txtmaker::canAddLabel(m)) {
        MSGBOX(txtmaker::tooManyLabelsTitle(), {}, {"OK"}, kCentred, kCentred, 15, 0, 1, 112);
        return;
    }
    const int n = txtmaker::addLabel(m);
    // The canvas is rebuilt from the model first, so that the new label is on it when it is
    // selected.
    REBUILDCANVAS(0);
    selectLabel(n);
}

void EDITLABEL(int n) {
    FormModel& m = formModel();
    if (n < 1 || n > m.NUMTEXT) return;
    const Designer& d = designer();
    repaintLabels();
    // Kept from before the edit, because the key character prompt's starting value is worked out
    // from both the old text and the new.
    const std::string oldText = label(n).TEXT.trimmed();
    const txtmaker::TextEntry e = txtmaker::textEntry(m.FORMHEADER, label(n));
    // With no room for even one character the text step is skipped, but the key character is still
    // asked for.
    if (e.width >= 1) {
        // Two columns more than the field, for the brackets: a width of 10 takes 12.
        PLACEWIND(kTextEntryWindow, e.row, e.openColumn, e.width + 2, 1);
        APRINT(1, "[", e.row, e.openColumn, d.colours.FORMCOLOR);
        APRINT(1, "]", e.row, e.closeColumn, d.colours.FORMCOLOR);
        MOUSEHIDE();
        INFOPRINT(txtmaker::kTextEntryHint);
        std::string text = oldText;
        int code = 0;
        INPTDIALOGSET("", labelCharacters());
        INPTDIALOG("", "A", e.row, e.column, e.width, 15, 15, text, code, 0, 0);
        MOUSESHOW();
        INPTCLOSE(1);
        REMOVEWIND(kTextEntryWindow, 1);
        // Without an accepted text the label keeps the one it had.
        if (auto accepted = txtmaker::acceptedText(code, text)) label(n).TEXT = *accepted;
    }
    REBUILDCANVAS(0);
    selectLabel(n);

    // The key character: a position within the text, asked until it is one.
    const int len = txtmaker::textLength(label(n));
    INFOPRINT(txtmaker::keyCharHint(len));
    std::string value = txtmaker::keyCharStart(oldText, label(n));
    // Only an accepted position leaves the loop; the ending key's code is not looked at. As value
    // is declared outside, a refused entry is offered again.
    for (;;) {
        int code = 0;
        INPTDIALOG(txtmaker::kKeyCharTitle, "0", txtmaker::keyCharPromptRow(label(n).ROW), kCentred,
                   txtmaker::keyCharPromptWidth(len), 112, 15, value, code, 1, 112);
        if (auto k = txtmaker::acceptedKeyCharPosition(value, len)) {
            label(n).KEY_CHAR_POSITION = *k;
            break;
        }
        WARNTONE();
    }
    INPTCLOSE(1);
    REDRAWROW(label(n).ROW, canvas::labelCode(n));
}

void MOVELABEL(int key, int n) {
    FormModel& m = formModel();
    if (n < 1 || n > m.NUMTEXT) return;
    // When the step is not allowed there is no position and nothing moves, but the waiting keys
    // are still discarded.
    if (auto to = txtmaker::stepLabel(m.FORMHEADER, label(n), key))
        MOVEOBJECT(canvas::labelCode(n), to->row, to->column);
    KBFLUSH();
}

void DRAGLABEL(int n, int col) {
    FormModel& m = formModel();
    if (n < 1 || n > m.NUMTEXT) return;
    // A copy, so the callback keeps measuring from where the label stood when the drag began.
    const LABELREC l = label(n);
    const int len = txtmaker::textLength(l);
    const int grab = txtmaker::grabOffset(col, l.COLUMN);
    const txtmaker::PointerRange r = txtmaker::dragRange(m.FORMHEADER, txtmaker::positionOf(l), len, grab);
    DRAGOBJECT(canvas::labelCode(n), len, canvas::Rect{r.top, r.left, r.bottom, r.right}, 15, [&](canvas::Cell p) {
        const txtmaker::Position at =
            txtmaker::dragPosition(m.FORMHEADER, txtmaker::positionOf(l), len, grab, {p.row, p.column});
        return canvas::Cell{at.row, at.column};
    });
}

}  // namespace pavix
