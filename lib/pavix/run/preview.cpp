// The preview (--show): the form's cells drawn on a headless screen, as text or with colours,
// and the part of the terminal a run needs.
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

// The low four bits of attr pick the foreground and bits 4 to 6 the background; bit 7 is dropped
// here. Attribute 31 gives fg 15 and bg 1, so the codes are 90 + kPcToAnsi[7] and 40 +
// kPcToAnsi[1]. The leading 0 resets first, so each sequence stands on its own.
std::string sgr(int attr) {
    const int fg = attr & 15, bg = (attr >> 4) & 7;
    return "\x1b[0;" + std::to_string(fg >= 8 ? 90 + kPcToAnsi[fg - 8] : 30 + kPcToAnsi[fg]) + ";" +
           std::to_string(40 + kPcToAnsi[bg]) + "m";
}

}  // namespace

FormCells formCells(const FormModel& form, const std::vector<std::string>& values, bool mono) {
    const int rows = formScreenRows(form, mono);
    // A form refused on every screen size (0) is still drawn, on 50 rows.
    useHeadless(rows == 0 ? 50 : rows);
    resetToolkit();
    prepareToolkit(mono);
    SCREENINIT(kFormScreen, SCRNROWS(), "E", displayColours(mono).HCOL);
    formDisplay(form, kFormWindow, displayColours(mono));
    {
        // UTF-8 holds only for this block: the window above is drawn under the encoding set
        // before, which comes back at the closing brace.
        const Utf8Fields utf8;
        formSetup(form, kFormScreen, setupColours(mono), utf8.calls());
        // Fields count from 1 and values from 0, so values must hold at least NUMINPT entries.
        for (int x = 1; x <= form.NUMINPT; ++x) SHOWFIELD(kFormScreen, x, values[static_cast<std::size_t>(x - 1)]);
    }
    FormCells out;
    out.area = windowArea(kFormWindow);
    out.brightBackground = display().brightBackground == 1;
    // Row by row from the window's top left corner, the order FormCells::at indexes by.
    for (int r = out.area.top; r < out.area.top + out.area.rows; ++r)
        for (int c = out.area.left; c < out.area.left + out.area.width; ++c) out.cells.push_back(cellAt(r, c));
    // The rows as a terminal shows them: a wide character cut in two is a space.
    for (int r = 0; r < out.area.rows; ++r) showableRow(out.cells.data() + r * out.area.width, out.area.width);
    // The cells are copied out by now; the headless screen they came from goes away here.
    releaseBackend();
    resetToolkit();
    return out;
}

std::string showForm(const FormModel& form, const std::vector<std::string>& values, bool color, bool mono) {
    const FormCells shown = formCells(form, values, mono);
    const WindowArea& a = shown.area;
    std::string out;
    for (int r = 0; r < a.rows; ++r) {
        std::string line;
        int attr = -1;
        for (int c = 0; c < a.width; ++c) {
            const Cell cell = shown.at(r, c);
            // attr starts at -1 on each row, so the first cell sets its colours again after the
            // reset that ended the row before.
            if (color && cell.attr != attr) {
                attr = cell.attr;
                line += sgr(attr);
            }
            if (cell.form() != kCellWideTail) appendUtf8(line, cellUnicode(cell.form()));  // a wide one once
        }
        // Trailing blanks stay in colour output, where their background shows; plain text loses
        // them, and a blank row becomes an empty line.
        if (color) line += "\x1b[0m";
        else
            while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line + "\n";
    }
    return out;
}

ScreenNeed runNeed(const WindowArea& window, const std::vector<ScreenArea>& lines) {
    ScreenNeed need;
    need.area = {window.top, window.left, window.rows, window.width};
    // The area grows to take in each line; with none it stays the window's own.
    for (const ScreenArea& line : lines) need.area = unite(need.area, line);
    need.centre = true;
    return need;
}
}  // namespace pavix::run
