// pavix-run's pieces: arguments, starting values, the check report, the preview and the
// output formats, and the run of a form with FIELDINPUT.
#include "runner/runner.h"

#include <algorithm>
#include <cctype>
#include <map>

#include <pavix/forms/fieldcode.h>
#include <pavix/platform/cp437.h>
#include <pavix/platform/headless.h>
#include <pavix/platform/mouse.h>
#include <pavix/platform/platform.h>
#include <pavix/platform/screen.h>
#include <pavix/platform/stop.h>
#include <pavix/platform/viewport.h>
#include <pavix/toolkit/toolkit.h>

namespace pavix::run {

// Loads a form file and then reports on it, prints a picture of it or runs it, giving back text
// and an exit status. runnerMain ties the steps together: load the form, build the starting
// values, let cannotRun refuse what would fail, then call showForm or runForm. Fields are counted
// from 1, but field x has its value at x - 1 in the vector handed along. Names and values are
// handled as code page 437 and become UTF-8 where text leaves. formCells and runForm both work on
// the toolkit's global state and set it up in the same order.
SetupColours setupColours() {
    return SetupColours{};
}
// The problem checks, the preview and the run all take their colours from here, so a form is
// judged with the same values it is shown with.
DisplayColours displayColours() {
    return DisplayColours{};
}

// Has to be kept in step with parseArguments by hand. The parser also takes -h and --colour, which
// the text does not list.
const char* usageText() {
    return "Usage: pavix-run [--json] [--prefix P] [--set NAME=VALUE]... FORM.FRM\n"
           "       pavix-run --show [--color] [--set NAME=VALUE]... FORM.FRM\n"
           "       pavix-run --check FORM.FRM\n"
           "Shows a form designed in Pavix in this terminal and runs it: type into the fields,\n"
           "Tab and Shift+Tab move between them, Alt+letter goes to a field's go-to key, a\n"
           "button ends the form (Enter, Space, its key or a click), Esc cancels it.\n"
           "On leaving, the values go to standard output, one line per text, numeric or date\n"
           "field, quoted for the shell, and a last line naming the button:\n"
           "    CUSTNAME='Smith'\n"
           "    PAVIX_BUTTON='OK'\n"
           "so that a script can run  eval \"$(pavix-run FORM.FRM)\"  (the form itself is shown on\n"
           "the terminal even when the output goes to a pipe).\n"
           "  --set NAME=VALUE  the field's starting value (any number of times)\n"
           "  --json            the values as one JSON object: {\"button\":..., \"values\":{...}}\n"
           "  --prefix P        put P before every name of the shell output\n"
           "  --show            print the form as it looks, without running it\n"
           "  --color           with --show: the colours as terminal escapes\n"
           "  --check           report what would go wrong at run time: field codes, widths and\n"
           "                    positions the toolkit refuses, objects outside the window or\n"
           "                    over its border, overlaps, duplicate go-to keys, duplicate or\n"
           "                    blank names\n"
           "Exit status: 0 a button or Enter ended the form (--check: nothing found), 1 Esc\n"
           "(--check: something found), 2 a bad file or bad arguments.\n";
}

// Goes through the arguments once, left to right, and stops at the first mistake; rules about
// combinations wait until all are read, so the order of options does not matter to them. After a
// mistake the returned options may be half filled, so the caller has to look at error before using
// them.
Options parseArguments(const std::vector<std::string>& args, std::string& error) {
    Options o;
    bool show = false, check = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read it again as an option or a file. The word is taken even when it starts with a dash:
        // "--prefix --json" fails the shell name test instead of switching JSON on.
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return std::nullopt;
            }
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            // Help wins at once and later arguments are not looked at, but a mistake before it has
            // already ended the loop.
            o.mode = Mode::Help;
            return o;
        } else if (a == "--json") {
            o.json = true;
        } else if (a == "--color" || a == "--colour") {
            o.color = true;
        } else if (a == "--show") {
            show = true;
        } else if (a == "--check") {
            check = true;
        } else if (a == "--prefix") {
            auto v = value("a prefix");
            if (!v) return o;
            // An empty prefix is accepted and leaves the names as they are. Any other has to be a
            // shell name itself, because it becomes the start of the variable names in the output.
            if (!v->empty() && !shellName(*v)) {
                error = "--prefix must be a shell name (letters, digits and _): " + *v;
                return o;
            }
            o.prefix = *v;
        } else if (a == "--set") {
            auto v = value("NAME=VALUE");
            if (!v) return o;
            const auto eq = v->find('=');
            // Only the first "=" divides name from value: "A=b=c" sets A to "b=c" and "A=" sets it
            // to an empty text, while "=b" is refused for want of a name.
            if (eq == std::string::npos || eq == 0) {
                error = "--set needs NAME=VALUE, not " + *v;
                return o;
            }
            o.sets.emplace_back(v->substr(0, eq), v->substr(eq + 1));
        } else if (a.size() > 1 && a[0] == '-') {
            // A single "-" is too short to count as an option and is taken as the file name below.
            error = "unknown option " + a;
            return o;
        } else if (!o.file.empty()) {
            error = "only one form file, not also " + a;
            return o;
        } else {
            o.file = a;
        }
    }
    // One message is enough, so the first rule broken is the one reported.
    if (show && check) error = "--show and --check cannot be used together";
    else if (o.file.empty()) error = "no form file given";
    else if (o.color && !show) error = "--color goes with --show";
    else if (o.json && (show || check)) error = "--json goes with running the form";
    // The mode is settled only here; a return on a mistake above leaves it at Run.
    o.mode = show ? Mode::Show : check ? Mode::Check : Mode::Run;
    return o;
}

namespace {

// The cast to unsigned char is needed because code page 437 bytes above 127 may be negative as
// char, which toupper does not allow.
std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// x is the field's own number, from 1 to NUMINPT, and indexes FIELDS directly; the range is left
// to the caller.
const FIELDREC& fieldOf(const FormModel& form, int x) {
    return form.FIELDS[static_cast<std::size_t>(x)];
}

// Whether the cursor can stop on the field: its code has no protected part.
bool editable(const FIELDREC& f) {
    return splitFieldCode(f.CODE).protectedPart < 100;
}

// One object of the form on the screen.
struct Extent {
    std::string what;
    int row = 0, first = 0, last = 0;
};

// Lists the labels first and then the fields, with first and last both inclusive: a field of width
// 5 at column 10 covers 10 to 14. An empty label or a width below 1 still counts as one cell, so
// that it has a position to check.
std::vector<Extent> extents(const FormModel& form) {
    std::vector<Extent> out;
    for (int n = 1; n <= form.NUMTEXT; ++n) {
        const LABELREC& l = form.LABELS[static_cast<std::size_t>(n)];
        const int len = static_cast<int>(l.TEXT.trimmed().size());
        out.push_back({"label " + std::to_string(n) + " (" + cp437ToUtf8(l.TEXT.trimmed()) + ")", l.ROW, l.COLUMN,
                       l.COLUMN + std::max(len, 1) - 1});
    }
    for (int x = 1; x <= form.NUMINPT; ++x) {
        const FIELDREC& f = fieldOf(form, x);
        out.push_back({"field " + std::to_string(x) + " (" + cp437ToUtf8(f.NAME.trimmed()) + ")", f.ROW, f.COLUMN,
                       f.COLUMN + std::max(f.WIDTH, 1) - 1});
    }
    return out;
}

// ANSI colour numbers of the PC colours 0-7.
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Builds the escape for one PC attribute. The leading 0 clears whatever the previous escape set,
// so each one stands alone. Attribute 0x1F is foreground 15 on background 1, which gives 97 and
// 44. Only three background bits are used, so bit 7 has no effect here.
std::string sgr(int attr) {
    const int fg = attr & 15, bg = (attr >> 4) & 7;
    return "\x1b[0;" + std::to_string(fg >= 8 ? 90 + kAnsi[fg - 8] : 30 + kAnsi[fg]) + ";" +
           std::to_string(40 + kAnsi[bg]) + "m";
}

// The toolkit set up as pavix-run uses it, on whatever backend is installed.
void prepareToolkit() {
    INITWIND(1, 1, 8, 0, 15);
    INPTINIT(1, 1, 1, 1, 1);
}

}  // namespace

bool printedField(const FIELDREC& f) {
    return f.TYPE == kTextField || f.TYPE == kNumericField || f.TYPE == kDateField;
}

// The test for c < 128 keeps the answer to ASCII whatever the locale calls a letter. A digit is
// refused in first place only: "A1" passes and "1A" does not.
bool shellName(std::string_view name) {
    if (name.empty()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const bool ok = c == '_' || (c < 128 && std::isalpha(c)) || (i > 0 && c < 128 && std::isdigit(c));
        if (!ok) return false;
    }
    return true;
}

// Nothing is special to the shell inside single quotes except the quote itself, so that is the one
// character replaced: the text is closed, an escaped quote added and the text opened again.
std::string shellQuote(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') out += "'\\''";
        else out += c;
    }
    return out + "'";
}

std::string jsonString(std::string_view utf8) {
    static const char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (char ch : utf8) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '"') out += "\\\"";
        else if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c < 0x20 || c == 0x7F) {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else out += ch;
    }
    return out + "\"";
}

std::string cp437ToUtf8(std::string_view text) {
    return utf8FromCp437(text);
}

// Converts as far as it can, puts one "?" for what stopped it and goes on behind that place. A
// malformed spot is skipped by a single byte, so that good text right after it is kept; a
// character that code page 437 lacks is skipped with all its bytes.
std::string utf8ToCp437(std::string_view text) {
    std::string out;
    for (;;) {
        Cp437Text c = cp437FromUtf8(text);
        out += c.text;
        if (c.ok) return out;
        out += '?';
        text.remove_prefix(c.offset + (c.malformed ? 1 : c.bytes.size()));
    }
}

// Fills one entry for each field first and applies the sets afterwards, so a --set also replaces
// the text of a button. On an unknown name it returns at once, with the earlier sets already
// applied, and the caller has to test error.
std::vector<std::string> startingValues(const FormModel& form,
                                        const std::vector<std::pair<std::string, std::string>>& sets,
                                        std::string& error) {
    std::vector<std::string> values;
    for (int x = 1; x <= form.NUMINPT; ++x) {
        const FIELDREC& f = fieldOf(form, x);
        const std::string name = f.NAME.trimmed();
        std::string v;
        if (f.TYPE == kButtonField) {
            v = buttonText(name);
            // A caption that does not fit gives way to the bare name: "< OK >" needs six columns,
            // so a button of width 5 shows "OK".
            if (static_cast<int>(v.size()) > f.WIDTH) v = name;
        } else if (f.TYPE == kMouseSelectField) {
            v = name;
        }
        values.push_back(v);
    }
    for (const auto& [name, value] : sets) {
        // The name arrives as UTF-8 and the form's names are code page 437, so it is converted
        // before the comparison.
        const std::string want = upper(utf8ToCp437(name));
        bool found = false;
        for (int x = 1; x <= form.NUMINPT; ++x)
            if (upper(fieldOf(form, x).NAME.trimmed()) == want) {
                // The search does not stop at the first match: fields that share a name all get
                // the value. When a name is set twice, the later --set wins.
                values[static_cast<std::size_t>(x - 1)] = utf8ToCp437(value);
                found = true;
            }
        if (!found) {
            error = "--set: the form has no field named " + name;
            return values;
        }
    }
    return values;
}

// Gathers all findings instead of stopping at the first: what formProblems reports, then
// positions, overlaps, names and go-to keys, and last the counts. An empty result means nothing
// was found, which runnerMain turns into status 0.
std::vector<std::string> checkForm(const FormModel& form) {
    std::vector<std::string> out;
    for (const FormProblem& p : formProblems(form, setupColours(), displayColours()))
        out.push_back(cp437ToUtf8(p.what));

    const FormHeader& h = form.FORMHEADER;
    // Both are the last row and column of the frame itself, not one past it. A window at column 10
    // with width 20 ends at 29.
    const int bottom = h.TOP_ROW + h.ROWS - 1, right = h.LEFT_COLUMN + h.WIDTH - 1;
    const std::vector<Extent> all = extents(form);
    for (const Extent& e : all) {
        const bool inside =
            e.row >= h.TOP_ROW && e.row <= bottom - 1 && e.first >= h.LEFT_COLUMN + 1 && e.last <= right - 1;
        if (inside) continue;
        // An object that is not inside but still shares a cell with the window lies on the border.
        // With the window in columns 10 to 29, a field of width 5 at column 25 reaches 29 and is
        // over the border; at column 30 it would be outside.
        const bool touches = e.row >= h.TOP_ROW && e.row <= bottom && e.last >= h.LEFT_COLUMN && e.first <= right;
        out.push_back(e.what + " at row " + std::to_string(e.row) + ", columns " + std::to_string(e.first) + "-" +
                      std::to_string(e.last) + (touches ? ": over the window's border" : ": outside the window"));
    }
    // Each pair is compared once. The ends are inclusive, so columns 10-14 and 14-20 overlap while
    // 10-14 and 15-20 only adjoin.
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j)
            if (all[i].row == all[j].row && all[i].first <= all[j].last && all[j].first <= all[i].last)
                out.push_back(all[i].what + " and " + all[j].what + " overlap on row " + std::to_string(all[i].row));

    // Each map keeps the first field that used a name or key, because emplace does not replace an
    // entry. A third field with the same name is therefore also reported against the first.
    std::map<std::string, int> names, keys;
    for (int x = 1; x <= form.NUMINPT; ++x) {
        const FIELDREC& f = fieldOf(form, x);
        const std::string name = f.NAME.trimmed();
        const std::string title = "field " + std::to_string(x) + " (" + cp437ToUtf8(name) + ")";
        // Blank names are caught before the map is touched, so that two of them are not also
        // reported as duplicates.
        if (name.empty()) out.push_back(title + ": blank name");
        else if (auto [it, fresh] = names.emplace(upper(name), x); !fresh)
            out.push_back(title + ": the same name as field " + std::to_string(it->second));
        else if (printedField(f) && !shellName(name))
            out.push_back(title + ": the name is not a shell variable name (only --json can carry it)");
        // Folding the case makes "a" and "A" the same go-to key. Fields without a key are left
        // out, since any number of them may have none.
        const std::string key = upper(f.GOTO.trimmed());
        if (!key.empty())
            if (auto [it, fresh] = keys.emplace(key, x); !fresh)
                out.push_back(title + ": the same go-to key " + cp437ToUtf8(key) + " as field " +
                              std::to_string(it->second));
    }
    if (form.NUMINPT > MAXFIELDS)
        out.push_back("the form: " + std::to_string(form.NUMINPT) + " fields, more than the designer's " +
                      std::to_string(MAXFIELDS));
    if (form.NUMTEXT > MAXLABELS)
        out.push_back("the form: " + std::to_string(form.NUMTEXT) + " labels, more than the designer's " +
                      std::to_string(MAXLABELS));
    if (form.NUMINPT == 0) out.push_back("the form: no fields");
    return out;
}

// A problem from formProblems refuses the preview as well as the run, because both make the same
// toolkit calls. The other two tests apply to a run only, and the names matter only for shell
// output, as JSON can carry any name.
std::string cannotRun(const FormModel& form, const Options& options) {
    const std::vector<FormProblem> problems = formProblems(form, setupColours(), displayColours());
    if (!problems.empty()) return cp437ToUtf8(problems.front().what);
    bool open = false;
    for (int x = 1; x <= form.NUMINPT; ++x)
        if (editable(fieldOf(form, x))) open = true;
    if (!open && options.mode == Mode::Run) return "the form has no field that can be edited";
    if (options.mode == Mode::Run && !options.json)
        for (int x = 1; x <= form.NUMINPT; ++x) {
            const FIELDREC& f = fieldOf(form, x);
            if (printedField(f) && !shellName(f.NAME.trimmed()))
                return "field " + std::to_string(x) + " (" + cp437ToUtf8(f.NAME.trimmed()) +
                       "): the name is not a shell variable name; use --json";
        }
    return "";
}

// Draws the form in memory and copies the cells out. The toolkit is reset before and after, so the
// picture does not depend on earlier windows and none of its own stay behind; any toolkit state
// the caller had is lost. values needs an entry for every field.
FormCells formCells(const FormModel& form, const std::vector<std::string>& values) {
    useHeadless();
    resetToolkit();
    prepareToolkit();
    SCREENINIT(kFormScreen, SCRNROWS(), "E", displayColours().HCOL);
    formDisplay(form, kFormWindow, displayColours());
    formSetup(form, kFormScreen, setupColours());
    for (int x = 1; x <= form.NUMINPT; ++x) SHOWFIELD(kFormScreen, x, values[static_cast<std::size_t>(x - 1)]);
    FormCells out;
    // The area and the cells have to be read before the backend is released and the toolkit reset,
    // which do away with the window and its screen.
    out.area = windowArea(kFormWindow);
    out.brightBackground = display().brightBackground == 1;
    for (int r = out.area.top; r < out.area.top + out.area.rows; ++r)
        for (int c = out.area.left; c < out.area.left + out.area.width; ++c) out.cells.push_back(cellAt(r, c));
    releaseBackend();
    resetToolkit();
    return out;
}

std::string showForm(const FormModel& form, const std::vector<std::string>& values, bool color) {
    const FormCells shown = formCells(form, values);
    const WindowArea& a = shown.area;
    std::string out;
    for (int r = 0; r < a.rows; ++r) {
        std::string line;
        // No attribute is -1, so the first cell of every line writes its colour; after that an
        // escape is written only where the attribute changes.
        int attr = -1;
        for (int c = 0; c < a.width; ++c) {
            const Cell cell = shown.at(r, c);
            if (color && cell.attr != attr) {
                attr = cell.attr;
                line += sgr(attr);
            }
            line += cp437ToUtf8(std::string(1, static_cast<char>(cell.ch)));
        }
        // With colour, trailing blanks stay because their background is visible, and the reset
        // keeps it from running on past the line. Plain text drops them.
        if (color) line += "\x1b[0m";
        else
            while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line + "\n";
    }
    return out;
}

// The needed area starts as the window and grows with each line to the smallest one this repeated
// unite gives, so the order of the lines is of no account.
ScreenNeed runNeed(const WindowArea& window, const std::vector<ScreenArea>& lines) {
    ScreenNeed need;
    need.area = {window.top, window.left, window.rows, window.width};
    for (const ScreenArea& line : lines) need.area = unite(need.area, line);
    need.centre = true;
    return need;
}

// Expects a backend to be installed and a form that cannotRun has accepted. FIELDINPUT is called
// again and again on the same values, so what was typed survives each return, until one of the
// endings below is met.
Outcome runForm(const FormModel& form, std::vector<std::string> values) {
    prepareToolkit();
    if (!mousePresent()) MOUSEON(1);
    SCREENINIT(kFormScreen, SCRNROWS(), "E", displayColours().HCOL);
    formDisplay(form, kFormWindow, displayColours());
    formSetup(form, kFormScreen, setupColours());
    // The window has to exist by now, since its area is what the request is made from.
    needScreen(runNeed(windowArea(kFormWindow)));

    Outcome o;
    int field = 1, only = 0, code = 0, mouseField = 0;
    // Start on the first field the cursor can stop on.
    for (int x = 1; x <= form.NUMINPT; ++x)
        if (editable(fieldOf(form, x))) {
            field = x;
            break;
        }
    for (;;) {
        only = 0;
        FIELDINPUT(kFormScreen, field, "", only, code, values, mouseField);
        // Esc is tested first, so it leaves the button name empty. The values are still handed
        // back and printed; status 1 tells the caller that the form was cancelled.
        if (code == kActionEsc) {
            o.status = 1;
            break;
        }
        if (mouseField > 0) {
            o.button = fieldOf(form, mouseField).NAME.trimmed();
            break;
        }
        // After a go-to key the chosen field is read from field, after other actions from only.
        // only is cleared before each call, so a choice from the last round is not taken for a new
        // one.
        const int chosen = code == kActionHotChar ? field : only;
        const bool onButton = chosen >= 1 && chosen <= form.NUMINPT && fieldOf(form, chosen).TYPE == kButtonField;
        // Reaching a button is not enough to end the form; it takes Enter, Space, its key or a
        // click.
        if (onButton &&
            (code == kActionEnter || code == kActionSpace || code == kActionHotChar || code == kActionClick)) {
            o.button = fieldOf(form, chosen).NAME.trimmed();
            break;
        }
        // Enter in a field that ends the input (auto exit) ends the form.
        if (code == kActionEnter && !onButton) break;
        // Anything else (Tab off an auto-exit field, a click on a field) goes on editing.
        if (code == kActionClick && chosen >= 1) field = chosen;
    }
    REMOVEWIND(kFormWindow, 1);
    o.values = std::move(values);
    return o;
}

// Values go out without their surrounding blanks and in field order. The button line comes last
// and is written even when the button name is empty, so a script that evaluates the lines always
// sets that variable anew.
std::string shellOutput(const FormModel& form, const Outcome& o, const std::string& prefix) {
    std::string out;
    for (int x = 1; x <= form.NUMINPT; ++x) {
        const FIELDREC& f = fieldOf(form, x);
        if (!printedField(f)) continue;
        out += prefix + f.NAME.trimmed() + "=" +
               shellQuote(cp437ToUtf8(trimBlanks(o.values[static_cast<std::size_t>(x - 1)]))) + "\n";
    }
    return out + prefix + "PAVIX_BUTTON=" + shellQuote(cp437ToUtf8(o.button)) + "\n";
}

std::string jsonOutput(const FormModel& form, const Outcome& o) {
    std::string out = "{\"button\": " + jsonString(cp437ToUtf8(o.button)) + ", \"values\": {";
    bool first = true;
    for (int x = 1; x <= form.NUMINPT; ++x) {
        const FIELDREC& f = fieldOf(form, x);
        if (!printedField(f)) continue;
        if (!first) out += ", ";
        first = false;
        out += jsonString(cp437ToUtf8(f.NAME.trimmed())) + ": " +
               jsonString(cp437ToUtf8(trimBlanks(o.values[static_cast<std::size_t>(x - 1)])));
    }
    return out + "}}\n";
}

// The order keeps the terminal untouched until nothing is left to refuse: a file that does not
// load, an unknown --set name or a form that cannot run gives status 2 before startTerminal is
// called. A load failure gives 2 in check mode too, which keeps it apart from the 1 for findings.
int runnerMain(const Options& options, std::string& out, std::string& err, void (*startTerminal)()) {
    const LoadedForm loaded = loadFormFile(options.file);
    if (!loaded.ok()) {
        err += "pavix-run: " + cp437ToUtf8(loaded.error) + "\n";
        return 2;
    }
    if (options.mode == Mode::Check) {
        const std::vector<std::string> found = checkForm(loaded.form);
        for (const std::string& line : found) out += options.file + ": " + line + "\n";
        return found.empty() ? 0 : 1;
    }
    std::string error;
    std::vector<std::string> values = startingValues(loaded.form, options.sets, error);
    // An unknown --set name is reported ahead of any reason the form itself gives.
    if (error.empty()) error = cannotRun(loaded.form, options);
    if (!error.empty()) {
        err += "pavix-run: " + options.file + ": " + error + "\n";
        return 2;
    }
    if (options.mode == Mode::Show) {
        out += showForm(loaded.form, values, options.color);
        return 0;
    }
    if (startTerminal) startTerminal();
    const Outcome o = runForm(loaded.form, std::move(values));
    // Output is added only after the run has ended, so a stop thrown out of startTerminal or
    // runForm leaves out without half an answer.
    out += options.json ? jsonOutput(loaded.form, o) : shellOutput(loaded.form, o, options.prefix);
    return o.status;
}

}  // namespace pavix::run
