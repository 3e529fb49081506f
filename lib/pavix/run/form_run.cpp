// The run of a form with FIELDINPUT until a button, Enter or Esc ends it.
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

// The fields Tab and Shift+Tab stop on, in reading order (row, then column).
std::vector<int> readingOrder(const FormModel& form) {
    std::vector<int> order;
    for (int x = 1; x <= form.NUMINPT; ++x)
        if (editable(fieldOf(form, x))) order.push_back(x);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const FIELDREC &fa = fieldOf(form, a), &fb = fieldOf(form, b);
        return fa.ROW != fb.ROW ? fa.ROW < fb.ROW : fa.COLUMN < fb.COLUMN;
    });
    return order;
}

// The column of a title centred on the 80 columns.
int titleColumn(const std::string& title) {
    return 1 + (80 - textWidth(title, TextEncoding::Utf8)) / 2;
}

// Whether leaving the field ends the input by its code (auto exit, class 2 or fixed choice).
bool endsInput(int code) {
    const FieldCodeParts p = splitFieldCode(code);
    return p.protectedPart == 0 && p.classPart > 0;
}

}  // namespace

int missingField(const FormModel& form, const std::vector<std::string>& values, const Options& options) {
    for (int x = 1; x <= form.NUMINPT; ++x) {
        const FIELDREC& f = fieldOf(form, x);
        if (!printedField(f) || !trimBlanks(values[static_cast<std::size_t>(x - 1)]).empty()) continue;
        for (const std::string& name : options.required) {
            std::string bad;
            if (upper(utf8ToCp437(name, bad)) == upper(f.NAME.trimmed()) && bad.empty()) return x;
        }
    }
    return 0;
}

std::string missingText(const FormModel& form, int x) {
    return fieldOf(form, x).NAME.trimmed() + " must be filled in";
}

Outcome runForm(const FormModel& form, std::vector<std::string> values, const Options& options) {
    // For wrapping, the first and last fields of the Tab order end the input when left, so
    // that Tab past the last one (and Shift+Tab before the first) comes back here.
    const std::vector<int> order = readingOrder(form);
    FormModel running = form;
    if (options.wrap && !order.empty())
        for (int x : {order.front(), order.back()}) {
            FIELDREC& f = running.FIELDS[static_cast<std::size_t>(x)];
            if (!endsInput(f.CODE)) f.CODE += 10000;
        }

    prepareToolkit(options.mono);
    if (!mousePresent()) MOUSEON(1);
    // A refused key or value says why on the bottom row for a few seconds.
    setRefusalReasons(true);
    setNoticeColour(lineColour(options.mono));
    // The form's own texts are code page 437 and show as always; the title, the information
    // line and the fields take UTF-8.
    SCREENINIT(kFormScreen, SCRNROWS(), "E", displayColours(options.mono).HCOL);
    formDisplay(running, kFormWindow, displayColours(options.mono));
    const Utf8Fields utf8;
    if (!options.title.empty()) {
        APRINT(1, options.title, 1, titleColumn(options.title), lineColour(options.mono));
    }
    formSetup(running, kFormScreen, setupColours(options.mono), utf8.calls());
    if (!options.info.empty()) {
        INFOSET(SCRNROWS(), 1, 80, lineColour(options.mono));
        INFOPRINT(options.info);
    }
    // The terminal must show the window with its shadow, and the title and information lines.
    std::vector<ScreenArea> lines;
    if (!options.title.empty())
        lines.push_back({1, titleColumn(options.title), 1, textWidth(options.title, TextEncoding::Utf8)});
    if (!options.info.empty()) lines.push_back({SCRNROWS(), 1, 1, 80});
    needScreen(runNeed(windowArea(kFormWindow), lines));

    Outcome o;
    int field = 1, only = 0, code = 0, mouseField = 0;
    // Start on the first field the cursor can stop on.
    for (int x = 1; x <= form.NUMINPT; ++x)
        if (editable(fieldOf(form, x))) {
            field = x;
            break;
        }
    // An end other than a cancel waits while a required field is empty: the bottom row says
    // which, and editing goes on there.
    const auto mayEnd = [&](const std::string& button) {
        if (cancelButton(button, options.cancels)) return true;
        const int missing = missingField(form, values, options);
        if (missing == 0) return true;
        WARNTONE();
        showNotice(missingText(form, missing));
        field = missing;
        return false;
    };
    for (;;) {
        only = 0;
        FIELDINPUT(kFormScreen, field, "", only, code, values, mouseField);
        if (code == kActionEsc) {
            o.status = kExitCancel;
            break;
        }
        if (mouseField > 0) {
            if (!mayEnd(fieldOf(form, mouseField).NAME.trimmed())) continue;
            o.button = fieldOf(form, mouseField).NAME.trimmed();
            break;
        }
        // A field that ends the input only for wrapping: a go-to key pressed in it moves to
        // its field and editing goes on, as in any field that does not end the input.
        const bool wrapOnly = only >= 1 && only <= form.NUMINPT && !endsInput(fieldOf(form, only).CODE) &&
                              endsInput(running.FIELDS[static_cast<std::size_t>(only)].CODE);
        if (code == kActionHotChar && wrapOnly) continue;
        const int chosen = code == kActionHotChar ? field : only;
        const bool onButton = chosen >= 1 && chosen <= form.NUMINPT && fieldOf(form, chosen).TYPE == kButtonField;
        if (onButton &&
            (code == kActionEnter || code == kActionSpace || code == kActionHotChar || code == kActionClick)) {
            if (!mayEnd(fieldOf(form, chosen).NAME.trimmed())) continue;
            o.button = fieldOf(form, chosen).NAME.trimmed();
            break;
        }
        // Enter in a field that ends the input (auto exit) ends the form; in one that ends it
        // only for wrapping, editing goes on at the next field.
        if (code == kActionEnter && !onButton && endsInput(fieldOf(form, only).CODE)) {
            if (!mayEnd("")) continue;
            break;
        }
        // Tab past the last field of the Tab order goes to the first, Shift+Tab before the
        // first to the last (the engine stays on the field when there is none further).
        if (options.wrap && !order.empty() && field == only) {
            if (code == kActionForward && only == order.back()) field = order.front();
            else if (code == kActionBackward && only == order.front()) field = order.back();
        }
        // Anything else (Tab off an auto-exit field, a click on a field) goes on editing.
        if (code == kActionClick && chosen >= 1) field = chosen;
    }
    if (cancelButton(o.button, options.cancels)) o.status = kExitCancel;
    if (!options.info.empty()) INFOOFF(1);
    REMOVEWIND(kFormWindow, 1);
    o.values = std::move(values);
    return o;
}

}  // namespace pavix::run
