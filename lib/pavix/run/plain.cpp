// pavix-run --plain: the form asked for field by field on lines of text, for screen readers,
// serial consoles and scripts that cannot drive a full screen. The answers pass the rules
// typed input does, and the output is that of a run on the screen.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <pavix/forms/fieldcode.h>
#include <pavix/platform/cp437.h>
#include <pavix/platform/text.h>
#include <pavix/toolkit/common.h>
#include <pavix/toolkit/inptwind.h>

#include "runner.h"

namespace pavix::run {
namespace {

const FIELDREC& fieldOf(const FormModel& form, int x) {
    return form.FIELDS[static_cast<std::size_t>(x)];
}

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool choice(const FIELDREC& f) {
    return f.TYPE == kButtonField || f.TYPE == kMouseSelectField;
}

// The label that stands left of the field on its row (the nearest), or "".
std::string labelOf(const FormModel& form, const FIELDREC& f) {
    std::string best;
    int bestEnd = 0;
    for (int n = 1; n <= form.NUMTEXT; ++n) {
        const LABELREC& l = form.LABELS[static_cast<std::size_t>(n)];
        const std::string text = l.TEXT.trimmed();
        const int end = l.COLUMN + static_cast<int>(text.size()) - 1;
        if (l.ROW == f.ROW && end < f.COLUMN && end > bestEnd && !text.empty()) {
            best = text;
            bestEnd = end;
        }
    }
    return best;
}

// The number format of a numeric field: decimals (30 real) and zero padding.
struct NumberFormat {
    int decimals = 0;
    bool zeroPad = false;
};
NumberFormat numberFormat(const FIELDREC& f) {
    const int format = splitFieldCode(f.CODE).format;
    if (format == 30 || format == 40) return {30, format == 40};
    return {format % 10, format >= 10 && format <= 16};
}

// What a field accepts, in words.
std::string accepts(const FIELDREC& f) {
    const std::string width = std::to_string(f.WIDTH);
    if (f.TYPE == kDateField) return "a date " + dateOrder(f.WIDTH, 1) + ", years 1901 to 2099";
    if (f.TYPE == kNumericField) {
        const NumberFormat n = numberFormat(f);
        const std::string kind = n.decimals == 0    ? "a whole number"
                                 : n.decimals == 30 ? "a number"
                                 : n.decimals == 1  ? "a number with 1 decimal"
                                                    : "a number with " + std::to_string(n.decimals) + " decimals";
        return kind + ", up to " + width + " characters";
    }
    const int format = splitFieldCode(f.CODE).format;
    std::string text = "text, up to " + width + " characters";
    if (!f.RESTRICT.trimmed().empty() && format != 30) {
        // The restrict string as the field's MAKEFIELD call has it: its blanks count.
        text += ", only the characters \"" + cp437ToUtf8(f.RESTRICT.trimmed()) + "\"";
    }
    if (format == 17) text += ", in capital letters";
    if (format == 27) text += ", in small letters";
    return text;
}

// The value a field holds once typed input has taken `text` (UTF-8, as the fields take it):
// the case rule applied (every letter with a case form), a number formatted as on leaving
// the field.
std::string taken(const FIELDREC& f, const std::string& text) {
    const std::string v = trimBlanks(text);
    if (f.TYPE == kNumericField) {
        if (v.empty()) return v;
        const NumberFormat n = numberFormat(f);
        return trimLeft(formatNumber(v, n.decimals, n.zeroPad, f.WIDTH, '.'));
    }
    if (f.TYPE != kTextField) return v;
    const int format = splitFieldCode(f.CODE).format;
    const int rule = format == 17 ? 1 : format == 27 ? 2 : 0;
    if (rule == 0) return v;
    std::string out;
    for (std::string_view rest = v; !rest.empty();) {
        const Utf8Char c = decodeUtf8(rest);
        const std::size_t len = std::max<std::size_t>(1, c.length);
        if (c.status == Utf8Char::Ok) appendUtf8(out, rule == 1 ? upperCase(c.value) : lowerCase(c.value));
        else out.append(rest.substr(0, len));
        rest.remove_prefix(len);
    }
    return out;
}

}  // namespace

bool dumbTerminal(const char* term) {
    return term != nullptr && std::string(term) == "dumb";
}

std::string plainAnswer(const FormModel& form, int x, const std::string& answer, std::string& why) {
    why.clear();
    const FIELDREC& f = fieldOf(form, x);
    // UTF-8 of any language, as the fields take it (setValueFault says what it cannot hold).
    const std::string& text = answer;
    if (f.TYPE == kDateField && !trimBlanks(text).empty()) {
        // The date's own fault, as the screen's notice gives it.
        why = dateFault(trimBlanks(text), f.WIDTH, 1);
        if (!why.empty()) return "";
    }
    if (const std::string fault = setValueFault(form, x, text); !fault.empty()) {
        why = cp437ToUtf8(f.NAME.trimmed()) + " " + fault;
        return "";
    }
    return taken(f, text);
}

Outcome plainRun(const FormModel& form, std::vector<std::string> values, const Options& options, const LineIo& io) {
    Outcome o;
    values.resize(static_cast<std::size_t>(std::max(form.NUMINPT, 0)));
    std::vector<int> asked, buttons;
    for (int x = 1; x <= form.NUMINPT; ++x) {
        const FIELDREC& f = fieldOf(form, x);
        if (printedField(f) && editable(f)) asked.push_back(x);
        if (choice(f)) buttons.push_back(x);
        // The starting values as the screen would show and hand them back.
        if (printedField(f))
            values[static_cast<std::size_t>(x - 1)] = taken(f, values[static_cast<std::size_t>(x - 1)]);
    }
    const auto say = [&](const std::string& line) { io.write(line + "\n"); };
    // The end of the input is Esc: the form ends cancelled, with the values so far.
    const auto cancel = [&] {
        say("");
        o.status = kExitCancel;
        o.button.clear();
        o.values = values;
        return o;
    };
    if (!options.title.empty()) say(options.title);  // UTF-8 already
    if (!options.info.empty()) say(options.info);
    say(std::to_string(asked.size()) + (asked.size() == 1 ? " field" : " fields") +
        (buttons.empty() ? "" : ", then a choice of buttons") + ". Enter keeps the value shown.");

    const auto ask = [&](int x) {
        const FIELDREC& f = fieldOf(form, x);
        const std::string name = cp437ToUtf8(f.NAME.trimmed());
        const std::string label = cp437ToUtf8(labelOf(form, f));
        say("");
        say((label.empty() ? name : label + " (" + name + ")") + ": " + accepts(f));
        const std::string now = trimBlanks(values[static_cast<std::size_t>(x - 1)]);
        say("Now: " + (now.empty() ? std::string("(empty)") : now));  // values are UTF-8
        for (;;) {
            io.write(name + "> ");
            std::string line;
            if (!io.readLine(line)) return false;
            if (line.empty()) return true;
            std::string why;
            const std::string v = plainAnswer(form, x, line, why);
            if (why.empty()) {
                values[static_cast<std::size_t>(x - 1)] = v;
                return true;
            }
            say("Refused: " + why);
        }
    };
    for (int x : asked)
        if (!ask(x)) return cancel();

    std::string button;
    for (;;) {
        button.clear();
        if (!buttons.empty()) {
            say("");
            std::string list;
            for (std::size_t i = 0; i < buttons.size(); ++i)
                list += (i ? ", " : "") + std::to_string(i + 1) + " " +
                        cp437ToUtf8(fieldOf(form, buttons[i]).NAME.trimmed());
            say("Buttons: " + list);
            for (;;) {
                io.write("Choose 1-" + std::to_string(buttons.size()) + " (Enter: 1)> ");
                std::string line;
                if (!io.readLine(line)) return cancel();
                const std::string t = trimBlanks(line);
                int n = 0;
                if (t.empty()) n = 1;
                else if (t.find_first_not_of("0123456789") == std::string::npos && t.size() <= 3) n = std::stoi(t);
                // A button's name chooses it too.
                for (std::size_t i = 0; i < buttons.size() && n == 0; ++i) {
                    std::string bad;
                    if (upper(utf8ToCp437(t, bad)) == upper(fieldOf(form, buttons[i]).NAME.trimmed()))
                        n = static_cast<int>(i) + 1;
                }
                if (n >= 1 && n <= static_cast<int>(buttons.size())) {
                    button = fieldOf(form, buttons[static_cast<std::size_t>(n - 1)]).NAME.trimmed();
                    break;
                }
                say("Refused: type a number from 1 to " + std::to_string(buttons.size()) + ", or a button's name");
            }
        }
        if (cancelButton(button, options.cancels)) {
            o.status = kExitCancel;
            break;
        }
        const int missing = missingField(form, values, options);
        if (missing == 0) break;
        say("Refused: " + cp437ToUtf8(missingText(form, missing)));
        if (!ask(missing)) return cancel();
    }
    o.button = button;
    o.values = values;
    return o;
}

LineIo standardLineIo() {
    LineIo io;
    // Answers that come from a file or a pipe are not echoed by a terminal: they are written
    // after their prompt, so that the questions read as a dialogue.
    const bool echo = isatty(STDIN_FILENO) == 0;
    io.readLine = [echo](std::string& line) {
        line.clear();
        int c = 0;
        while ((c = std::fgetc(stdin)) != EOF && c != '\n') line += static_cast<char>(c);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const bool got = c != EOF || !line.empty();
        if (echo && got) {
            std::fputs((visibleText(line) + "\n").c_str(), stderr);
            std::fflush(stderr);
        }
        return got;
    };
    io.write = [](const std::string& text) {
        std::fputs(text.c_str(), stderr);
        std::fflush(stderr);
    };
    return io;
}

}  // namespace pavix::run
