// INFO: the information box, the field view and the printed field listing.
#include "dialogs/info.h"

#include <algorithm>
#include <string_view>

#include <pavix/forms/fieldcode.h>
#include <pavix/platform/printer.h>
#include <pavix/toolkit/toolkit.h>

#include "designer/canvas.h"
#include "designer/changes.h"
#include "designer/designer.h"
#include "designer/menu_rules.h"
#include "designer/numbers.h"

namespace pavix {
namespace {

// The boxes of this module: centred, white on black with a black-on-grey frame.
constexpr int kBoxAttr = 15, kBoxHot = 0, kBoxEsc = 1, kBoxBorder = 112;
using numbers::kViewWindow;
constexpr int kViewWidth = 76, kViewRows = 20, kViewAttr = 112, kViewBorder = 112;
constexpr char kViewPrefix[] = " Scroll up/down or right/left.  Press ESC or select OK to exit...";

// Room for the file name in the information box, so that the box stays on the screen.
constexpr size_t kInfoFileRoom = 58;

// A number as BASIC's STR$ writes it: the sign place (a blank or "-") and the digits.
std::string signed_(int v) {
    // std::to_string already writes the minus sign, so only zero and positive numbers need the
    // blank: 6 gives " 6" and -6 gives "-6".
    return v < 0 ? std::to_string(v) : " " + std::to_string(v);
}
// A number as the printer writes it after a text: the sign place, the digits, a blank.
std::string printed(int v) {
    return signed_(v) + " ";
}

// Writes item over line from 1-based position pos without lengthening it.
void put(std::string& line, int pos, std::string_view item) {
    // Positions count from 1 as in the headings, while string offsets count from 0. An item that
    // is too long is cut at the end of the line, which keeps every field line the same length.
    const size_t at = static_cast<size_t>(pos - 1);
    if (at >= line.size()) return;
    const size_t n = std::min(item.size(), line.size() - at);
    line.replace(at, n, item.substr(0, n));
}

// format is the format part that splitFieldCode takes out of the field's CODE. A text format not
// listed here shows plain "Text", and an unlisted numeric one shows "Num. " with nothing after it.
std::string typeText(int type, int format) {
    switch (type) {
        case kTextField:
            switch (format) {
                case 7: return "Text/U & L case";
                case 17: return "Text/Upper case";
                case 27: return "Text/Lower case";
                default: return "Text";
            }
        case kNumericField: {
            std::string t = "Num. ";
            if (format == 0) return t + "Whole";
            if (format >= 1 && format <= 6) return t + std::to_string(format) + " Dec.";
            if (format == 10) return t + "Whole/padded";
            // Padded formats lie 10 above the plain ones with the same number of decimals: 3 gives
            // "3 Dec." and 13 gives "3 Dec./padded".
            if (format >= 11 && format <= 16) return t + std::to_string(format - 10) + " Dec./padded";
            if (format == 30) return t + "Real";
            if (format == 40) return t + "Real/padded";
            return t;
        }
        case kDateField: return "Date";
        case kButtonField: return "Button";
        case kMouseSelectField: return "Mouse Select";
        default: return "";
    }
}

// The order of the tests decides what is shown. Buttons and mouse-select fields give "N/A"
// whatever their code holds, and a fixed choice is reported before protection is looked at.
std::string propertyText(int type, const FieldCodeParts& p) {
    if (type == kButtonField || type == kMouseSelectField) return "N/A";
    if (p.classPart == 30000) return "Fixed Choice";
    if (p.protectedPart == 100) return "Protected";
    return "Normal";
}

int fieldCount(const FormModel& form) {
    // Keeps loops over 1 to this count inside the FIELDS table even if NUMINPT is out of range; a
    // negative count becomes 0 and is treated as no fields.
    return std::clamp(form.NUMINPT, 0, kFieldRecords - 1);
}

// The canvas object selected before is selected again, which redraws its marks.
void selectAgain() {
    const int code = designer().tables.selected();
    // A code of 0 means that nothing was selected, and the form itself is then taken.
    SELECTOBJECT(code == 0 ? canvas::kFormCode : code);
}

// Returns the number of the chosen button, counted from 1 in the order given.
int box(const std::string& title, const std::vector<std::string>& lines, const std::vector<std::string>& buttons) {
    return MSGBOX(title, lines, buttons, kCentred, kCentred, kBoxAttr, kBoxHot, kBoxEsc, kBoxBorder);
}

}  // namespace

std::string infoPath(const std::string& path) {
    if (path.size() <= 50) return path;
    // Starts after the two characters that are kept anyway. The first "/" close enough to the end
    // leaves the longest tail allowed: in a path of 60 characters it must be at index 20 or later.
    // The result has at most 2 + 3 + 40 = 45 characters.
    for (size_t i = 2; i < path.size(); ++i)
        if (path[i] == '/' && path.size() - i <= 40) return path.substr(0, 2) + "..." + path.substr(i);
    // No "/" leaves a short enough tail: the last 40 characters.
    return path.substr(0, 2) + "..." + path.substr(path.size() - 40);
}

std::vector<std::string> formInfoLines(const FormModel& form) {
    std::string file = form.FORMFILE;
    // 55 characters and the three dots fill the room of 58 exactly.
    if (file.size() > kInfoFileRoom) file = file.substr(0, kInfoFileRoom - 3) + "...";
    // Stays in place for any DATEFORMAT other than 10 or 8.
    std::string date = "Not set!";
    if (form.FORMHEADER.DATEFORMAT == 10) date = "Full year. ( EX: 1994 )";
    if (form.FORMHEADER.DATEFORMAT == 8) date = "Partial year. ( EX: 94 )";
    return {
        "",
        " Form Path = " + infoPath(form.FORMPATH) + " ",
        " Form File = " + file + " ",
        " Number of fields =" + signed_(form.NUMINPT) + ". ( Max =" + signed_(MAXFIELDS) + " ) ",
        " Number of labels =" + signed_(form.NUMTEXT) + ". ( Max =" + signed_(MAXLABELS) + " ) ",
        " Date format = " + date,
        "",
    };
}

// Builds one row of fixed columns, used both by the scrolling view and by the printout. A number
// outside the table gives a blank row of the same length, so callers can still cut it at fixed
// places.
std::string FIELDLINE(const FormModel& form, int n) {
    std::string line(kFieldLineLength, ' ');
    if (n < 1 || n > fieldCount(form)) return line;
    const FIELDREC& f = form.FIELDS[static_cast<size_t>(n)];
    const FormHeader& h = form.FORMHEADER;
    const FieldCodeParts p = splitFieldCode(f.CODE);
    const bool mouseSelect = f.TYPE == kMouseSelectField;

    // The items are written from left to right, so one that runs past its column is overwritten
    // where the next one starts.
    put(line, 1, std::to_string(n));
    put(line, 5, f.NAME.full());
    put(line, 18, typeText(f.TYPE, p.format));
    put(line, 37, propertyText(f.TYPE, p));
    // Mouse-select fields are sorted out first. Of the others, a button gives "Yes" whatever its
    // class part is, and the rest do so only for class part 10000.
    put(line, 51, mouseSelect ? "N/A" : p.classPart == 10000 || f.TYPE == kButtonField ? "Yes" : "No");
    put(line, 57, p.autoAdvancePart == 1000 ? "Yes" : "No");
    put(line, 64, mouseSelect ? "N/A" : f.GOTO.blank() ? "-" : f.GOTO.full());
    // Row and column are shown relative to the form's corner: a field on row 9 of a form whose top
    // row is 6 shows " 3". They therefore stay the same when form and fields move together.
    put(line, 67, signed_(f.ROW - h.TOP_ROW));
    put(line, 71, signed_(f.COLUMN - h.LEFT_COLUMN));
    put(line, 75, signed_(f.WIDTH));
    put(line, 81, f.TYPE != kTextField ? "N/A" : f.RESTRICT.blank() ? "Not used" : f.RESTRICT.full());
    return line;
}

std::string FIELDLINE(int n) {
    return FIELDLINE(formModel(), n);
}

// With no fields the list is empty, without even the form data. Otherwise it holds the lines in
// print order, with kFormFeedLine standing where a page ends.
std::vector<std::string> printedLines(const FormModel& form) {
    const int count = fieldCount(form);
    if (count == 0) return {};
    const FormHeader& h = form.FORMHEADER;
    std::string date = "Not set!";
    if (h.DATEFORMAT == 10) date = "Full Year (1994)";
    if (h.DATEFORMAT == 8) date = "Partial Year (94)";
    std::vector<std::string> lines = {
        "Form data........",
        "",
        "    Name.................. " + form.FORMFILE,
        "    Top row position......" + printed(h.TOP_ROW),
        "    Left column position.." + printed(h.LEFT_COLUMN),
        "    Width................." + printed(h.WIDTH),
        "    Rows.................." + printed(h.ROWS),
        "    Border................" + printed(h.lineKind()),
        "    Shadow................" + printed(h.shadowKind() / 10),
        "    Date format........... " + date,
        "",
        "",
    };
    auto pageHead = [&lines] { lines.insert(lines.end(), {"Field data.......", "", kPrintHeading, ""}); };
    pageHead();
    // The first page has its own field limit because it also carries the form data; the later
    // limit applies from the first page break on.
    int onPage = 0, pageSize = kFirstPageFields;
    for (int n = 1; n <= count; ++n) {
        const std::string line = FIELDLINE(form, n);
        lines.push_back(line.substr(0, 78));
        // Offset 80 is position 81, where FIELDLINE puts the restrict string, so each field takes
        // two printed lines and a blank one.
        lines.push_back("Restrict string: " + line.substr(80));
        lines.push_back("");
        if (++onPage < pageSize) continue;
        lines.push_back(kFormFeedLine);
        onPage = 0;
        pageSize = kLaterPageFields;
        // A new heading is written only if another field follows, so a last field that just fills
        // its page does not start an empty one.
        if (n < count) pageHead();
    }
    // Closes a partly filled page. When the last field filled its page, the loop has already added
    // the form feed and onPage is 0, so no second one is sent.
    if (onPage > 0) lines.push_back(kFormFeedLine);
    return lines;
}

PrintOutcome printListing(const std::vector<std::string>& lines, Printer& p, const std::function<bool()>& askRetry) {
    // The lambda takes the status and drops it, which selects the other overload instead of
    // calling this one again.
    return printListing(lines, p, [&](const PrintStatus&) { return askRetry(); });
}

PrintOutcome printListing(const std::vector<std::string>& lines, Printer& p,
                          const std::function<bool(const PrintStatus&)>& askRetry) {
    // Each step is tried until it succeeds or the printout is given up.
    auto attempt = [&](auto&& stepFn) {
        // A retry repeats only the step that failed, so lines already accepted are not sent twice.
        // On giving up, the printout is abandoned here, before the caller gets its result.
        for (;;) {
            const PrintStatus st = stepFn();
            if (st.ok()) return true;
            if (!askRetry(st)) {
                p.abandonPrintout();
                return false;
            }
        }
    };
    for (const std::string& line : lines) {
        // The marker is compared as a whole line and is never printed as text; it becomes a form
        // feed.
        const bool formFeed = line == kFormFeedLine;
        if (!attempt([&] { return formFeed ? p.formFeed() : p.printLine(line); })) return PrintOutcome::Abandoned;
    }
    // Ending the printout can fail like any line and gets the same retry question. Giving up here
    // counts as abandoned even though every line was accepted.
    if (!attempt([&] { return p.endPrintout(); })) return PrintOutcome::Abandoned;
    return PrintOutcome::Printed;
}

void FORMINFO() {
    box(kFormInfoTitle, formInfoLines(formModel()), {"OK"});
}

void VIEWFIELDS() {
    const FormModel& m = formModel();
    const int count = fieldCount(m);
    if (count == 0) {
        INFOPRINT(" Select OK....");
        box(kNoFieldsToView, {}, {"OK"});
        return;
    }
    // Noted before the view window is made, so that the same window can be made active again once
    // the view is removed.
    const int previous = activeWindow();
    MAKEWIND(kViewWindow, "", kCentred, kCentred, kViewWidth, kViewRows, kViewAttr, kViewBorder);
    std::vector<std::string> items;
    for (int n = 1; n <= count; ++n) items.push_back(FIELDLINE(m, n));
    INFOPREFIX(kViewPrefix);
    SCROLLSET("E", "", 0, 0);
    int current = 1, row = 1, offset = 1, code = 0;
    SCROLLBOX(items, {}, kViewHeading, count, std::string("L"), current, row, offset, code, 0, 1, 1);
    // Takes the scrolling hint off again, since it would otherwise stay set after the view has
    // closed.
    INFOPREFIX("");
    REMOVEWIND(kViewWindow, 1);
    reactivateWindow(previous);
    // Comes last, after the earlier window is active again, because selecting redraws the marks on
    // the canvas.
    selectAgain();
}

void PRINTFIELDS() {
    const FormModel& m = formModel();
    if (fieldCount(m) == 0) {
        INFOPRINT(" Select OK....");
        box(kNoFieldsToPrint, {}, {"OK"});
    } else {
        INFOPRINT(" Printing.....");
        // A link to the file that is not followed is named in the box, with what it leads to.
        if (printListing(printedLines(m), printer(), [](const PrintStatus& st) {
                const std::vector<std::string> why =
                    st.refusal.empty() ? std::vector<std::string>{} : menu::messageLines(st.refusal);
                // Only the first button, Retry, tries the failed step again; any other result
                // abandons the printout, and then no "Printed" message is posted.
                return box(kPrinterErrorTitle, why, {"Retry", "Abort"}) == 1;
            }) == PrintOutcome::Printed)
            postMessage(" Printed " + printer().destinationName() + " ");
    }
    // Reached after the empty-list box, a finished printout and an abandoned one alike.
    selectAgain();
}

}  // namespace pavix
