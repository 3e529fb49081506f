// pavix-run's arguments: the usage and version texts and the command line read into Options.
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

// Turns the command line into an Options value or an error text, and holds the usage and version
// texts. parseArguments feeds the words to getopt_long, stores each option as it comes, then takes
// the form file and last checks the combinations that need the whole line. The option codes link
// kLongOptions, the switch and optionName, which turns a code back into its name for messages. On
// failure the Options come back partly filled, so a caller must look at error before using them.
const char* usageText() {
    return "Usage: pavix-run [OPTION]... FORM.FRM\n"
           "       pavix-run --show [--color | --svg] [--set NAME=VALUE]... FORM.FRM\n"
           "       pavix-run --check FORM.FRM\n"
           "Shows a form designed in Pavix in this terminal and runs it: type into the\n"
           "fields, Tab and Shift+Tab move between them (from the last field to the first\n"
           "and back), Alt+letter goes to a field's go-to key, a button ends the form\n"
           "(Enter, Space, its key or a click), Esc cancels it.\n"
           "On leaving, the values go to standard output, one line per text, numeric or\n"
           "date field, quoted for the shell, and a last line naming the button:\n"
           "    CUSTNAME='Smith'\n"
           "    PAVIX_BUTTON='OK'\n"
           "so that a script can run  eval \"$(pavix-run FORM.FRM)\"  (the form itself is\n"
           "shown on the terminal even when the output goes to a pipe).\n"
           "  --set NAME=VALUE  a field's starting value (any number of times); it must\n"
           "                    pass the field's rules as typed input does\n"
           "  --json            the values as one JSON object:\n"
           "                    {\"button\": ..., \"values\": {...}}\n"
           "  --prefix P        put P before every name of the shell output\n"
           "  --cancel NAME     a button that cancels like Esc (any number of times; a\n"
           "                    button named CANCEL always does)\n"
           "  --require NAME    a text, numeric or date field that must not be left empty\n"
           "                    (any number of times): a button or Enter does not end the\n"
           "                    form while it is, and the bottom row says which (Esc and\n"
           "                    cancel buttons end it all the same)\n"
           "  --plain           ask for each field on a line of its own (screen readers,\n"
           "                    serial consoles, scripts): answers from standard input,\n"
           "                    questions on standard error, the same checks and output;\n"
           "                    also when TERM is dumb\n"
           "  --title TEXT      a line of text centred on the top row\n"
           "  --info TEXT       a line of text on the information line (the bottom row)\n"
           "  --no-wrap         Tab stops on the last field and Shift+Tab on the first\n"
           "  --mono            the monochrome colours (also when NO_COLOR is set)\n"
           "  --show            print the form as it looks, without running it\n"
           "  --color           with --show: the colours as terminal escapes\n"
           "  --svg             with --show: an SVG picture of the form's screen cells\n"
           "  --check           report what would go wrong at run time: field codes,\n"
           "                    widths and positions the toolkit refuses, objects outside\n"
           "                    the window or over its border, overlaps, duplicate go-to\n"
           "                    keys, duplicate or blank names, names the shell output\n"
           "                    cannot carry; and, as warnings, names that would overwrite\n"
           "                    the shell's own variables\n"
           "  --help            this text;  --version  the version\n"
           "Option values may follow as the next word or after \"=\" (--set=NAME=VALUE);\n"
           "\"--\" ends the options.\n"
           "Exit status:\n"
           "   0  a button or Enter ended the form (--check: nothing but warnings found)\n"
           "   1  Esc or a cancel button ended it (the values are printed all the same);\n"
           "      --check: something found\n"
           "   2  a bad form file or bad arguments (a --set value the field refuses, too)\n"
           "  70  no terminal the form can be shown on\n"
           "  74  the values or the --show output could not be written\n"
           "  128+N  ended by signal N\n"
           "The manual page: man pavix-run\n";
}

// Ends with a newline, as usageText does, so that either can be printed as it stands.
std::string versionText() {
    return std::string("pavix-run ") + PAVIX_VERSION_STRING + "\n";
}

namespace {

namespace {

// The options' codes for getopt_long, above every character.
enum : int {
    // Starting at 256 keeps these codes apart from 'h' and from the ':' and '?' that getopt_long
    // itself returns, all of which meet in one switch.
    kOptJson = 256,
    kOptColor,
    kOptShow,
    kOptCheck,
    kOptPrefix,
    kOptSet,
    kOptCancel,
    kOptTitle,
    kOptInfo,
    kOptNoWrap,
    kOptMono,
    kOptVersion,
    kOptSvg,
    kOptRequire,
    kOptPlain,
};

// The null flag pointer makes getopt_long return the code in the last column. Two names may share
// a code, as color and colour do; messages then use the one listed first. The entry of nulls ends
// the table and must stay last.
const option kLongOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kOptVersion},
    {"json", no_argument, nullptr, kOptJson},
    {"color", no_argument, nullptr, kOptColor},
    {"colour", no_argument, nullptr, kOptColor},
    {"show", no_argument, nullptr, kOptShow},
    {"check", no_argument, nullptr, kOptCheck},
    {"prefix", required_argument, nullptr, kOptPrefix},
    {"set", required_argument, nullptr, kOptSet},
    {"cancel", required_argument, nullptr, kOptCancel},
    {"title", required_argument, nullptr, kOptTitle},
    {"info", required_argument, nullptr, kOptInfo},
    {"no-wrap", no_argument, nullptr, kOptNoWrap},
    {"mono", no_argument, nullptr, kOptMono},
    {"svg", no_argument, nullptr, kOptSvg},
    {"require", required_argument, nullptr, kOptRequire},
    {"plain", no_argument, nullptr, kOptPlain},
    {nullptr, 0, nullptr, 0},
};

// Looks a code up in kLongOptions and gives the first name with it, so 'h' becomes "--help". A
// code not in the table is taken as a short option's letter: 'x' becomes "-x".
std::string optionName(int code) {
    for (const option& o : kLongOptions)
        if (o.name && o.val == code) return std::string("--") + o.name;
    return std::string("-") + static_cast<char>(code);
}

// A line of text for the screen (--title, --info): UTF-8 of any characters, one row of 80
// columns (a wide character takes two).
bool screenLine(const std::string& what, const std::string& text, std::string& line, std::string& error) {
    line = text;
    // The encoding is checked before the width, so a text that is not valid UTF-8 is reported as
    // such and not by its length. The width is counted as UTF-8 whatever encoding the toolkit is
    // set to: 40 wide characters fill the 80 columns and pass, 41 take 82 and are refused.
    if (const std::string bad = utf8Fault(text); !bad.empty()) error = what + " cannot take " + bad;
    else if (textWidth(line, TextEncoding::Utf8) > 80)
        error = what + " is " + std::to_string(textWidth(line, TextEncoding::Utf8)) +
                " characters long; the screen has 80 columns";
    // Success is read from error itself, so error must be empty on entry; a message left from
    // before would make a good text fail.
    return error.empty();
}

}  // namespace

}  // namespace

// The caller must pass error in empty, since the checks of --title and --info take anything in it
// as their own failure. The first fault found ends the parsing. environmentMono is only the
// starting value of mono: --mono can switch it on, but no option switches it off.
Options parseArguments(const std::vector<std::string>& args, std::string& error, bool environmentMono) {
    Options o;
    o.mono = environmentMono;
    bool show = false, check = false, version = false;
    bool runOnly = false;  // an option that only a run of the form uses
    // The first such option given, named in the message if the form is not to be run.
    std::string runOption;
    // getopt_long takes the first word as the program's name and starts reading at the second, so
    // a name is put in front of the arguments.
    std::vector<std::string> words = {"pavix-run"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of words, so words must not grow or change from here
    // on. getopt_long reorders the pointers only, and the caller's args stay as they were.
    for (std::string& w : words) argv.push_back(w.data());
    // The closing null that C expects behind the last argument; argc does not count it.
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());

    // optind 0 starts getopt afresh (tests parse many command lines in one process).
    optind = 0;
    // Keeps getopt_long from printing its own messages to standard error; the faults are worded
    // below and handed back in error.
    opterr = 0;
    for (;;) {
        int index = -1;
        // The leading colon makes a missing value come back as ':' instead of '?', which is how
        // the two kinds of fault get separate messages below.
        const int c = getopt_long(argc, argv.data(), ":h", kLongOptions, &index);
        if (c == -1) break;
        // optarg is null for an option without a value, and a std::string must not be built from
        // null.
        const std::string value = optarg ? optarg : "";
        // Notes that an option makes sense only when the form runs. The clash with --show or
        // --check is judged after the loop, because those may come later on the line.
        auto usedByRun = [&](int code) {
            runOnly = true;
            if (runOption.empty()) runOption = optionName(code);
        };
        switch (c) {
            // Help returns at once, so nothing after it is read or checked. --version only sets a
            // flag, and a bad option behind it is still reported.
            case 'h': o.mode = Mode::Help; return o;
            case kOptVersion: version = true; break;
            case kOptJson: o.json = true; break;
            case kOptColor: o.color = true; break;
            case kOptShow: show = true; break;
            case kOptCheck: check = true; break;
            case kOptMono: o.mono = true; break;
            case kOptSvg: o.svg = true; break;
            case kOptNoWrap:
                o.wrap = false;
                usedByRun(c);
                break;
            case kOptPlain:
                o.plain = true;
                usedByRun(c);
                break;
            case kOptPrefix:
                // An empty prefix is accepted and puts nothing before the names; any other must
                // pass shellName.
                if (!value.empty() && !shellName(value)) {
                    error = "--prefix must be a shell name (letters, digits and _): " + value;
                    return o;
                }
                o.prefix = value;
                break;
            case kOptSet: {
                const auto eq = value.find('=');
                // Only the first "=" divides the word: "A=B=C" sets A to "B=C", and "A=" sets it
                // to an empty text. "=B" has no name and is refused.
                if (eq == std::string::npos || eq == 0) {
                    error = "--set needs NAME=VALUE, not " + value;
                    return o;
                }
                o.sets.emplace_back(value.substr(0, eq), value.substr(eq + 1));
                break;
            }
            case kOptCancel:
                // An empty name can arrive through "--cancel=", which getopt_long counts as a
                // value given.
                if (value.empty()) {
                    error = "--cancel needs a button name";
                    return o;
                }
                o.cancels.push_back(value);
                usedByRun(c);
                break;
            case kOptRequire:
                if (value.empty()) {
                    error = "--require needs a field name";
                    return o;
                }
                o.required.push_back(value);
                usedByRun(c);
                break;
            case kOptTitle:
                // The text goes straight into o.title, even when it is refused; error then tells
                // the caller not to use it.
                if (!screenLine("--title", value, o.title, error)) return o;
                usedByRun(c);
                break;
            case kOptInfo:
                if (!screenLine("--info", value, o.info, error)) return o;
                usedByRun(c);
                break;
            case ':': {
                static const std::map<int, const char*> kWants = {
                    {kOptPrefix, "a prefix"},      {kOptSet, "NAME=VALUE"}, {kOptCancel, "a button name"},
                    {kOptRequire, "a field name"}, {kOptTitle, "a text"},   {kOptInfo, "a text"}};
                // optopt holds the code of the option whose value is missing, so a closing "--set"
                // gives "--set needs NAME=VALUE". An option that takes a value but has no entry in
                // kWants gets the plain "a value".
                const auto want = kWants.find(optopt);
                error = optionName(optopt) + " needs " + (want == kWants.end() ? "a value" : want->second);
                return o;
            }
            default: {
                // An unknown option, an ambiguous abbreviation, or a value given to an option
                // that takes none.
                const std::string word =
                    optind >= 1 && optind <= argc ? argv[static_cast<std::size_t>(optind - 1)] : "";
                // optopt tells the cases apart. "--json=1" leaves the code of --json there and
                // gives "--json takes no value"; "-x" leaves 'x' and gives "unknown option -x".
                // For an unknown or ambiguous long name it is 0, and the word is quoted up to its
                // "=", so "--bogus=1" is reported as "--bogus".
                if (optopt != 0 && word.rfind("--", 0) == 0) error = optionName(optopt) + " takes no value";
                else if (optopt != 0) error = std::string("unknown option -") + static_cast<char>(optopt);
                else error = "unknown option " + word.substr(0, word.find('='));
                return o;
            }
        }
    }
    // getopt_long has moved the operands behind the options in argv.
    for (int i = optind; i < argc; ++i) {
        const std::string word = argv[static_cast<std::size_t>(i)];
        // An empty o.file stands for no file yet, so an empty operand counts as none.
        if (!o.file.empty()) {
            error = "only one form file, not also " + word;
            return o;
        }
        o.file = word;
    }
    // Answered before the checks below, so --version needs no form file and may stand beside
    // options that would otherwise clash.
    if (version) {
        o.mode = Mode::Version;
        return o;
    }
    // Only the first fault in this order is reported. The test of --svg with --color is reached
    // only when --show is given, since either one without it is caught before.
    if (show && check) error = "--show and --check cannot be used together";
    else if (o.file.empty()) error = "no form file given";
    else if (o.color && !show) error = "--color goes with --show";
    else if (o.svg && !show) error = "--svg goes with --show";
    else if (o.svg && o.color) error = "--svg and --color cannot be used together";
    else if (o.json && (show || check)) error = "--json goes with running the form";
    else if (runOnly && (show || check)) error = runOption + " goes with running the form";
    // The mode is set even when a check above failed; it counts only if error is empty.
    o.mode = show ? Mode::Show : check ? Mode::Check : Mode::Run;
    return o;
}
}  // namespace pavix::run
