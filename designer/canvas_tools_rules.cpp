// The rules of the canvas's helping keys.
#include "designer/canvas_tools_rules.h"

#include <algorithm>

#include <pavix/platform/text.h>
#include <pavix/toolkit/common.h>

#include <pavix/run/runner.h>

namespace pavix::tools {

const std::string kHelpTitle = "@ Canvas keys and mouse ";
const std::string kHelpHint = " ESC / F1 = CLOSE THE HELP";
const std::string kTabOrderHint = " TAB ORDER:  + = LATER  /  - = EARLIER  /  ANY OTHER KEY = BACK";
const std::string kTestRunHint = " TEST RUN:  ESC OR A BUTTON ENDS IT";
const std::string kNoPlaceBelow = "No free place below it or to its right on the form";
const std::string kNothingToEdit = "The form has no field that can be edited";
const std::string kValuesTitle = "@ The values, as pavix-run prints them ";
const std::string kValuesHint = " ESC / ENTER = BACK TO THE CANVAS";

// Builds one line per printed field, then the button, a blank line and the exit status. The values
// are matched to the fields by number, so the list needs an entry for fields that are not printed
// too.
std::vector<std::string> testRunLines(const FormModel& form, const std::vector<std::string>& values,
                                      const std::string& button, int status) {
    constexpr size_t kWidest = 74;  // inside the window's frame on 80 columns
    // Widths in cells (the test run's values are UTF-8 of any language).
    const auto fit = [&](std::string line) {
        // The text is cut to 71 cells so that the three dots bring it to 74 at most.
        return textWidth(line) > static_cast<int>(kWidest) ? fitText(line, kWidest - 3) + "..." : line;
    };
    std::vector<std::string> lines;
    for (int x = 1; x <= form.NUMINPT; ++x) {
        const FIELDREC& f = form.FIELDS[static_cast<size_t>(x)];
        if (!run::printedField(f)) continue;
        // FIELDS counts from 1 and values from 0: field 3 takes values[2]. A field beyond the end
        // of the list is shown with an empty value.
        const std::string v = x - 1 < static_cast<int>(values.size()) ? values[static_cast<size_t>(x - 1)] : "";
        lines.push_back(fit(" " + f.NAME.trimmed() + "=" + run::shellQuote(trimBlanks(v))));
    }
    lines.push_back(fit(" PAVIX_BUTTON=" + run::shellQuote(button)));
    lines.push_back("");
    // Any status other than 0 is shown as 1.
    lines.push_back(status == 0 ? " Exit status 0" : " Exit status 1 (cancelled)");
    return lines;
}

const std::vector<std::string>& helpLines() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::string> lines = {
        " Tab, Shift+Tab     select the next or previous object (or click it)",
        " Arrows             move the form, label or field one cell",
        " Shift+Arrows       the form one row or column shorter, taller, ...",
        " Drag the top border           move the form",
        " Drag bottom or right border   resize it",
        " Drag left border              move its left edge",
        " Drag a label or field         move it",
        " Enter              edit a label in place; Field Details of a field",
        " Delete             delete the label or field",
        " Ctrl+D             duplicate the label or field below it (or right of it)",
        " Ctrl+U, Alt+Bksp   undo the last change",
        " Ctrl+Y             redo what was undone",
        " F2                 the fields' Tab order; + and - move a field in it",
        " F9                 test-run the form, then its values (Esc or a button)",
        " F1                 this help",
        " Alt+letter, F10    the menu bar",
    };
    return lines;
}

std::string sequenceLabel(int sequence, int width, int column) {
    // The label may cover neither more cells than the field has nor any past column 80. At column
    // 80 one cell is left, so sequence 12 appears as 1; beyond column 80 the label is empty.
    const int room = std::max(0, std::min(width, 81 - column));
    std::string s = std::to_string(sequence);
    if (static_cast<int>(s.size()) > room) s.resize(static_cast<size_t>(room));
    return s;
}

// The name's own number is dropped and counting starts at 2, so NAME7 may become NAME2 if that is
// free.
std::string nextFreeName(const FormModel& model, const std::string& name) {
    std::string stem = name;
    while (!stem.empty() && stem.back() >= '0' && stem.back() <= '9') stem.pop_back();
    // A name made up of digits alone is kept whole as the stem: 123 gives 1232.
    if (stem.empty()) stem = name;
    const size_t room = FixedText<12>::size();
    for (int k = 2;; ++k) {
        const std::string digits = std::to_string(k);
        // The stem gives way to the digits so that the name fits its 12 characters: CUSTOMERNAME
        // becomes CUSTOMERNAM2, and with 10 CUSTOMERNA10.
        const std::string candidate = stem.substr(0, room - std::min(room, digits.size())) + digits;
        if (model.findFieldName(candidate) == 0) return candidate;
    }
}

std::optional<int> freeColumnRight(const canvas::CanvasTables& t, const FormHeader& h, int row, int column,
                                   int length) {
    // With the left border in column 5 and a width of 20, the right border is in column 24 and the
    // inside runs from 6 to 23.
    const int firstInside = h.LEFT_COLUMN + 1, lastInside = h.LEFT_COLUMN + h.WIDTH - 2;
    if (length < 1 || row <= h.TOP_ROW || row > h.TOP_ROW + h.ROWS - 2 || row >= canvas::kMapRows) return std::nullopt;
    // One blank cell between the copy and whatever stands to its left.
    for (int c = std::max(column + length + 1, firstInside + 1); c + length - 1 <= lastInside; ++c) {
        bool free = true;
        // The test begins one cell before the copy to include the blank one. An object in columns
        // 10 to 14 leaves 15 blank, so the first column tried is 16. No blank is asked for on the
        // right, where the copy may touch the next object.
        for (int k = c - 1; k < c + length && free; ++k) free = t.objectAt(row, k) == canvas::kNoCode;
        if (free) return c;
    }
    return std::nullopt;
}

// A place below keeps the column and is preferred, however far down it lies; only when there is
// none is the same row searched to the right. Both searches read OBJMAP, so the tables must match
// the form's present state.
std::optional<Place> duplicatePlace(const canvas::CanvasTables& t, const FormHeader& h, int row, int column,
                                    int length) {
    if (const std::optional<int> below = freeRowBelow(t, h, row, column, length)) return Place{*below, column};
    if (const std::optional<int> right = freeColumnRight(t, h, row, column, length)) return Place{row, *right};
    return std::nullopt;
}

std::optional<int> freeRowBelow(const canvas::CanvasTables& t, const FormHeader& h, int row, int column, int length) {
    const int firstInside = h.LEFT_COLUMN + 1, lastInside = h.LEFT_COLUMN + h.WIDTH - 2;
    // The copy keeps its column, so an object that reaches onto or over a side border has no place
    // on any row below.
    if (length < 1 || column < firstInside || column + length - 1 > lastInside) return std::nullopt;
    // A form with top row 3 and 10 rows has its bottom border on row 12, so row 11 is the last one
    // tried. The limit to the map matters because rows beyond it would read as free.
    const int lastRow = std::min(h.TOP_ROW + h.ROWS - 2, canvas::kMapRows - 1);
    for (int r = std::max(row + 1, h.TOP_ROW + 1); r <= lastRow; ++r) {
        bool free = true;
        for (int c = column; c < column + length && free; ++c) free = t.objectAt(r, c) == canvas::kNoCode;
        if (free) return r;
    }
    return std::nullopt;
}

}  // namespace pavix::tools
