// The values pavix-run takes and gives: which fields are edited and printed, the shell's names
// and quoting, JSON, code page 437, and the starting values from --set.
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
}  // namespace pavix::run
