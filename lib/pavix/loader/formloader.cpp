// The form loader: FORMFILE.SETUP and FORMFILE.DISPLAY of a .FRM file as C++ calls, each
// checked before it is made so that a bad form gives a message instead of a toolkit stop.
#include "../forms/formloader.h"

#include <iterator>
#include <sstream>

#include "../forms/filtools_reader.h"
#include "../platform/cp437.h"
#include "../platform/files.h"
#include "../platform/screen.h"
#include "../toolkit/inptwind.h"
#include "../toolkit/tallow.h"

namespace pavix {

// The four FormCalls methods forward their arguments unchanged, so a derived class can record or
// replace the toolkit calls. hp is a non-const reference and needs a variable from the caller;
// formSetup hands in a copy.
void FormCalls::makeField(int s, int x, int cd, int r, int c, int w, int bcol, int actcol, int mactcol,
                          const std::string& restrict, const std::string& hot, int& hp, int cp, int brk) {
    MAKEFIELD(s, x, cd, r, c, w, bcol, actcol, mactcol, restrict, hot, hp, cp, brk);
}
void FormCalls::makeWind(int w, const std::string& title, int tr, int lc, int wide, int rows, int fcol, int border) {
    MAKEWIND(w, title, tr, lc, wide, rows, fcol, border);
}
void FormCalls::printWhot(const std::string& text, int row, int col, int hotPos, int hcol) {
    PRINTWHOT(text, row, col, hotPos, hcol);
}
void FormCalls::aprint(int numRows, const std::string& text, int row, int col, int attr) {
    APRINT(numRows, text, row, col, attr);
}

// The object is a function-local static: it is built on the first call, shared by later callers
// and must not be deleted by them. formSetup and formDisplay use it when no other FormCalls is
// given.
FormCalls& toolkitCalls() {
    static FormCalls calls;
    return calls;
}

namespace {

// The switch has no default branch; a value outside the listed enumerators falls through to the
// final return, so the result is never null.
const char* faultText(ReadFault f) {
    switch (f) {
        case ReadFault::None: return "no fault";
        case ReadFault::CannotOpen: return "the file cannot be read";
        case ReadFault::MissingItem: return "the file ends before an item that is needed";
        case ReadFault::NotANumber: return "an item that must be a number is not one";
        case ReadFault::OutOfRange: return "a number does not fit in 16 bits";
        case ReadFault::BadCheck: return "a check value is not 9999";
        case ReadFault::NotDataStatement: return "the item after a field's name is not its DATA line";
        case ReadFault::BadCount: return "a count is negative or too large";
        case ReadFault::UnterminatedQuote: return "a quoted item has no closing quote";
    }
    return "unknown fault";
}

// Only "/" separates folders: "forms/SAMPLE.FRM" gives "SAMPLE.FRM", a path without a slash comes
// back whole, and one ending in a slash gives an empty name.
std::string baseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Whether DISPLAY prints the label with PRINTWHOT (else with APRINT).
bool printedHot(const LABELREC& l, int hcol) {
    // labelError and formDisplay both ask this function, so the check and the printing agree on
    // the routine a label goes to.
    return l.KEY_CHAR_POSITION > 0 && hcol > 0;
}

// x is the field number counted from 1 and indexes FIELDS unchecked, so it must lie within the
// table.
std::string fieldTitle(const FormModel& form, int x) {
    return "field " + std::to_string(x) + " (" + form.FIELDS[static_cast<std::size_t>(x)].NAME.trimmed() + ")";
}

}  // namespace

LoadedForm loadFormText(std::string_view text, const std::string& name) {
    LoadedForm out;
    FormParse p = parseFormText(text);
    if (!p.ok()) {
        // Two lines, each with the name: the name and the detail shown escaped (a newline in a
        // folder's name cannot make a third).
        const std::string shown = visibleText(name);
        out.error = shown + ":" + kReadErrorTitle + "\n" + shown + ":" + std::to_string(p.line) + ": " +
                    faultText(p.fault) + (p.detail.empty() ? "" : " (" + visibleText(p.detail) + ")");
        return out;
    }
    out.form = std::move(p.form);
    // FORMFILE takes the name as given, not the escaped text used in messages. The folder is set
    // by loadFormFile, which knows the path.
    out.form.FORMFILE = baseName(name);
    return out;
}

LoadedForm loadFormFile(const std::string& path) {
    LoadedForm out;
    std::string text;
    const FileStatus st = files().readFile(path, text, kLargestFormFile);
    if (!st.ok()) {
        const std::string shown = visibleText(path);
        // The two specific refusals are tested first; what remains is reported as a file that
        // cannot be opened.
        if (st.notRegular) out.error = shown + ": not a regular file, not a form file";
        else if (st.tooLarge) out.error = shown + ": larger than 1 MiB, not a form file";
        else out.error = shown + ": cannot be opened";
        return out;
    }
    // This assignment replaces the whole result, so the path members can be set only after it.
    out = loadFormText(text, path);
    if (out.ok()) {
        out.form.FORMSPEC = path;
        const auto slash = path.find_last_of('/');
        // The slash stays with the folder, so FORMPATH + FORMFILE gives FORMSPEC again:
        // "forms/A.FRM" splits into "forms/" and "A.FRM". Without a slash the folder is empty.
        out.form.FORMPATH = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    }
    return out;
}

std::vector<FieldCall> setupCalls(const FormModel& form, int s, const SetupColours& colours) {
    std::vector<FieldCall> calls;
    // ACTCOL% and MACTCOL% are local variables of the generated procedure: 0 when it starts,
    // and a mouse-select field keeps the ACTCOL% of the field before it.
    int actcol = 0, mactcol = 0;
    // Field order matters, because actcol carries over from one pass to the next. With the default
    // colours, a mouse-select field after a button gets actcol 15 and mactcol 48; as field 1 it
    // gets actcol 0, which makeFieldError answers with 23.
    for (int x = 1; x <= form.NUMINPT; ++x) {
        const FIELDREC& f = form.FIELDS[static_cast<std::size_t>(x)];
        switch (f.TYPE) {
            case kMouseSelectField: mactcol = colours.MAC; break;
            case kButtonField:
                mactcol = colours.BAC;
                actcol = colours.BMAC;
                break;
            // Text, numeric and date fields land here, and so does a TYPE outside the known
            // values.
            default:
                mactcol = colours.TAC;
                actcol = colours.TMAC;
                break;
        }
        FieldCall c;
        c.s = s;
        c.x = x;
        c.cd = f.CODE;
        c.r = f.ROW;
        c.c = f.COLUMN;
        c.w = f.WIDTH;
        c.bcol = colours.BCOL;
        c.actcol = actcol;
        c.mactcol = mactcol;
        // Trimming turns a blank RESTRICT into an empty string, which makeFieldError takes as no
        // restriction and does not charge to the pool.
        c.restrict = f.RESTRICT.trimmed();
        c.hot = f.GOTO.trimmed();
        c.hp = f.HOTCHARPOS;
        c.cp = f.CURPOS;
        c.brk = f.BRACKET;
        calls.push_back(std::move(c));
    }
    return calls;
}

// The checks of MAKEFIELD, in its order (the screen and field number are the caller's).
int makeFieldError(const FieldCall& call, int screenRows, int& poolUsed) {
    // The code is taken apart from its largest part down. 30107 loses 30000 (fixed), then 100
    // (prot), and leaves 7, a text format; 11017 loses 10000 and 1000 and leaves 17.
    int rest = call.cd;
    bool fixed = false;
    if (rest >= 30000) {
        fixed = true;
        rest -= 30000;
    } else if (rest >= 20000) {
        rest -= 20000;
    } else if (rest >= 10000) {
        rest -= 10000;
    }
    // 1140 is the largest valid remainder: 1000 + 100 + format 40. Negative codes skip the
    // branches above and are caught here.
    if (rest > 1140 || rest < 0) return 24;
    if (rest >= 1000) rest -= 1000;
    bool prot = false;
    // One hundred is taken off at most once, so a remainder of 250 becomes 150, matches no format
    // and gives 24.
    if (rest >= 100) {
        prot = true;
        rest -= 100;
    }
    const bool text = rest == 7 || rest == 17 || rest == 27;
    const bool formatted = (rest >= 0 && rest <= 6) || (rest >= 10 && rest <= 16);
    const bool real = rest == 30 || rest == 40;
    if (!text && !formatted && !real && rest != 8) return 24;
    const int w = call.w;
    bool widthOk;
    // The smallest width grows with the last digit of the format: formats 2 and 12 need 3 to 15
    // cells.
    if (formatted) widthOk = w >= rest % 10 + 1 && w <= 15;
    else if (real) widthOk = w >= 1 && w <= 15;
    else if (rest == 8) widthOk = w == 8 || w == 10;
    else widthOk = w >= 1 && w <= 79;
    if (!widthOk) return 25;
    // The width has been checked by now, so 80 - w is at least 1. A field 10 wide may start at
    // column 70 at the latest and then ends at column 79.
    if (call.r < 1 || call.r > screenRows || call.c < 1 || call.c > 80 - w) return 26;
    if (call.bcol == 0 || call.actcol == 0 || call.mactcol == 0) return 23;
    if (text && !prot && !fixed && !call.restrict.empty()) {
        if (call.restrict.size() >= 256) return 27;
        // Each stored string costs its length plus one byte. Restrict texts of 42 characters take
        // 43 each, so 23 of them use 989 bytes and the 24th reaches 1032 and gives 28. The caller
        // must start from 0 and pass the same variable for each field in order.
        poolUsed += static_cast<int>(call.restrict.size()) + 1;
        if (poolUsed >= 1024) return 28;
    }
    return 0;
}

int makeWindError(const FormHeader& h, int screenRows) {
    if (!validBorder(h.BORDER)) return 5;
    if (h.BORDER >= 100 && h.ROWS < 5) return 5;
    const int tr = h.TOP_ROW, lc = h.LEFT_COLUMN, wide = h.WIDTH, rows = h.ROWS;
    if (tr < 1 || lc < 1 || wide < 3 || rows < 3) return 4;
    // Centring 15 rows on a 25-row screen gives (25 - 15) / 2 + 1 = 6; a window within one row of
    // the screen height, or taller, starts at row 1.
    int top = tr == kCentred ? (rows > screenRows - 2 ? 1 : (screenRows - rows) / 2 + 1) : tr;
    int left = lc == kCentred ? (wide >= 79 ? 1 : (80 - wide) / 2 + 1) : lc;
    if (top + rows - 1 > screenRows || left + wide - 1 > 80) return 4;
    // The tens digit is the shadow kind, with the title's hundred removed first: 11 and 111 both
    // give 1, lower right.
    const int shadow = (h.BORDER % 100) / 10;
    if (shadow != 0) {
        // otop and oleft become the top left corner of the box around window and shadow together,
        // which is one row taller and two columns wider than the window. A 60 x 15 window at row
        // 6, column 11 with border 11 thus reaches row 21 and column 72.
        int otop = top, oleft = left;
        if (shadow == 2) oleft -= 2;
        if (shadow == 3) {
            otop -= 1;
            oleft -= 2;
        }
        if (shadow == 4) otop -= 1;
        if (otop < 1 || oleft < 1 || otop + rows > screenRows || oleft + wide + 1 > 80) return 4;
    }
    return 0;
}

int labelError(const FormModel& form, int n, int hcol) {
    const LABELREC& l = form.LABELS[static_cast<std::size_t>(n)];
    if (!printedHot(l, hcol)) return 0;
    const std::string text = l.TEXT.trimmed();
    const int len = static_cast<int>(text.size());
    if (l.KEY_CHAR_POSITION > len) return 0;  // PRINTWHOT prints nothing
    const FormHeader& h = form.FORMHEADER;
    // The window's working area as MAKEWIND leaves it: a titled window starts below its
    // title line.
    const int rows = h.BORDER >= 100 ? h.ROWS - 2 : h.ROWS;
    // Row and column become relative to the window, so row 0 is the top border's row and column 1
    // the first cell inside the left border.
    const int row = l.ROW - h.TOP_ROW;
    int col = l.COLUMN - h.LEFT_COLUMN;
    // A relative column equal to kCentred means centring. In a window 60 wide, a text of 10 starts
    // at 1 + (58 - 10) / 2 = 25.
    if (col == kCentred) col = len >= h.WIDTH - 3 ? 1 : 1 + (h.WIDTH - 2 - len) / 2;
    if (row < 0 || row > rows - 1 || col < 1 || col + len - 1 > h.WIDTH - 2) return 11;
    return 0;
}

std::vector<FormProblem> formProblems(const FormModel& form, const SetupColours& setup, const DisplayColours& display,
                                      int screenRows) {
    std::vector<FormProblem> out;
    auto add = [&](const std::string& who, const std::string& routine, int e) {
        out.push_back({who + ": " + routine + " would stop with " + errorMessage(e), e});
    };
    // Labels are measured against the window's frame, so they are checked only when the window
    // itself passes.
    if (int e = makeWindError(form.FORMHEADER, screenRows)) add("the window", "MAKEWIND", e);
    else
        for (int n = 1; n <= form.NUMTEXT; ++n)
            if (int le = labelError(form, n, display.HCOL))
                add("label " + std::to_string(n) + " (" + form.LABELS[static_cast<std::size_t>(n)].TEXT.trimmed() + ")",
                    "PRINTWHOT", le);
    int pool = 0;
    // Screen number 1 only fills the calls' s member, which makeFieldError does not read; no
    // screen has to be started for this check.
    for (const FieldCall& c : setupCalls(form, 1, setup))
        if (int e = makeFieldError(c, screenRows, pool)) add(fieldTitle(form, c.x), "MAKEFIELD", e);
    return out;
}

std::vector<FormProblem> formSetup(const FormModel& form, int s, const SetupColours& colours, FormCalls& calls) {
    std::vector<FormProblem> problems;
    const int screenRows = screenLength(s);
    // Without a screen there is no row count to check the fields against, so this returns at once.
    if (screenRows == 0) {
        problems.push_back({"screen " + std::to_string(s) + ": not started with SCREENINIT", 21});
        return problems;
    }
    const std::vector<FieldCall> list = setupCalls(form, s, colours);
    if (form.NUMINPT > 150) problems.push_back({"the form: more than 150 fields", 22});
    int pool = 0;
    for (const FieldCall& c : list)
        if (int e = makeFieldError(c, screenRows, pool))
            problems.push_back({fieldTitle(form, c.x) + ": MAKEFIELD would stop with " + errorMessage(e), e});
    // The problems of all fields are collected before this point, so the caller sees them together
    // and no field is made when one fails.
    if (!problems.empty()) return problems;
    for (const FieldCall& c : list) {
        // The list is const and makeField wants a modifiable hp, so each call gets its own copy.
        int hp = c.hp;
        calls.makeField(c.s, c.x, c.cd, c.r, c.c, c.w, c.bcol, c.actcol, c.mactcol, c.restrict, c.hot, hp, c.cp, c.brk);
    }
    return problems;
}

std::vector<FormProblem> formDisplay(const FormModel& form, int w, const DisplayColours& colours, FormCalls& calls) {
    std::vector<FormProblem> problems;
    const FormHeader& h = form.FORMHEADER;
    // The number must be in range before WINDFREE is asked about it, hence the early return.
    if (w < kBaseWindow || w > kLastProgramWindow) {
        problems.push_back({"window " + std::to_string(w) + ": " + errorMessage(3), 3});
        return problems;
    }
    // The base window is exempt from the test for a free slot. The checks go on after this
    // problem, so window and label faults are reported with it.
    if (w != kBaseWindow && !WINDFREE(w))
        problems.push_back({"window " + std::to_string(w) + ": " + errorMessage(8), 8});
    if (int e = makeWindError(h, SCRNROWS()))
        problems.push_back({"the window: MAKEWIND would stop with " + errorMessage(e), e});
    else
        for (int n = 1; n <= form.NUMTEXT; ++n)
            if (int e2 = labelError(form, n, colours.HCOL))
                problems.push_back(
                    {"label " + std::to_string(n) + ": PRINTWHOT would stop with " + errorMessage(e2), e2});
    if (!problems.empty()) return problems;

    // The window has to be made first, since the hot labels below are placed relative to it.
    calls.makeWind(w, "", h.TOP_ROW, h.LEFT_COLUMN, h.WIDTH, h.ROWS, colours.FCOL, h.BORDER);
    for (int n = 1; n <= form.NUMTEXT; ++n) {
        const LABELREC& l = form.LABELS[static_cast<std::size_t>(n)];
        const std::string text = l.TEXT.trimmed();
        // printWhot takes window-relative positions and aprint screen positions: with the window
        // at row 6, column 11, a label at row 8, column 13 is passed as 2, 2 to the first and as
        // 8, 13 to the second.
        if (printedHot(l, colours.HCOL))
            calls.printWhot(text, l.ROW - h.TOP_ROW, l.COLUMN - h.LEFT_COLUMN, l.KEY_CHAR_POSITION, colours.HCOL);
        else calls.aprint(1, text, l.ROW, l.COLUMN, colours.FCOL);
    }
    return problems;
}

}  // namespace pavix
