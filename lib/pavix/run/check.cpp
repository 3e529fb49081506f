// The check report (--check) and what keeps a form from running: the screen rows it needs and
// the faults the loader, the layout and the shell output would meet.
#include "runner.h"

#include <getopt.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include <pavix/forms/fieldcode.h>
#include <pavix/platform/cp437.h>
#include <pavix/platform/headless.h>
#include <pavix/platform/mouse.h>
#include <pavix/platform/platform.h>
#include <pavix/platform/screen.h>
#include <pavix/platform/stop.h>
#include <pavix/platform/text.h>
#include <pavix/platform/viewport.h>
#include <pavix/toolkit/toolkit.h>
#include <pavix/version.h>

#include "parts.h"
#include "svg.h"

namespace pavix::run {

using detail::characters;
using detail::describeChar;
using detail::fieldOf;
using detail::fieldTitle;
using detail::prepareToolkit;
using detail::upper;
using detail::utf8Fault;

namespace {

// One object of the form on the screen.
struct Extent {
    // Name for the report's messages, already UTF-8. The row and the columns below are screen
    // positions, and both column ends are included.
    std::string what;
    int row = 0, first = 0, last = 0;
};

// Labels come first, then fields, each in number order, so the findings built from this list
// follow the same order. Both arrays are read from index 1.
std::vector<Extent> extents(const FormModel& form) {
    std::vector<Extent> out;
    for (int n = 1; n <= form.NUMTEXT; ++n) {
        const LABELREC& l = form.LABELS[static_cast<std::size_t>(n)];
        // The trimmed code page 437 text has one byte per column, so its size is its width on
        // screen. "Name" at column 10 covers columns 10 to 13. An empty label still counts as one
        // column, which keeps last from falling below first.
        const int len = static_cast<int>(l.TEXT.trimmed().size());
        out.push_back({"label " + std::to_string(n) + " (" + cp437ToUtf8(l.TEXT.trimmed()) + ")", l.ROW, l.COLUMN,
                       l.COLUMN + std::max(len, 1) - 1});
    }
    for (int x = 1; x <= form.NUMINPT; ++x) {
        const FIELDREC& f = fieldOf(form, x);
        out.push_back({fieldTitle(form, x), f.ROW, f.COLUMN, f.COLUMN + std::max(f.WIDTH, 1) - 1});
    }
    return out;
}

}  // namespace

// Tries the screen heights from the smallest up and returns the first at which formProblems finds
// nothing. A result of 0 means that faults remain even at 50 rows.
int formScreenRows(const FormModel& form, bool mono) {
    for (int rows : {25, 43, 50})
        if (formProblems(form, setupColours(mono), displayColours(mono), rows).empty()) return rows;
    return 0;
}

// Heights of 25 and 0 both give an empty text: the first needs no larger screen, and for the
// second no screen size would help.
std::string screenSizesNeeded(int rows) {
    if (rows == 43) return "the form needs a screen of 43 or 50 rows (80x43 or 80x50)";
    if (rows == 50) return "the form needs a screen of 50 rows (80x50)";
    return "";
}

// Collects every finding instead of stopping at the first, unlike cannotRun. Faults come first and
// warnings last; an empty result means there is nothing to report.
std::vector<std::string> checkForm(const FormModel& form) {
    std::vector<std::string> out;
    // Rows below 25 are no fault: the form needs a larger screen, which is said as a note.
    const int rows = formScreenRows(form);
    // With no workable height the faults are taken at 50 rows, so those that a taller screen would
    // cure are left out.
    for (const FormProblem& p : formProblems(form, setupColours(), displayColours(), rows == 0 ? 50 : rows))
        out.push_back(cp437ToUtf8(p.what));

    const FormHeader& h = form.FORMHEADER;
    // Last row and column of the window, both included: LEFT_COLUMN 10 with WIDTH 20 gives right
    // 29. The border takes columns 10 and 29, which leaves 11 to 28 for the contents.
    const int bottom = h.TOP_ROW + h.ROWS - 1, right = h.LEFT_COLUMN + h.WIDTH - 1;
    const std::vector<Extent> all = extents(form);
    for (const Extent& e : all) {
        const bool inside =
            e.row >= h.TOP_ROW && e.row <= bottom - 1 && e.first >= h.LEFT_COLUMN + 1 && e.last <= right - 1;
        if (inside) continue;
        // An object that shares at least one cell with the window's rectangle is reported as over
        // the border, and one wholly clear of it as outside.
        const bool touches = e.row >= h.TOP_ROW && e.row <= bottom && e.last >= h.LEFT_COLUMN && e.first <= right;
        out.push_back(e.what + " at row " + std::to_string(e.row) + ", columns " + std::to_string(e.first) + "-" +
                      std::to_string(e.last) + (touches ? ": over the window's border" : ": outside the window"));
    }
    // Each pair is compared once. The column ranges include their ends, so 5-10 and 10-14 overlap
    // while 5-9 and 10-14 only adjoin.
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j)
            if (all[i].row == all[j].row && all[i].first <= all[j].last && all[j].first <= all[i].last)
                out.push_back(all[i].what + " and " + all[j].what + " overlap on row " + std::to_string(all[i].row));

    // Upper-cased name or go-to key to the first field that has it. A failed emplace keeps the old
    // entry, so a third duplicate is also reported against the first.
    std::map<std::string, int> names, keys;
    std::vector<std::string> warnings;
    for (int x = 1; x <= form.NUMINPT; ++x) {
        const FIELDREC& f = fieldOf(form, x);
        const std::string name = f.NAME.trimmed();
        const std::string title = fieldTitle(form, x);
        // The chain gives at most one finding per field, the earliest that applies: a duplicate
        // name is not tested as a shell name as well. Blank names never enter the map, so two of
        // them are not called duplicates.
        if (name.empty()) out.push_back(title + ": blank name");
        else if (auto [it, fresh] = names.emplace(upper(name), x); !fresh)
            out.push_back(title + ": the same name as field " + std::to_string(it->second));
        else if (printedField(f) && !shellName(name))
            out.push_back(title + ": the name is not a shell variable name (only --json can carry it)");
        else if (printedField(f) && reservedShellName(name))
            warnings.push_back("warning: " + title +
                               ": the shell output would set the shell's own variable; run it with --prefix or --json");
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
    // A height of 0 fails this test too; its faults are already listed above.
    if (rows > 25) warnings.push_back("warning: " + screenSizesNeeded(rows));
    out.insert(out.end(), warnings.begin(), warnings.end());
    return out;
}

// Returns the first reason that stops the run, or an empty text when the form can run. Overlaps
// and objects outside the window do not stop it; checkForm alone reports those.
std::string cannotRun(const FormModel& form, const Options& options) {
    const int rows = formScreenRows(form, options.mono);
    const std::vector<FormProblem> problems =
        formProblems(form, setupColours(options.mono), displayColours(options.mono), rows == 0 ? 50 : rows);
    if (!problems.empty()) return cp437ToUtf8(problems.front().what);
    bool open = false;
    for (int x = 1; x <= form.NUMINPT; ++x)
        if (editable(fieldOf(form, x))) open = true;
    if (!open && options.mode == Mode::Run) return "the form has no field that can be edited";
    // The remaining checks concern the names in a run's output, so the other modes end here.
    if (options.mode != Mode::Run) return "";
    for (const std::string& name : options.required) {
        std::string bad;
        // A name with something left in bad skips the search below and is reported as not found.
        // Case does not matter, as both sides are upper-cased.
        const std::string want = upper(utf8ToCp437(name, bad));
        bool found = false;
        for (int x = 1; x <= form.NUMINPT && bad.empty() && !found; ++x)
            found = printedField(fieldOf(form, x)) && upper(fieldOf(form, x).NAME.trimmed()) == want;
        if (!found) return "--require: the form has no text, numeric or date field named " + visibleText(name);
    }
    // Only fields that reach the output are entered, so a button may share a field's name here,
    // though checkForm reports it.
    std::map<std::string, int> printed;
    for (int x = 1; x <= form.NUMINPT; ++x) {
        const FIELDREC& f = fieldOf(form, x);
        if (!printedField(f)) continue;
        const std::string name = f.NAME.trimmed();
        // The output would carry two values under one name (and --set could not tell them apart).
        if (auto [it, fresh] = printed.emplace(upper(name), x); !fresh)
            return fieldTitle(form, x) + ": the same name as field " + std::to_string(it->second) +
                   "; the output cannot carry both";
        // JSON takes names that are no shell variables, but duplicates were refused above for it
        // as well.
        if (options.json) continue;
        if (!shellName(name)) return fieldTitle(form, x) + ": the name is not a shell variable name; use --json";
        // PAVIX_BUTTON takes the prefix too, so it collides whatever the prefix is.
        if (reservedShellName(options.prefix + name) || upper(name) == "PAVIX_BUTTON")
            return fieldTitle(form, x) + ": the shell output would set the shell's own variable " + options.prefix +
                   name + "; use --prefix or --json";
    }
    return "";
}
}  // namespace pavix::run
