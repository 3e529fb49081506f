// pavix-run: a designed form run from the command line. The pieces that need no terminal
// (arguments, the check report, the preview, the output formats) are here so that tests
// can call them; runner/main.cpp runs the form in the terminal.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pavix/forms/form.h>
#include <pavix/forms/formloader.h>
#include <pavix/platform/viewport.h>
#include <pavix/toolkit/tallow.h>

namespace pavix::run {

// The input screen and window a form is run in.
inline constexpr int kFormScreen = 1;
inline constexpr int kFormWindow = 1;

// The colours pavix-run passes to the form's procedures.
SetupColours setupColours();
DisplayColours displayColours();

enum class Mode { Run, Show, Check, Help };

struct Options {
    Mode mode = Mode::Run;
    bool json = false;
    bool color = false;
    std::string prefix;                                     // put before every name of the shell output
    std::vector<std::pair<std::string, std::string>> sets;  // --set NAME=VALUE, in order
    std::string file;
};
// Reads the arguments after the program name. On a mistake `error` says what is wrong.
Options parseArguments(const std::vector<std::string>& args, std::string& error);

const char* usageText();

// The starting values of the form's fields: value x - 1 for field x. Buttons show
// "< NAME >" when it fits their width, mouse-select fields their name, the others start
// empty; --set replaces them (names compared without trailing blanks, in any letter case;
// the value is UTF-8 and becomes code page 437). An unknown name sets `error`.
std::vector<std::string> startingValues(const FormModel& form,
                                        const std::vector<std::pair<std::string, std::string>>& sets,
                                        std::string& error);

// What a designer would want to know before running the form: each finding one line.
std::vector<std::string> checkForm(const FormModel& form);

// The cells of the form's window and shadow as they look when it is shown with these values
// (drawn on a headless screen), row by row.
struct FormCells {
    WindowArea area;
    std::vector<Cell> cells;
    bool brightBackground = false;  // attribute bit 7 is a bright background, not blinking
    Cell at(int row, int col) const { return cells[static_cast<std::size_t>(row * area.width + col)]; }
};
FormCells formCells(const FormModel& form, const std::vector<std::string>& values);

// The form as it looks when it is shown with these values (plain text in UTF-8, or with
// colours as SGR terminal escapes): the rows and columns of its window and shadow.
std::string showForm(const FormModel& form, const std::vector<std::string>& values, bool color);

// How a run ended.
struct Outcome {
    int status = 0;      // 0 a button or Enter, 1 Esc
    std::string button;  // name of the button or mouse-select field that ended it, or ""
    std::vector<std::string> values;
};

// Fields whose values are printed: text, numeric and date fields.
bool printedField(const FIELDREC& f);
// Whether a name can be a shell variable name: a letter or "_", then letters, digits, "_".
bool shellName(std::string_view name);
// A text in single quotes for a POSIX shell; an embedded ' becomes '\''.
std::string shellQuote(std::string_view text);
// A text as a JSON string (UTF-8 in, escapes for '"', '\' and control characters).
std::string jsonString(std::string_view utf8);
// Code page 437 bytes as UTF-8, and UTF-8 as code page 437 ('?' for what it lacks).
std::string cp437ToUtf8(std::string_view text);
std::string utf8ToCp437(std::string_view text);

// The output lines: NAME='value' per printed field, then PAVIX_BUTTON='name'; or one JSON
// object {"button": "...", "values": {"NAME": "value", ...}}.
std::string shellOutput(const FormModel& form, const Outcome& o, const std::string& prefix);
std::string jsonOutput(const FormModel& form, const Outcome& o);

// The first reason the form cannot be run at all (no field that can be edited, a name the
// shell output cannot carry, a call the toolkit would refuse), or "".
std::string cannotRun(const FormModel& form, const Options& options);

// The cells a run needs on the terminal: the form's window with its frame and shadow, and the
// screen areas of `lines` (text shown above or below the form), with the screen centred on a
// larger terminal and moved on a smaller one so that these cells show whole.
ScreenNeed runNeed(const WindowArea& window, const std::vector<ScreenArea>& lines = {});

// Runs the form on the installed backend (toolkit set up, window and screen made) until a
// button, Enter or Esc ends it; the window is removed afterwards.
Outcome runForm(const FormModel& form, std::vector<std::string> values);

// The whole program for parsed options; `out` gets what goes to standard output, `err` the
// messages. Returns the exit status. Before a form is run, startTerminal (when given)
// installs the backend it runs on; without it the installed one is used.
int runnerMain(const Options& options, std::string& out, std::string& err, void (*startTerminal)() = nullptr);

}  // namespace pavix::run
