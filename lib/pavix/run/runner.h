// pavix-run: a designed form run from the command line. The pieces that need no terminal
// (arguments, the check report, the preview, the output formats) are here so that tests
// can call them; runner/main.cpp runs the form in the terminal.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pavix/forms/form.h>
#include <pavix/forms/formloader.h>
#include <pavix/platform/text.h>
#include <pavix/platform/viewport.h>
#include <pavix/toolkit/tallow.h>

namespace pavix::run {

// The input screen and window a form is run in.
inline constexpr int kFormScreen = 1;
inline constexpr int kFormWindow = 1;

// How the program ends (the statuses scripts expect from dialog and whiptail).
inline constexpr int kExitOk = 0;         // a button or Enter ended the form; --check found nothing
inline constexpr int kExitCancel = 1;     // Esc or a cancel button; --check found a fault
inline constexpr int kExitUsage = 2;      // a bad file or bad arguments
inline constexpr int kExitTerminal = 70;  // no terminal the form can be shown on
inline constexpr int kExitOutput = 74;    // the values or the --show output could not be written

// While one lives the toolkit takes UTF-8 text, so that a form's fields take characters of
// any language (pavix-run and the designer's test run); calls() makes the form's fields with
// its code page 437 texts (restrict strings, go-to keys) given over as UTF-8. The encoding
// before is put back.
class Utf8Fields {
public:
    Utf8Fields();
    ~Utf8Fields();
    Utf8Fields(const Utf8Fields&) = delete;
    Utf8Fields& operator=(const Utf8Fields&) = delete;
    FormCalls& calls() const;

private:
    TextEncoding before_;
};

// The colours pavix-run passes to the form's procedures: the usual scheme, or the
// monochrome one (--mono, or NO_COLOR in the environment).
SetupColours setupColours(bool mono = false);
DisplayColours displayColours(bool mono = false);
// The attribute of the --title and --info lines.
int lineColour(bool mono);

enum class Mode { Run, Show, Check, Help, Version };

struct Options {
    Mode mode = Mode::Run;
    bool json = false;
    bool color = false;
    bool mono = false;
    bool wrap = true;                                       // Tab on the last field goes to the first
    bool svg = false;                                       // --show as an SVG picture
    bool plain = false;                                     // --plain: asked line by line
    std::string prefix;                                     // put before every name of the shell output
    std::vector<std::pair<std::string, std::string>> sets;  // --set NAME=VALUE, in order
    std::vector<std::string> cancels;                       // --cancel NAME: buttons that end with 1
    std::vector<std::string> required;                      // --require NAME: fields that must not be empty
    std::string title, info;                                // --title and --info, code page 437
    std::string file;
};
// Reads the arguments after the program name (as getopt_long does: --opt=value or --opt
// value, options anywhere, "--" ends them). On a mistake `error` says what is wrong, in one
// line. `environmentMono` is whether NO_COLOR asks for the monochrome scheme.
Options parseArguments(const std::vector<std::string>& args, std::string& error, bool environmentMono = false);
const char* usageText();
// The --version line.
std::string versionText();

// The starting values of the form's fields: value x - 1 for field x. Buttons show
// "< NAME >" when it fits their width, mouse-select fields their name, the others start
// empty; --set replaces them (names compared without trailing blanks, in any letter case;
// the value is UTF-8 and becomes code page 437). A value goes through the rules typed input
// does (case, restrict string, number characters and width, date validity, field width);
// an unknown name or a value these rules refuse sets `error` to one line naming the field,
// the value and the rule.
std::vector<std::string> startingValues(const FormModel& form,
                                        const std::vector<std::pair<std::string, std::string>>& sets,
                                        std::string& error);
// Why field x (1-based) would refuse `value` (code page 437) as typed input, or "".
std::string setValueFault(const FormModel& form, int x, const std::string& value);

// What a designer would want to know before running the form: each finding one line.
// Warnings (the form runs, but not with every option) start with "warning: ".
std::vector<std::string> checkForm(const FormModel& form);

// The fewest screen rows (25, 43 or 50) on which the toolkit takes the form, 0 when it
// refuses it on each; and the sentence naming the sizes it needs ("" for 25 rows).
int formScreenRows(const FormModel& form, bool mono = false);
std::string screenSizesNeeded(int rows);

// The cells of the form's window and shadow as they look when it is shown with these values,
// row by row. It draws them on a headless screen of its own: the process-wide backend is
// replaced by it and dropped afterwards, leaving none, and the toolkit is reset before and
// after, so it must not be called while a terminal or another screen is in use.
struct FormCells {
    WindowArea area;
    std::vector<Cell> cells;
    bool brightBackground = false;  // attribute bit 7 is a bright background, not blinking
    Cell at(int row, int col) const { return cells[static_cast<std::size_t>(row * area.width + col)]; }
};
FormCells formCells(const FormModel& form, const std::vector<std::string>& values, bool mono = false);

// The form as it looks when it is shown with these values (plain text in UTF-8, or with
// colours as SGR terminal escapes): the rows and columns of its window and shadow.
std::string showForm(const FormModel& form, const std::vector<std::string>& values, bool color, bool mono = false);

// How a run ended.
struct Outcome {
    int status = 0;      // 0 a button or Enter, 1 Esc or a cancel button
    std::string button;  // name of the button or mouse-select field that ended it, or ""
    std::vector<std::string> values;
};

// Whether a button (or mouse-select field) of this name ends the form with status 1: CANCEL
// in any letter case, and the names given with --cancel (also in any letter case).
bool cancelButton(const std::string& name, const std::vector<std::string>& cancels);

// Fields whose values are printed: text, numeric and date fields.
bool printedField(const FIELDREC& f);
// Whether a name can be a shell variable name: a letter or "_", then letters, digits, "_".
bool shellName(std::string_view name);
// Whether a variable of this name belongs to the shell, the system or pavix-run itself
// (PATH, IFS, LC_*, LD_PRELOAD, PAVIX_BUTTON, ...), in any letter case: setting it with
// eval would change how the script runs.
bool reservedShellName(std::string_view name);
// The names reservedShellName refuses, in capitals, and the beginnings of its families.
std::vector<std::string> reservedShellNames();
std::vector<std::string> reservedShellFamilies();
// A text in single quotes for a POSIX shell; an embedded ' becomes '\''.
std::string shellQuote(std::string_view text);
// A text as a JSON string (UTF-8 in, escapes for '"', '\' and control characters).
std::string jsonString(std::string_view utf8);
// Code page 437 bytes as UTF-8, and UTF-8 as code page 437. The second stops at the first
// character code page 437 has no form for (or at bytes that are not UTF-8): `bad` then names
// it (e.g. "\"€\" (U+20AC)") and the text converted so far is returned.
std::string cp437ToUtf8(std::string_view text);
std::string utf8ToCp437(std::string_view text, std::string& bad);

// The output lines: NAME='value' per printed field, then PAVIX_BUTTON='name'; or one JSON
// object {"button": "...", "values": {"NAME": "value", ...}}.
std::string shellOutput(const FormModel& form, const Outcome& o, const std::string& prefix);
std::string jsonOutput(const FormModel& form, const Outcome& o);

// The first reason the form cannot be run at all (no field that can be edited, a name the
// shell output cannot carry or that would overwrite a shell variable, two printed fields of
// one name, a call the toolkit would refuse, a --require name that is no text, numeric or
// date field of the form), or "".
std::string cannotRun(const FormModel& form, const Options& options);

// The cells a run needs on the terminal: the form's window with its frame and shadow, and the
// screen areas of `lines` (text shown above or below the form), with the screen centred on a
// larger terminal and moved on a smaller one so that these cells show whole.
ScreenNeed runNeed(const WindowArea& window, const std::vector<ScreenArea>& lines = {});

// The first field named with --require (in the order of the form's fields) whose value is
// empty, 0 when none; its "why" for the bottom row: "CUSTNAME must be filled in".
int missingField(const FormModel& form, const std::vector<std::string>& values, const Options& options);
std::string missingText(const FormModel& form, int x);

// --plain (and TERM=dumb): the form asked for on lines of text. Each text, numeric and date
// field that can be edited in turn: its label and name, what it accepts, its value now, then
// a prompt (an empty answer keeps the value; an answer the field's rules refuse is asked
// again with the reason); then the buttons and mouse-select fields as a numbered choice.
// The end of the input is Esc (status 1). The output is that of a run on the screen.
struct LineIo {
    std::function<bool(std::string&)> readLine;  // false at the end of the input
    std::function<void(const std::string&)> write;
};
Outcome plainRun(const FormModel& form, std::vector<std::string> values, const Options& options, const LineIo& io);
// The answers from standard input, the questions to standard error.
LineIo standardLineIo();
// An answer (UTF-8) for field x as typed input takes it (code page 437, the case rule and the
// number format applied), or "" with `why` set to the reason it is refused.
std::string plainAnswer(const FormModel& form, int x, const std::string& answer, std::string& why);
// Whether TERM names a terminal that cannot show a full screen ("dumb").
bool dumbTerminal(const char* term);
// Whether the cursor can stop on the field (its code has no protected part).
bool editable(const FIELDREC& f);

// Runs the form on the installed backend (toolkit set up, window and screen made, the title
// and information lines shown) until a button, Enter or Esc ends it; the window is removed
// afterwards.
Outcome runForm(const FormModel& form, std::vector<std::string> values, const Options& options = {});

// The whole program for parsed options; `out` gets what goes to standard output, `err` the
// messages. Returns the exit status. Before a form is run, startTerminal (when given)
// installs the backend it runs on; without it the installed one is used.
int runnerMain(const Options& options, std::string& out, std::string& err, void (*startTerminal)() = nullptr);

// Lines of messages (each ended by a newline, the last one too), each shown as visibleText
// shows outside text: for standard error.
std::string visibleLines(const std::string& lines);

}  // namespace pavix::run
