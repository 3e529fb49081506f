// pavix-run's pieces: arguments, starting values, the check report, the preview and the
// output formats, and the run of a form with FIELDINPUT.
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

#include "svg.h"

namespace pavix::run {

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

std::string versionText() {
    return std::string("pavix-run ") + PAVIX_VERSION_STRING + "\n";
}

bool noColorSet(const char* value) {
    return value != nullptr && *value != '\0';
}

namespace {

// The options' codes for getopt_long, above every character.
enum : int {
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

std::string optionName(int code) {
    for (const option& o : kLongOptions)
        if (o.name && o.val == code) return std::string("--") + o.name;
    return std::string("-") + static_cast<char>(code);
}

std::string utf8Fault(std::string_view text);

// A line of text for the screen (--title, --info): UTF-8 of any characters, one row of 80
// columns (a wide character takes two).
bool screenLine(const std::string& what, const std::string& text, std::string& line, std::string& error) {
    line = text;
    if (const std::string bad = utf8Fault(text); !bad.empty()) error = what + " cannot take " + bad;
    else if (textWidth(line, TextEncoding::Utf8) > 80)
        error = what + " is " + std::to_string(textWidth(line, TextEncoding::Utf8)) +
                " characters long; the screen has 80 columns";
    return error.empty();
}

}  // namespace

Options parseArguments(const std::vector<std::string>& args, std::string& error, bool environmentMono) {
    Options o;
    o.mono = environmentMono;
    bool show = false, check = false, version = false;
    bool runOnly = false;  // an option that only a run of the form uses
    std::string runOption;
    std::vector<std::string> words = {"pavix-run"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());

    // optind 0 starts getopt afresh (tests parse many command lines in one process).
    optind = 0;
    opterr = 0;
    for (;;) {
        int index = -1;
        const int c = getopt_long(argc, argv.data(), ":h", kLongOptions, &index);
        if (c == -1) break;
        const std::string value = optarg ? optarg : "";
        auto usedByRun = [&](int code) {
            runOnly = true;
            if (runOption.empty()) runOption = optionName(code);
        };
        switch (c) {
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
                if (!value.empty() && !shellName(value)) {
                    error = "--prefix must be a shell name (letters, digits and _): " + value;
                    return o;
                }
                o.prefix = value;
                break;
            case kOptSet: {
                const auto eq = value.find('=');
                if (eq == std::string::npos || eq == 0) {
                    error = "--set needs NAME=VALUE, not " + value;
                    return o;
                }
                o.sets.emplace_back(value.substr(0, eq), value.substr(eq + 1));
                break;
            }
            case kOptCancel:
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
                const auto want = kWants.find(optopt);
                error = optionName(optopt) + " needs " + (want == kWants.end() ? "a value" : want->second);
                return o;
            }
            default: {
                // An unknown option, an ambiguous abbreviation, or a value given to an option
                // that takes none.
                const std::string word =
                    optind >= 1 && optind <= argc ? argv[static_cast<std::size_t>(optind - 1)] : "";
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
        if (!o.file.empty()) {
            error = "only one form file, not also " + word;
            return o;
        }
        o.file = word;
    }
    if (version) {
        o.mode = Mode::Version;
        return o;
    }
    if (show && check) error = "--show and --check cannot be used together";
    else if (o.file.empty()) error = "no form file given";
    else if (o.color && !show) error = "--color goes with --show";
    else if (o.svg && !show) error = "--svg goes with --show";
    else if (o.svg && o.color) error = "--svg and --color cannot be used together";
    else if (o.json && (show || check)) error = "--json goes with running the form";
    else if (runOnly && (show || check)) error = runOption + " goes with running the form";
    o.mode = show ? Mode::Show : check ? Mode::Check : Mode::Run;
    return o;
}

namespace {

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

// One object of the form on the screen.
struct Extent {
    std::string what;
    int row = 0, first = 0, last = 0;
};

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
        out.push_back({fieldTitle(form, x), f.ROW, f.COLUMN, f.COLUMN + std::max(f.WIDTH, 1) - 1});
    }
    return out;
}

// ANSI colour numbers of the PC colours 0-7.
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string sgr(int attr) {
    const int fg = attr & 15, bg = (attr >> 4) & 7;
    return "\x1b[0;" + std::to_string(fg >= 8 ? 90 + kAnsi[fg - 8] : 30 + kAnsi[fg]) + ";" +
           std::to_string(40 + kAnsi[bg]) + "m";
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

// Names of the variables the shells set or read (every one the manuals of bash, dash, zsh,
// ksh93 and mksh name, and those busybox ash knows), of those the system and the C library
// read, and of pavix-run's own output; and the families of such names. Names are compared in
// capitals, so zsh's lower-case ones (path, status, argv, ...) are here in capitals. A name
// the shell changes or reads on assignment (SRANDOM, _, status) would not give its value
// back after eval; one it reads later (PS0, PROMPT_COMMAND, ENV, PATH) would change how the
// script or the next prompt runs.
const std::set<std::string, std::less<>> kReservedNames = {
    // clang-format off
    // POSIX and more than one shell
    "PATH", "IFS", "HOME", "PS1", "PS2", "PS3", "PS4", "CDPATH", "ENV", "OPTIND", "OPTARG", "OPTERR",
    "LANG", "LANGUAGE", "SHELL", "TERM", "TERMINFO", "PWD", "OLDPWD", "PPID", "UID", "EUID", "GROUPS",
    "MAIL", "MAILPATH", "MAILCHECK", "FCEDIT", "FPATH", "MANPATH", "LINENO", "RANDOM", "SECONDS",
    "REPLY", "COLUMNS", "LINES", "HISTFILE", "HISTSIZE", "HISTCMD", "TMOUT", "TMPDIR", "SHLVL",
    "EPOCHSECONDS", "EPOCHREALTIME", "PIPESTATUS", "FUNCNAME", "FIGNORE", "TIMEFORMAT", "EDITOR",
    "VISUAL", "HOSTNAME", "_",
    // bash
    "BASH", "BASHOPTS", "BASHPID", "SHELLOPTS", "POSIXLY_CORRECT", "CHILD_MAX", "COMPREPLY", "COPROC",
    "DIRSTACK", "EMACS", "EXECIGNORE", "FUNCNEST", "GLOBIGNORE", "HISTCONTROL", "HISTFILESIZE",
    "HISTIGNORE", "HISTTIMEFORMAT", "HOSTFILE", "HOSTTYPE", "IGNOREEOF", "INPUTRC", "INSIDE_EMACS",
    "MACHTYPE", "MAPFILE", "OSTYPE", "PROMPT_COMMAND", "PROMPT_DIRTRIM", "PS0", "READLINE_ARGUMENT",
    "READLINE_LINE", "READLINE_MARK", "READLINE_POINT", "SRANDOM", "AUTO_RESUME", "HISTCHARS",
    // ksh93 and mksh
    "HISTEDIT", "JOBMAX", "KEYBD", "KSH_VERSION", "EXECSHELL", "KSHEGID", "KSHGID", "KSHUID",
    "KSH_MATCH", "PATHSEP", "PGRP", "USER_ID",
    // zsh: its parameters, those of the zsh/parameter module it loads by itself, of zsh/datetime
    // and of zsh/watch
    "ARGC", "ARGV", "ARGV0", "BAUD", "CORRECT_IGNORE", "CORRECT_IGNORE_FILE", "CPUTYPE",
    "DIRSTACKSIZE", "EGID", "ERRNO", "GID", "HISTORY_IGNORE", "HOST", "KEYBOARD_HACK", "KEYTIMEOUT",
    "LISTMAX", "LOGNAME", "MATCH", "MBEGIN", "MEND", "MODULE_PATH", "NULLCMD", "POSTEDIT", "PROMPT",
    "PROMPT2", "PROMPT3", "PROMPT4", "PROMPT_EOL_MARK", "PSVAR", "READNULLCMD", "REPORTMEMORY",
    "REPORTTIME", "RPROMPT", "RPROMPT2", "RPS1", "RPS2", "SAVEHIST", "SIGNALS", "SPROMPT", "STATUS",
    "STTY", "TERMINFO_DIRS", "TIMEFMT", "TMPPREFIX", "TMPSUFFIX", "TRY_BLOCK_ERROR",
    "TRY_BLOCK_INTERRUPT", "TTY", "TTYIDLE", "USERNAME", "VENDOR", "WORDCHARS", "ZBEEP", "ZDOTDIR",
    "ALIASES", "BUILTINS", "COMMANDS", "DIS_ALIASES", "DIS_BUILTINS", "DIS_FUNCTIONS",
    "DIS_FUNCTIONS_SOURCE", "DIS_GALIASES", "DIS_PATCHARS", "DIS_RESWORDS", "DIS_SALIASES",
    "FUNCFILETRACE", "FUNCSOURCETRACE", "FUNCSTACK", "FUNCTIONS", "FUNCTIONS_SOURCE", "FUNCTRACE",
    "GALIASES", "HISTORY", "HISTORYWORDS", "JOBDIRS", "JOBSTATES", "JOBTEXTS", "MODULES", "NAMEDDIRS",
    "OPTIONS", "PARAMETERS", "PATCHARS", "RESWORDS", "SALIASES", "USERDIRS", "USERGROUPS", "EPOCHTIME",
    "LOGCHECK", "WATCH", "WATCHFMT",
    // the system and the C library
    "NLSPATH", "TZ", "USER", "PAGER", "GLIBC_TUNABLES", "GCONV_PATH",
    // pavix-run's own
    "PAVIX_BUTTON",
    // clang-format on
};
const char* const kReservedFamilies[] = {"LC_", "LD_", "BASH_", "MALLOC_", "COMP_", "ZSH_", "ZLE_"};

}  // namespace

bool editable(const FIELDREC& f) {
    return splitFieldCode(f.CODE).protectedPart < 100;
}

bool printedField(const FIELDREC& f) {
    return f.TYPE == kTextField || f.TYPE == kNumericField || f.TYPE == kDateField;
}

bool shellName(std::string_view name) {
    if (name.empty()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const bool ok = c == '_' || (c < 128 && std::isalpha(c)) || (i > 0 && c < 128 && std::isdigit(c));
        if (!ok) return false;
    }
    return true;
}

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

std::string utf8ToCp437(std::string_view text, std::string& bad) {
    const Cp437Text c = cp437FromUtf8(text);
    bad.clear();
    if (c.ok) return c.text;
    if (c.malformed) {
        static const char kHex[] = "0123456789ABCDEF";
        const unsigned char b = static_cast<unsigned char>(c.bytes.empty() ? 0 : c.bytes[0]);
        bad = std::string("the byte 0x") + kHex[b >> 4] + kHex[b & 15] + " (not UTF-8)";
    } else {
        bad = describeChar(c.character);
    }
    return c.text;
}

std::vector<std::string> reservedShellNames() {
    return {kReservedNames.begin(), kReservedNames.end()};
}

std::vector<std::string> reservedShellFamilies() {
    return {std::begin(kReservedFamilies), std::end(kReservedFamilies)};
}

bool reservedShellName(std::string_view name) {
    const std::string up = upper(std::string(name));
    if (kReservedNames.count(up)) return true;
    for (const char* family : kReservedFamilies)
        if (up.rfind(family, 0) == 0) return true;
    return false;
}

bool cancelButton(const std::string& name, const std::vector<std::string>& cancels) {
    const std::string up = upper(name);
    if (up == "CANCEL") return true;
    for (const std::string& c : cancels) {
        std::string bad;
        if (upper(utf8ToCp437(c, bad)) == up && bad.empty()) return true;
    }
    return false;
}

std::string setValueFault(const FormModel& form, int x, const std::string& value) {
    const FIELDREC& f = fieldOf(form, x);
    const FieldCall call = setupCalls(form, kFormScreen, setupColours())[static_cast<std::size_t>(x - 1)];
    const FieldCodeParts parts = splitFieldCode(call.cd);
    const int format = parts.format;
    const std::string v = trimBlanks(value);
    // The value is UTF-8, as the fields take it: characters of any language, no control
    // characters and nothing that takes no cell.
    if (const std::string bad = utf8Fault(v); !bad.empty()) return "cannot take " + bad;
    // Widths count cells: a wide character (日, Ａ) takes two.
    const std::string width = std::to_string(f.WIDTH);
    const int cells = textWidth(v, TextEncoding::Utf8);
    const bool wide = cells != static_cast<int>(characters(v).size());
    const std::string tooLong =
        wide ? "is " + width + " cells wide; the value takes " + std::to_string(cells) + " (a wide character takes two)"
             : "is " + width + " characters wide; the value has " + std::to_string(cells);

    if (f.TYPE == kNumericField) {
        const bool real = format == 30 || format == 40;
        const int decimals = real ? 30 : format % 10;
        bool good = true;
        for (std::size_t i = 0; i < v.size(); ++i) {
            const char c = v[i];
            if (c == '-') good = good && i == 0;
            else if (c == '.') good = good && decimals > 0 && v.find('.') == i;
            else good = good && c >= '0' && c <= '9';
        }
        if (!good)
            return decimals == 0 ? "takes a whole number (digits, a \"-\" in front)"
                                 : "takes a number (digits, a \"-\" in front, one \".\")";
        if (cells > f.WIDTH) return tooLong;
        const std::string shown =
            trimLeft(formatNumber(v, decimals, (format >= 10 && format <= 16) || format == 40, f.WIDTH, '.'));
        if (static_cast<int>(shown.size()) > f.WIDTH)
            return "is " + width + " characters wide; the number shows as " + shown;
        return "";
    }
    if (f.TYPE == kDateField) {
        const std::string order = f.WIDTH == 8 ? "MM-DD-YY" : "MM-DD-YYYY";
        const bool digits = v.find_first_not_of("0123456789-") == std::string::npos;
        if (v.empty()) return "";
        if (!digits || static_cast<int>(v.size()) > f.WIDTH || !validDate(v, f.WIDTH, 1))
            return "takes a date " + order + " (a day of the calendar, years 1901 to 2099)";
        return "";
    }
    // Text, and the texts buttons and mouse-select fields show.
    const bool text = f.TYPE == kTextField;
    const int rule = !text ? 0 : format == 17 ? 1 : format == 27 ? 2 : 0;
    const bool restricted = text && parts.protectedPart == 0 && parts.classPart != 30000 && !call.restrict.empty();
    // The restrict string (code page 437 in the file) matches characters, after the case rule.
    const std::u32string allowed = characters(cp437ToUtf8(call.restrict));
    for (char32_t c : characters(v)) {
        const char32_t typed = rule == 1 ? upperCase(c) : rule == 2 ? lowerCase(c) : c;
        if (restricted && allowed.find(typed) == std::u32string::npos)
            return "takes only the characters \"" + cp437ToUtf8(call.restrict) + "\", not " + describeChar(typed);
    }
    if (cells > f.WIDTH) return tooLong;
    return "";
}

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
            if (static_cast<int>(v.size()) > f.WIDTH) v = name;
        } else if (f.TYPE == kMouseSelectField) {
            v = name;
        }
        values.push_back(cp437ToUtf8(v));  // the values are UTF-8, as the fields run
    }
    for (const auto& [name, value] : sets) {
        std::string bad;
        const std::string want = upper(utf8ToCp437(name, bad));
        const std::string set = "--set " + visibleText(name) + "=" + visibleText(value) + ": ";
        bool found = false;
        for (int x = 1; x <= form.NUMINPT && bad.empty(); ++x) {
            if (upper(fieldOf(form, x).NAME.trimmed()) != want) continue;
            found = true;
            if (const std::string fault = setValueFault(form, x, value); !fault.empty()) {
                error = set + fieldTitle(form, x) + " " + fault;
                return values;
            }
            values[static_cast<std::size_t>(x - 1)] = value;
        }
        if (!found) {
            error = "--set: the form has no field named " + visibleText(name);
            return values;
        }
    }
    return values;
}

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

int formScreenRows(const FormModel& form, bool mono) {
    for (int rows : {25, 43, 50})
        if (formProblems(form, setupColours(mono), displayColours(mono), rows).empty()) return rows;
    return 0;
}

std::string screenSizesNeeded(int rows) {
    if (rows == 43) return "the form needs a screen of 43 or 50 rows (80x43 or 80x50)";
    if (rows == 50) return "the form needs a screen of 50 rows (80x50)";
    return "";
}

std::vector<std::string> checkForm(const FormModel& form) {
    std::vector<std::string> out;
    // Rows below 25 are no fault: the form needs a larger screen, which is said as a note.
    const int rows = formScreenRows(form);
    for (const FormProblem& p : formProblems(form, setupColours(), displayColours(), rows == 0 ? 50 : rows))
        out.push_back(cp437ToUtf8(p.what));

    const FormHeader& h = form.FORMHEADER;
    const int bottom = h.TOP_ROW + h.ROWS - 1, right = h.LEFT_COLUMN + h.WIDTH - 1;
    const std::vector<Extent> all = extents(form);
    for (const Extent& e : all) {
        const bool inside =
            e.row >= h.TOP_ROW && e.row <= bottom - 1 && e.first >= h.LEFT_COLUMN + 1 && e.last <= right - 1;
        if (inside) continue;
        const bool touches = e.row >= h.TOP_ROW && e.row <= bottom && e.last >= h.LEFT_COLUMN && e.first <= right;
        out.push_back(e.what + " at row " + std::to_string(e.row) + ", columns " + std::to_string(e.first) + "-" +
                      std::to_string(e.last) + (touches ? ": over the window's border" : ": outside the window"));
    }
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j)
            if (all[i].row == all[j].row && all[i].first <= all[j].last && all[j].first <= all[i].last)
                out.push_back(all[i].what + " and " + all[j].what + " overlap on row " + std::to_string(all[i].row));

    std::map<std::string, int> names, keys;
    std::vector<std::string> warnings;
    for (int x = 1; x <= form.NUMINPT; ++x) {
        const FIELDREC& f = fieldOf(form, x);
        const std::string name = f.NAME.trimmed();
        const std::string title = fieldTitle(form, x);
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
    if (rows > 25) warnings.push_back("warning: " + screenSizesNeeded(rows));
    out.insert(out.end(), warnings.begin(), warnings.end());
    return out;
}

std::string cannotRun(const FormModel& form, const Options& options) {
    const int rows = formScreenRows(form, options.mono);
    const std::vector<FormProblem> problems =
        formProblems(form, setupColours(options.mono), displayColours(options.mono), rows == 0 ? 50 : rows);
    if (!problems.empty()) return cp437ToUtf8(problems.front().what);
    bool open = false;
    for (int x = 1; x <= form.NUMINPT; ++x)
        if (editable(fieldOf(form, x))) open = true;
    if (!open && options.mode == Mode::Run) return "the form has no field that can be edited";
    if (options.mode != Mode::Run) return "";
    for (const std::string& name : options.required) {
        std::string bad;
        const std::string want = upper(utf8ToCp437(name, bad));
        bool found = false;
        for (int x = 1; x <= form.NUMINPT && bad.empty() && !found; ++x)
            found = printedField(fieldOf(form, x)) && upper(fieldOf(form, x).NAME.trimmed()) == want;
        if (!found) return "--require: the form has no text, numeric or date field named " + visibleText(name);
    }
    std::map<std::string, int> printed;
    for (int x = 1; x <= form.NUMINPT; ++x) {
        const FIELDREC& f = fieldOf(form, x);
        if (!printedField(f)) continue;
        const std::string name = f.NAME.trimmed();
        // The output would carry two values under one name (and --set could not tell them apart).
        if (auto [it, fresh] = printed.emplace(upper(name), x); !fresh)
            return fieldTitle(form, x) + ": the same name as field " + std::to_string(it->second) +
                   "; the output cannot carry both";
        if (options.json) continue;
        if (!shellName(name)) return fieldTitle(form, x) + ": the name is not a shell variable name; use --json";
        // PAVIX_BUTTON takes the prefix too, so it collides whatever the prefix is.
        if (reservedShellName(options.prefix + name) || upper(name) == "PAVIX_BUTTON")
            return fieldTitle(form, x) + ": the shell output would set the shell's own variable " + options.prefix +
                   name + "; use --prefix or --json";
    }
    return "";
}

FormCells formCells(const FormModel& form, const std::vector<std::string>& values, bool mono) {
    const int rows = formScreenRows(form, mono);
    useHeadless(rows == 0 ? 50 : rows);
    resetToolkit();
    prepareToolkit(mono);
    SCREENINIT(kFormScreen, SCRNROWS(), "E", displayColours(mono).HCOL);
    formDisplay(form, kFormWindow, displayColours(mono));
    {
        const Utf8Fields utf8;
        formSetup(form, kFormScreen, setupColours(mono), utf8.calls());
        for (int x = 1; x <= form.NUMINPT; ++x) SHOWFIELD(kFormScreen, x, values[static_cast<std::size_t>(x - 1)]);
    }
    FormCells out;
    out.area = windowArea(kFormWindow);
    out.brightBackground = display().brightBackground == 1;
    for (int r = out.area.top; r < out.area.top + out.area.rows; ++r)
        for (int c = out.area.left; c < out.area.left + out.area.width; ++c) out.cells.push_back(cellAt(r, c));
    // The rows as a terminal shows them: a wide character cut in two is a space.
    for (int r = 0; r < out.area.rows; ++r) showableRow(out.cells.data() + r * out.area.width, out.area.width);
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
            if (color && cell.attr != attr) {
                attr = cell.attr;
                line += sgr(attr);
            }
            if (cell.form() != kCellWideTail) appendUtf8(line, cellUnicode(cell.form()));  // a wide one once
        }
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
    for (const ScreenArea& line : lines) need.area = unite(need.area, line);
    need.centre = true;
    return need;
}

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

std::string shellOutput(const FormModel& form, const Outcome& o, const std::string& prefix) {
    std::string out;
    for (int x = 1; x <= form.NUMINPT; ++x) {
        const FIELDREC& f = fieldOf(form, x);
        if (!printedField(f)) continue;
        out +=
            prefix + f.NAME.trimmed() + "=" + shellQuote(trimBlanks(o.values[static_cast<std::size_t>(x - 1)])) + "\n";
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
               jsonString(trimBlanks(o.values[static_cast<std::size_t>(x - 1)]));
    }
    return out + "}}\n";
}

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
