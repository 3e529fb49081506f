// The output formats: shell assignments, JSON and messages line by line.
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

// Field x has its value at index x - 1, without a bounds check, so o.values must hold an entry for
// each printed field. Names go out unquoted, which relies on cannotRun having refused those that
// are not shell variable names.
std::string shellOutput(const FormModel& form, const Outcome& o, const std::string& prefix) {
    std::string out;
    for (int x = 1; x <= form.NUMINPT; ++x) {
        const FIELDREC& f = fieldOf(form, x);
        if (!printedField(f)) continue;
        out +=
            prefix + f.NAME.trimmed() + "=" + shellQuote(trimBlanks(o.values[static_cast<std::size_t>(x - 1)])) + "\n";
    }
    // Written even when no button was chosen, with an empty value. The button's name is code page
    // 437 and is converted, while the values are UTF-8 already.
    return out + prefix + "PAVIX_BUTTON=" + shellQuote(cp437ToUtf8(o.button)) + "\n";
}

// Gives one line such as {"button": "OK", "values": {"NAME": "Ann"}}.
std::string jsonOutput(const FormModel& form, const Outcome& o) {
    std::string out = "{\"button\": " + jsonString(cp437ToUtf8(o.button)) + ", \"values\": {";
    bool first = true;
    for (int x = 1; x <= form.NUMINPT; ++x) {
        const FIELDREC& f = fieldOf(form, x);
        if (!printedField(f)) continue;
        // The comma depends on what was written, not on x, because skipped fields may come first.
        if (!first) out += ", ";
        first = false;
        out += jsonString(cp437ToUtf8(f.NAME.trimmed())) + ": " +
               jsonString(trimBlanks(o.values[static_cast<std::size_t>(x - 1)]));
    }
    return out + "}}\n";
}

// Splits before calling visibleText so that the line breaks stay line breaks. "a\nb" and "a\nb\n"
// both give two ended lines, an empty line in between is kept, and an empty text gives nothing.
std::string visibleLines(const std::string& lines) {
    std::string out;
    for (std::size_t from = 0; from < lines.size();) {
        std::size_t end = lines.find('\n', from);
        if (end == std::string::npos) end = lines.size();
        out += visibleText(std::string_view(lines).substr(from, end - from)) + "\n";
        from = end + 1;
    }
    return out;
}

}  // namespace pavix::run
