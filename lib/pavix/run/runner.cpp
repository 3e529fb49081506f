// pavix-run's pieces: the colours, the helpers the pieces share, the form's calls under UTF-8
// text and pavix-run's main routine. Arguments, values, the check report, the preview, the
// run and the output formats are in files of their own.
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

SetupColours setupColours(bool mono) {
    // Monochrome: fields grey on black in the grey window, bright white while edited, and
    // shown reversed while the mouse is held over them.
    if (mono) return SetupColours{7, 112, 15, 112, 15, 112};
    return SetupColours{};
}
DisplayColours displayColours(bool mono) {
    if (mono) return DisplayColours{112, 15};
    return DisplayColours{};
}
int lineColour(bool mono) {
    return mono ? 15 : 31;
}

namespace detail {

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

const FIELDREC& fieldOf(const FormModel& form, int x) {
    return form.FIELDS[static_cast<std::size_t>(x)];
}

std::string fieldTitle(const FormModel& form, int x) {
    return "field " + std::to_string(x) + " (" + cp437ToUtf8(fieldOf(form, x).NAME.trimmed()) + ")";
}

// The toolkit set up as pavix-run uses it, on whatever backend is installed.
void prepareToolkit(bool mono) {
    INITWIND(1, 1, 8, mono ? 1 : 0, 15);
    INPTINIT(1, 1, 1, 1, 1);
}

// A character for a message: itself in quotes and its code point ("\"€\" (U+20AC)"); a
// control or bidirectional character only by its code point.
// A character's code point, "U+0301".
std::string codeName(char32_t u) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string code = "U+";
    const int first = u > 0xFFFFF ? 20 : u > 0xFFFF ? 16 : 12;  // at least four digits
    for (int shift = first; shift >= 0; shift -= 4) code += kHex[(u >> shift) & 15];
    return code;
}

std::string describeChar(char32_t u) {
    const std::string code = codeName(u);
    // A character that takes no cell (a combining mark) would join the quote: its code only.
    if (charWidth(u) < 1) return code;
    std::string ch;
    appendUtf8(ch, u);
    // A character a message would show escaped (a control, a bidirectional override) is
    // named only by its code point.
    if (visibleText(ch) != ch) return code;
    return "\"" + ch + "\" (" + code + ")";
}

// The characters of a UTF-8 text (bytes that are not UTF-8 left out).
std::u32string characters(std::string_view text) {
    std::u32string out;
    for (std::string_view rest = text; !rest.empty();) {
        const Utf8Char c = decodeUtf8(rest);
        if (c.status == Utf8Char::Ok) out.push_back(c.value);
        rest.remove_prefix(std::max<std::size_t>(1, c.length));
    }
    return out;
}

// What a UTF-8 text holds that a field or a screen line cannot: bytes that are not UTF-8, a
// control character, a character that takes no cell (a combining mark, a zero-width
// character); "" when it holds none.
std::string utf8Fault(std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    for (std::string_view rest = text; !rest.empty();) {
        const Utf8Char c = decodeUtf8(rest);
        if (c.status != Utf8Char::Ok) {
            const unsigned char b = static_cast<unsigned char>(rest[0]);
            return std::string("the byte 0x") + kHex[b >> 4] + kHex[b & 15] + ", which is not UTF-8";
        }
        if (c.value != 0) {
            const int w = charWidth(c.value);
            if (w == 0) return describeChar(c.value) + ", which takes no cell of its own";
            if (w < 0) return describeChar(c.value) + ", a control character";
        }
        rest.remove_prefix(std::max<std::size_t>(1, c.length));
    }
    return "";
}

}  // namespace detail

namespace {

// The toolkit calls of a form's fields under UTF-8 text: the form's code page 437 texts
// (restrict strings, go-to keys, titles) given over as UTF-8.
class Utf8FormCalls : public FormCalls {
public:
    void makeField(int s, int x, int cd, int r, int c, int w, int bcol, int actcol, int mactcol,
                   const std::string& restrict, const std::string& hot, int& hp, int cp, int brk) override {
        FormCalls::makeField(s, x, cd, r, c, w, bcol, actcol, mactcol, utf8FromCp437(restrict), utf8FromCp437(hot), hp,
                             cp, brk);
    }
    void makeWind(int w, const std::string& title, int tr, int lc, int wide, int rows, int fcol, int border) override {
        FormCalls::makeWind(w, utf8FromCp437(title), tr, lc, wide, rows, fcol, border);
    }
    void printWhot(const std::string& text, int row, int col, int hotPos, int hcol) override {
        FormCalls::printWhot(utf8FromCp437(text), row, col, hotPos, hcol);
    }
    void aprint(int numRows, const std::string& text, int row, int col, int attr) override {
        FormCalls::aprint(numRows, utf8FromCp437(text), row, col, attr);
    }
};

}  // namespace

Utf8Fields::Utf8Fields() : before_(textEncoding()) {
    setTextEncoding(TextEncoding::Utf8);
}

Utf8Fields::~Utf8Fields() {
    setTextEncoding(before_);
}

FormCalls& Utf8Fields::calls() const {
    static Utf8FormCalls calls;
    return calls;
}

int runnerMain(const Options& options, std::string& out, std::string& err, void (*startTerminal)()) {
    const LoadedForm loaded = loadFormFile(options.file);
    if (!loaded.ok()) {
        // The loader's message: its lines, their outside text already escaped.
        err += "pavix-run: " + visibleLines(loaded.error);
        return kExitUsage;
    }
    if (options.mode == Mode::Check) {
        const std::vector<std::string> found = checkForm(loaded.form);
        bool fault = false;
        for (const std::string& line : found) {
            out += options.file + ": " + line + "\n";
            if (line.rfind("warning: ", 0) != 0) fault = true;
        }
        return fault ? kExitCancel : kExitOk;
    }
    std::string error;
    std::vector<std::string> values = startingValues(loaded.form, options.sets, error);
    if (error.empty()) error = cannotRun(loaded.form, options);
    if (!error.empty()) {
        err += "pavix-run: " + visibleText(options.file + ": " + error) + "\n";
        return kExitUsage;
    }
    if (options.mode == Mode::Show) {
        out += options.svg ? formSvg(loaded.form, values, options.mono)
                           : showForm(loaded.form, values, options.color, options.mono);
        return kExitOk;
    }
    if (options.plain) {
        const Outcome o = plainRun(loaded.form, std::move(values), options, standardLineIo());
        out += options.json ? jsonOutput(loaded.form, o) : shellOutput(loaded.form, o, options.prefix);
        return o.status;
    }
    if (startTerminal) {
        startTerminal();
        // A form placed below the rows of this screen: the sizes it needs, and how to get one.
        const int rows = formScreenRows(loaded.form, options.mono);
        if (SCRNROWS() < rows) {
            const int had = SCRNROWS();
            releaseBackendAtExit();  // the program ends with the message
            err += "pavix-run: " + visibleText(options.file) + ": " + screenSizesNeeded(rows) +
                   ", and the screen here has " + std::to_string(had) + " rows: make the terminal at least " +
                   std::to_string(rows) + " lines tall, or set PAVIX_ROWS=" + std::to_string(rows) + "\n";
            return kExitTerminal;
        }
    }
    const Outcome o = runForm(loaded.form, std::move(values), options);
    out += options.json ? jsonOutput(loaded.form, o) : shellOutput(loaded.form, o, options.prefix);
    return o.status;
}

}  // namespace pavix::run
