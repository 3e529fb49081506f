// Labels: placement, moves, drags, adding, editing in place and deleting.
#include "designer/txtmaker_rules.h"

#include <algorithm>

#include <pavix/platform/kb.h>

#include "designer/typed_text.h"

namespace pavix::txtmaker {
namespace {

constexpr int kEnterAction = 13;

// Rows and first columns an object of len cells may stand at.
struct Area {
    // Bounds are inclusive. When an object is too long for the form, right comes out smaller than
    // left, and no column is legal.
    int top, bottom, left, right;
};

Area legalArea(const FormHeader& f, int length) {
    // A form at row 6, column 11, 60 wide and 15 rows high, gives a 5-cell object rows 6 to 19 and
    // columns 12 to 65. At column 65 its last cell is 69, just inside the right border at 70.
    return {f.TOP_ROW, f.TOP_ROW + f.ROWS - 2, f.LEFT_COLUMN + 1, f.LEFT_COLUMN + f.WIDTH - 1 - length};
}

}  // namespace

bool legalPlacement(const FormHeader& form, Position at, int length) {
    const Area a = legalArea(form, length);
    return at.row >= a.top && at.row <= a.bottom && at.column >= a.left && at.column <= a.right;
}

// Tests only the edge that the key moves towards. An object already outside the legal area, say
// below the bottom row, can therefore still be stepped back one cell at a time.
std::optional<Position> stepObject(const FormHeader& form, Position at, int length, int key) {
    const FormHeader& f = form;
    switch (key) {
        case kDown:
            if (at.row < f.TOP_ROW + f.ROWS - 2) return Position{at.row + 1, at.column};
            break;
        case kUp:
            if (at.row > f.TOP_ROW) return Position{at.row - 1, at.column};
            break;
        case kLeft:
            if (at.column > f.LEFT_COLUMN + 1) return Position{at.row, at.column - 1};
            break;
        case kRight:
            // column + length is the first cell after the object, and it must not yet be the
            // border. With the border at column 70, a 5-cell object moves from 64 to 65 and stops
            // there.
            if (at.column + length < f.LEFT_COLUMN + f.WIDTH - 1) return Position{at.row, at.column + 1};
            break;
        default: break;
    }
    return std::nullopt;
}

int grabOffset(int mouseColumn, int objectColumn) {
    return mouseColumn - objectColumn;
}

PointerRange dragRange(const FormHeader& form, Position at, int length, int grab) {
    const Area a = legalArea(form, length);
    // A single column keeps left <= right, which the clamp in dragPosition relies on, and taking
    // the grab off again gives back the present column.
    if (a.left > a.right) return {a.top, a.bottom, at.column + grab, at.column + grab};
    return {a.top, a.bottom, a.left + grab, a.right + grab};
}

Position dragPosition(const FormHeader& form, Position at, int length, int grab, Position pointer) {
    const PointerRange r = dragRange(form, at, length, grab);
    // std::clamp is undefined when its upper bound is below its lower one. A form of one row would
    // give bottom = top - 1, so the bound is raised to top.
    const int row = std::clamp(pointer.row, r.top, std::max(r.top, r.bottom));
    const int column = std::clamp(pointer.column, r.left, r.right);
    // With legal columns 12 to 65 and a grab of 2, the pointer is held to 14 to 67; a pointer at
    // 75 becomes 67 and the object lands at 65.
    return {row, column - grab};
}

std::string dragPlaceholder(int length) {
    // A negative length would turn into a huge size_t, so it is raised to 0 and gives an empty
    // string.
    return std::string(static_cast<std::size_t>(std::max(length, 0)), '-');
}

int textLength(const LABELREC& label) {
    return static_cast<int>(label.TEXT.trimmed().size());
}

Position positionOf(const LABELREC& label) {
    return {label.ROW, label.COLUMN};
}

std::optional<Position> stepLabel(const FormHeader& form, const LABELREC& label, int key) {
    return stepObject(form, positionOf(label), textLength(label), key);
}

bool canAddLabel(const FormModel& model) {
    return model.NUMTEXT < MAXLABELS;
}

std::string tooManyLabelsTitle(int maxLabels) {
    return "@  Attempt to exceed maximum of" + withLeadingBlank(maxLabels) + " labels.  ";
}

LABELREC newLabel(const FormHeader& form) {
    LABELREC label;
    label.TEXT = kNewLabelText;
    label.ROW = form.TOP_ROW;
    label.COLUMN = form.LEFT_COLUMN + 1;
    return label;
}

int addLabel(FormModel& model) {
    // The limit is tested first, so appendLabel is not called on a full table. Labels are numbered
    // from 1, which leaves 0 free to mean refused.
    if (!canAddLabel(model) || !model.appendLabel(newLabel(model.FORMHEADER))) return 0;
    return model.NUMTEXT;
}

TextEntry textEntry(const FormHeader& form, const LABELREC& label) {
    // For a label at column 12 in a 60-wide form at column 11 this is 58 cells, 12 to 69, which
    // puts the closing bracket on the border at 70.
    const int maxlen = form.LEFT_COLUMN + form.WIDTH - label.COLUMN - 1;
    return {label.ROW, label.COLUMN, maxlen, label.COLUMN - 1, label.COLUMN + maxlen};
}

std::optional<std::string> acceptedText(int action, std::string_view typed) {
    if (action != kEnterAction) return std::nullopt;
    const std::string text = FixedText<78>(typed).trimmed();
    if (text.empty()) return std::nullopt;
    return text;
}

std::string keyCharHint(int textLength) {
    return " Enter character position for KEY COLOR character.  ( 0 to" + withLeadingBlank(textLength) + " )";
}

std::string keyCharStart(std::string_view oldText, const LABELREC& label) {
    // oldText must come without trailing blanks, as textLength counts it, or an unchanged text
    // would look changed and lose its offered position.
    if (label.TEXT.trimmed() != oldText) return "0";
    return withLeadingBlank(label.KEY_CHAR_POSITION);
}

int keyCharPromptRow(int labelRow) {
    return labelRow > 12 ? 4 : 15;
}

int keyCharPromptWidth(int textLength) {
    return textLength < 10 ? 1 : 2;
}

std::optional<int> acceptedKeyCharPosition(std::string_view entered, int textLength) {
    // An entry without digits reads as 0 and is accepted, so an emptied prompt means no key
    // character.
    const int k = enteredNumber(entered);
    if (k < 0 || k > textLength) return std::nullopt;
    return k;
}

std::optional<int> keyCharColumn(const LABELREC& label) {
    const int k = label.KEY_CHAR_POSITION;
    if (k < 1 || k > textLength(label)) return std::nullopt;
    // Positions count from 1: position 3 of a label at column 20 is column 22.
    return label.COLUMN + k - 1;
}

int objectBeforeLabel(int n) {
    return n > 1 ? labelObject(n - 1) : kFormObject;
}

}  // namespace pavix::txtmaker
