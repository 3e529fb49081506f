// INPTWIND: input screens, field definitions, field display and the editing loop.
// While a field is edited its text lives in the screen cells; it is read back into the
// value when the field is left.
#include "inptwind.h"

#include <algorithm>
#include <cstdint>

#include "../platform/kb.h"
#include "../platform/mouse.h"
#include "../platform/screen.h"
#include "../platform/text.h"
#include "common.h"
#include "internal/inptwind_state.h"
#include "internal/tallow_state.h"
#include "tallow.h"

namespace pavix {

// Keeps input screens and their fields in one shared engine object, draws fields into the screen
// cells and runs the keyboard and mouse loop that edits them. INPTINIT must come before
// SCREENINIT, and SCREENINIT before MAKEFIELD, which checks and packs one field at a time.
// FIELDINPUT then redraws the fields and hands a Runner the screen and the caller's values; the
// Runner enters a field, edits it until an action leaves it with a settled value, and picks the
// next field from that action. The field being edited is held twice, as the Runner's copy f_ and
// as the engine's cur record, whose cursor, length and flags change with each key. The code after
// each argument check counts on TOOLERR not returning.
InputEngine& inputEngine() {
    static InputEngine e;
    return e;
}

// Assigns over the same object, so a reference from inputEngine() stays good while its screens,
// current field and settings start afresh.
void resetInputEngine() {
    inputEngine() = InputEngine{};
}

int inputDateFormat() {
    return inputEngine().dateFormat;
}

// The dialog context widens the range at its upper end, so screens above kLastProgramScreen are
// valid only while a dialog is active; a context out of range counts as no dialog.
bool validScreen(int s) {
    int ctx = toolkit().dialogContext;
    if (ctx < kNoDialog || ctx > kMessageBox) ctx = kNoDialog;
    return s >= kFirstProgramScreen && s <= kLastProgramScreen + ctx;
}

int screenLength(int s) {
    return validScreen(s) ? inputEngine().screens[s].length : 0;
}

// An unset or unknown format is read as format 1. Format 5, for example, takes index 4 of the
// string, the dot.
char dateSeparator() {
    int f = inputEngine().dateFormat;
    if (f < 1 || f > 6) f = 1;
    return "-/-/.-"[f - 1];
}

namespace {

InputEngine& E() {
    return inputEngine();
}

// The low ten bits of a field's word hold the 1-based pool position of its restrict string, 0
// meaning none; the flags must stay clear of these bits.
const uint32_t kPoolMask = 1023;

// Option "E" (bit 13 of the alphabet " 1234567890UDE"): Esc ends the input. The bits of
// F1-F10, PgUp and PgDn (1-12) are those keys' action codes.
const uint32_t kEscEndsInput = 1u << 13;
// Option "B" (bit 14 of " 1234567890UDEB"): Backspace on a fixed-choice field ends the input.
const uint32_t kBackspaceEndsInput = 1u << 14;

// Esc with option "E", inside the editing loop: the input ends with kActionEsc once the
// field's value is settled.
constexpr int kActionEscEnds = 28;

// The type is the base code plus 100 for a protected field: 117 is a protected field of base 17.
int baseType(const InputField& f) {
    return f.type % 100;
}
bool isProtected(const InputField& f) {
    return f.type >= 100;
}
bool isFixed(const InputField& f) {
    return (f.word & kFieldFixedChoice) != 0;
}
// Editing skips a protected field, but one that is also fixed choice can be picked with the mouse,
// which ends the input.
bool isMouseSelect(const InputField& f) {
    return isProtected(f) && isFixed(f);
}
// A class of 1 or more ends the run once the field is left. The order of the tests matters: a
// class 2 field carries the kFieldAutoExit bit as well and would otherwise count as class 1.
int fieldClass(const InputField& f) {
    if (isFixed(f)) return 3;
    if (f.word & kFieldClass2) return 2;
    if (f.word & kFieldAutoExit) return 1;
    return 0;
}

bool isTextBase(int b) {
    return b == 7 || b == 17 || b == 27;
}
// Bases 0-6 and 10-16 carry their number of decimals in the last digit; 30 and 40 are numbers too,
// but prepareValue does not format them.
bool isFormattedBase(int b) {
    return (b >= 0 && b <= 6) || (b >= 10 && b <= 16);
}
bool isNumberBase(int b) {
    return isFormattedBase(b) || b == 30 || b == 40;
}
bool validBase(int b) {
    return isTextBase(b) || isNumberBase(b) || b == 8;
}
// For 30 and 40 the result only has to be above 0, so that typeChar accepts a decimal character.
int decimalsOf(int b) {
    if (b >= 0 && b <= 6) return b;
    if (b >= 10 && b <= 16) return b - 10;
    if (b == 30 || b == 40) return 30;
    return 0;
}
bool zeroPadOf(int b) {
    return (b >= 10 && b <= 16) || b == 40;
}

int cellIndex(const InputField& f) {
    return (f.row - 1) * kScreenColumns + f.col - 1;
}

// Outside a-z only these four codes change. lowerChar holds the same pairs the other way round, so
// the two must be altered together.
unsigned char upperChar(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    switch (c) {
        case 129: return 154;
        case 148: return 153;
        case 132: return 142;
        case 164: return 165;
        default: return c;
    }
}

unsigned char lowerChar(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    switch (c) {
        case 154: return 129;
        case 153: return 148;
        case 142: return 132;
        case 165: return 164;
        default: return c;
    }
}

// A value without its blanks; a value of NUL characters only counts as empty.
std::string trimValue(const std::string& v) {
    // NULs are not blanks to trimBlanks, so such a value would otherwise survive as text.
    if (!v.empty() && v.find_first_not_of('\0') == std::string::npos) return "";
    return trimBlanks(v);
}

// Whether a restrict string (in the toolkit's encoding) holds a character (cell form).
bool restrictTakes(const std::string& allowed, uint32_t ch) {
    if (!utf8Text()) return ch < 256 && allowed.find(static_cast<char>(ch)) != std::string::npos;
    const char32_t u = cellUnicode(ch);
    for (std::string_view rest = allowed; !rest.empty();) {
        const Utf8Char c = decodeUtf8(rest);
        if (c.status == Utf8Char::Ok && c.value == u) return true;
        rest.remove_prefix(std::max<size_t>(1, c.length));
    }
    return false;
}

// A character (cell form) after a case rule (1 upper, 2 lower case): in code page 437 the
// classic letters (a-z and the four pairs with umlauts and n-tilde); in UTF-8 every letter
// that has a case form.
uint32_t caseForm(uint32_t ch, int rule) {
    if (rule == 0) return ch;
    if (!utf8Text())
        return ch < 256
                   ? (rule == 1 ? upperChar(static_cast<unsigned char>(ch)) : lowerChar(static_cast<unsigned char>(ch)))
                   : ch;
    const char32_t u = cellUnicode(ch);
    return cellCharFor(rule == 1 ? upperCase(u) : lowerCase(u));
}

// A text after a case rule, in the toolkit's encoding.
std::string caseText(const std::string& v, int rule) {
    if (!utf8Text()) {
        std::string t = v;
        for (char& ch : t) ch = static_cast<char>(caseForm(static_cast<unsigned char>(ch), rule));
        return t;
    }
    std::string t;
    for (std::string_view rest = v; !rest.empty();) {
        const Utf8Char c = decodeUtf8(rest);
        if (c.status == Utf8Char::Ok) appendUtf8(t, rule == 1 ? upperCase(c.value) : lowerCase(c.value));
        else t.append(rest.substr(0, std::max<size_t>(1, c.length)));
        rest.remove_prefix(std::max<size_t>(1, c.length));
    }
    return t;
}

// One character (cell form) as text in the toolkit's encoding, for messages.
std::string charText(uint32_t ch) {
    return cellsText(&ch, 1, textEncoding());
}

// The cells of the character at cell k of a field's cells (2 for a wide one).
int charCells(const std::vector<uint32_t>& t, int k) {
    return k + 1 < static_cast<int>(t.size()) && t[static_cast<size_t>(k) + 1] == kCellWideTail ? 2 : 1;
}

// The value of a field as the screen start (and SHOWFIELD) shows it.
std::string prepareValue(const InputField& f, const std::string& value) {
    std::string v = trimValue(value);
    int b = baseType(f);
    if (b == 17) v = caseText(v, 1);
    if (b == 27) v = caseText(v, 2);
    if (isFormattedBase(b)) v = formatNumber(v, decimalsOf(b), zeroPadOf(b), f.width, E().decimal);
    return v;
}

// Writes the characters of a field: a longer value shows its first characters (text) or
// asterisks (numbers and dates); a shorter one is filled with spaces. Widths count cells: a
// wide character that would pass the field's end is not drawn (a space stands there).
void drawText(const InputField& f, const std::string& v, bool rightAlign = false) {
    const TextEncoding enc = textEncoding();
    const int w = f.width;
    std::vector<uint32_t> t;
    if (textWidth(v, enc) > w) {
        int b = baseType(f);
        t = (isNumberBase(b) || b == 8) ? std::vector<uint32_t>(static_cast<size_t>(w), '*') : textCells(v, enc, w);
    } else {
        t = textCells(v, enc, w);
    }
    if (rightAlign) t.insert(t.begin(), static_cast<size_t>(w) - t.size(), ' ');
    else t.resize(static_cast<size_t>(w), ' ');
    writeCellChars(cellIndex(f), t.data(), w);
}

enum Look { kNormal = 0, kActive = 1, kMouseActive = 2 };

// Paints the attributes of a field: the colour, its hot position and its brackets.
void paintField(const InputScreen& sc, const InputField& f, int look) {
    int attr = f.bcol;
    if (look == kActive) attr = f.actcol;
    // A mouse colour equal to the normal one would leave the bar invisible, so the active colour
    // stands in.
    if (look == kMouseActive) attr = f.mactcol == f.bcol ? f.actcol : f.mactcol;
    const int idx = cellIndex(f);
    writeAttrs(idx, f.width, attr);
    // The mouse bar is one plain colour, without hot position or brackets.
    if (look == kMouseActive) return;
    // MAKEFIELD adds 100 to hp to ask for brackets: 103 means hot position 3 with brackets.
    int hp = f.hp >= 100 ? f.hp - 100 : f.hp;
    if (hp >= 1 && hp <= f.width) {
        int hot;
        // Monochrome has no hot colour, so the normal attribute is reversed by swapping its
        // halves: 0x07 becomes 0x70.
        if (toolkit().mono) {
            int a = f.bcol & 255;
            // Without bright backgrounds, the intensity bit would land on the blink bit after the
            // swap; clearing both first turns 0x0F into 0x70 rather than 0xF0.
            if (!display().brightBackground) a &= ~0x88;
            hot = ((a & 0x0F) << 4) | ((a >> 4) & 0x0F);
        } else {
            hot = (attr & 0xF0) | (sc.hotColor & 15);
        }
        // Must follow the bar, which has just painted this cell too.
        writeAttrs(idx + hp - 1, 1, hot);
    }
    if (look == kActive && f.hp >= 100 && toolkit().bracket != 0) {
        // The brackets take their background from the normal colour, so they stand out from the
        // active bar. Written last, they win over a hot position in the first or last cell.
        int b = (f.bcol & 0xF0) | (toolkit().bracket & 15);
        writeAttrs(idx, 1, b);
        writeAttrs(idx + f.width - 1, 1, b);
    }
}

void setInsertShape(bool insert) {
    bool mono = monochromeMemory();
    if (insert) setCursorShape(mono ? 11 : 6, mono ? 12 : 7);
    else setCursorShape(1, mono ? 12 : 7);
}

// Starts from an empty record, so nothing of the previous field, such as its cursor or a fired
// autoAdvance, carries over.
void loadCurrent(CurrentField& c, int s, int x, const InputField& f) {
    int b = baseType(f);
    c = CurrentField{};
    c.screen = s;
    c.number = x;
    c.type = b;
    c.width = f.width;
    // Only a starting value: setText replaces it with the real text length when the Runner enters
    // the field.
    c.length = f.width;
    c.caseRule = b == 17 ? 1 : b == 27 ? 2 : 0;
    c.numeric = isNumberBase(b) ? 1 : b == 8 ? 2 : 0;
    c.decimals = decimalsOf(b);
    c.zeroPad = zeroPadOf(b);
    // 1 means armed; typeChar raises it to 2 when the last cell is filled, which run reads to tell
    // that from a pressed Enter.
    c.autoAdvance = (f.word & kFieldAutoAdvance) ? 1 : 0;
}

// The field under a screen cell: the first in field order on that row whose columns from
// its column to column + width include the cell.
int fieldUnder(const InputScreen& sc, int row, int col) {
    for (size_t i = 0; i < sc.fields.size(); ++i) {
        const InputField& f = sc.fields[i];
        // The cell just after the field counts too, as the cursor can stand there: column 10 with
        // width 5 answers to 10 through 15. If another field begins at 15, the lower field number
        // wins.
        if (f.row == row && col >= f.col && col <= f.col + f.width) return static_cast<int>(i) + 1;
    }
    return 0;
}

// Only the option characters are folded to upper case, so `letter` must be given in upper case.
bool hasOption(const std::string& options, char letter) {
    for (char ch : options)
        if (upperChar(static_cast<unsigned char>(ch)) == static_cast<unsigned char>(letter)) return true;
    return false;
}

// One run of FIELDINPUT.
class Runner {
public:
    // Screen and values are held by reference and must outlive the run. The fields are counted
    // once, here, so their number must not change while it lasts.
    Runner(int s, InputScreen& sc, std::vector<std::string>& values, bool uMode)
        : s_(s), sc_(sc), values_(values), uMode_(uMode), n_(static_cast<int>(sc.fields.size())) {}

    // Runs from field `start`; returns the action code and the fields of the end.
    int run(int start, int& ending, int& next);

private:
    // Field numbers count from 1; 0, which the search functions return for "none", must not get
    // here.
    InputField& fld(int x) { return sc_.fields[static_cast<size_t>(x - 1)]; }
    CurrentField& cf() { return E().cur; }

    void refuse() {
        if (E().beep) WARNTONE();
    }
    // A refusal with its reason, shown when the program asked for reasons.
    void refuse(const std::string& why, bool always = false) {
        if (always) WARNTONE();
        else refuse();
        if (E().reasons) showNotice(why);
    }
    void placeCursor() { setCursorPos(f_.row, f_.col + cf().cursor); }
    // The field's text (in the toolkit's encoding) and its cells while it is edited; the
    // length and the cursor count cells, and the cursor never rests on a wide character's
    // right half.
    std::string text() { return rowString(f_.row, f_.col, cf().length); }
    void setText(const std::string& t) {
        drawText(f_, t);
        cf().length = std::min(textWidth(t), f_.width);
    }
    std::vector<uint32_t> cells() {
        std::vector<uint32_t> v(static_cast<size_t>(cf().length));
        if (!v.empty()) readCellChars(cellIndex(f_), v.data(), cf().length);
        return v;
    }
    void setCells(std::vector<uint32_t> v) {
        cf().length = static_cast<int>(v.size());
        v.resize(static_cast<size_t>(f_.width), ' ');
        writeCellChars(cellIndex(f_), v.data(), f_.width);
    }
    // The cursor moved off a right half, onto its character.
    void cursorOnCharacter() {
        CurrentField& c = cf();
        if (c.cursor > 0 && c.cursor < c.length) {
            uint32_t ch = 0;
            readCellChars(cellIndex(f_) + c.cursor, &ch, 1);
            if (ch == kCellWideTail) --c.cursor;
        }
    }
    void startCursor();
    void enter();
    int editLoop(int& target);
    int keyAction(int k, int& target);
    int typeChar(uint32_t ch);
    std::string numberRefusal(unsigned char ch, const std::string& shown);
    int arrow(int action);
    int mouseAction(int& target);
    void repaint(int x);
    int findHot(unsigned char ch);
    int readingNeighbour(int x, int step);
    // A character refused because the text encoding cannot hold it: the notice that says so
    // (drawn as UTF-8, so that it can show the character).
    void noticeUnholdable() {
        const char32_t u = takeRefusedCharacter();
        if (u == 0) return;
        static const char kHex[] = "0123456789ABCDEF";
        std::string code = "U+";
        for (int shift = u > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4) code += kHex[(u >> shift) & 15];
        std::string ch;
        if (charWidth(u) >= 1) {
            ch = "\"";
            appendUtf8(ch, u);
            ch += "\" ";
        }
        const TextEncodingScope utf8(TextEncoding::Utf8);
        showNotice(utf8FromCp437(E().unholdable) + " " + ch + "(" + code + ")");
    }
    void waitRelease() {
        while (MOUSELEFT()) {
        }
    }

    int s_;
    InputScreen& sc_;
    std::vector<std::string>& values_;
    bool uMode_;
    int n_;

    int cur_ = 1;
    // A copy made by enter; changes to the screen's field list do not reach it while the field is
    // edited.
    InputField f_;
    int cls_ = 0;
    // What Esc puts back: the value as enter first showed it, after trimming or cutting, not the
    // caller's raw string.
    std::string entryValue_;
    bool firstField_ = true;
    // Set by run after a click and used up by enter: the first key then adds to the text instead
    // of replacing it.
    bool byMouse_ = false;
    // The button was already down when the run began; editLoop handles that press before it looks
    // for a key.
    bool pendingMouse_ = false;
};

void Runner::startCursor() {
    CurrentField& c = cf();
    c.cursor = E().curStart ? 0 : c.length;
    if (isFixed(f_) && f_.cp > 0) c.cursor = std::min(f_.cp - 1, f_.width - 1);
    c.cursor = std::clamp(c.cursor, 0, f_.width);
    cursorOnCharacter();
}

void Runner::enter() {
    f_ = fld(cur_);
    cls_ = fieldClass(f_);
    loadCurrent(cf(), s_, cur_, f_);
    std::string v = values_[static_cast<size_t>(cur_ - 1)];
    if (cf().numeric == 1) v = trimLeft(NUMFORMAT(trimValue(v)));
    if (textWidth(v) > f_.width) {
        if (cf().numeric == 0) v = fitText(v, f_.width);
        else v.clear();
    }
    entryValue_ = v;
    cf().insert = true;
    setText(v);
    startCursor();
    cf().firstKey = E().clears != 0 && !byMouse_;
    paintField(sc_, f_, kActive);
    setInsertShape(true);
    placeCursor();
    // Classic programs start every field with an empty keyboard; keys typed ahead are kept
    // when the program asks (pavix-run, scripted input).
    if (!terminalOptions().keepTypeAhead) KBFLUSH();
    if (!E().unholdable.empty()) takeRefusedCharacter();  // one refused before this field
    pendingMouse_ = false;
    if (firstField_ && MOUSELEFT()) pendingMouse_ = true;
    else waitRelease();
    firstField_ = false;
    byMouse_ = false;
}

// The lowest field number wins when letters repeat, and a blank marks a field without one. A
// protected field can match too; run then goes on to the next open one.
int Runner::findHot(unsigned char ch) {
    unsigned char u = upperChar(ch);
    for (size_t i = 0; i < sc_.hot.size() && static_cast<int>(i) < n_; ++i) {
        unsigned char h = static_cast<unsigned char>(sc_.hot[i]);
        if (h != ' ' && upperChar(h) == u) return static_cast<int>(i) + 1;
    }
    return 0;
}

// The open field after (step 1) or before (step -1) field x in reading order, 0 when none.
int Runner::readingNeighbour(int x, int step) {
    // Row, column and number in one sortable value: field 7 at row 3, column 10 gives 310007. The
    // number decides between fields at the same place.
    auto key = [&](int i) {
        const InputField& f = fld(i);
        return (static_cast<long>(f.row) * 100 + f.col) * 1000 + i;
    };
    long k0 = key(x);
    int best = 0;
    long bestKey = 0;
    // Keeps the closest key on the wanted side. There is no wrap from last to first; the caller
    // handles 0.
    for (int i = 1; i <= n_; ++i) {
        if (i == x || isProtected(fld(i))) continue;
        long k = key(i);
        if (step > 0 ? k <= k0 : k >= k0) continue;
        if (best == 0 || (step > 0 ? k < bestKey : k > bestKey)) {
            best = i;
            bestKey = k;
        }
    }
    return best;
}

// With option S, the arrow keys, Ctrl+Home and Ctrl+End cannot leave the field; Tab, Enter and the
// hot characters still can.
int Runner::arrow(int action) {
    if (sc_.stay) {
        WARNTONE();
        return 0;
    }
    return action;
}

// Why a number field refuses a character typed into `shown`.
std::string Runner::numberRefusal(unsigned char ch, const std::string& shown) {
    const CurrentField& c = cf();
    const char d = E().decimal;
    if (ch == '-') return shown.find('-') != std::string::npos ? "One minus sign only" : "A minus sign only in front";
    if (ch == static_cast<unsigned char>(d))
        return c.decimals > 0 ? std::string("One \"") + d + "\" only" : "A whole number here";
    if (c.decimals > 0) return std::string("Only a number here: digits, a minus sign in front, one \"") + d + "\"";
    return "Only a whole number here: digits, a minus sign in front";
}

// Types a character (its cell form) into an ordinary field.
int Runner::typeChar(uint32_t ch) {
    CurrentField& c = cf();
    ch = caseForm(ch, c.caseRule);
    const bool clearing = c.firstKey && c.length > 0;
    const std::string shown = clearing ? std::string() : text();
    uint32_t pool = static_cast<uint32_t>(f_.word) & kPoolMask;
    if (pool != 0) {
        size_t at = pool - 1;
        size_t len = at < sc_.pool.size() ? static_cast<unsigned char>(sc_.pool[at]) : 0;
        std::string allowed = len ? sc_.pool.substr(at + 1, len) : std::string();
        if (!restrictTakes(allowed, ch)) {
            // A long list of characters would say less than the one refused.
            refuse(textWidth(allowed) <= 40 ? "Only these characters here: " + allowed
                                            : "This field does not take \"" + charText(ch) + "\"");
            return 0;
        }
    }
    if (c.numeric == 1) {
        const char d = E().decimal;
        bool ok = (ch >= '0' && ch <= '9') || ch == '-' || ch == static_cast<unsigned char>(d);
        if (ch == '-') ok = (c.firstKey || c.cursor == 0) && shown.find('-') == std::string::npos;
        if (ch == static_cast<unsigned char>(d)) ok = c.decimals > 0 && shown.find(d) == std::string::npos;
        if (!ok) {
            refuse(numberRefusal(ch < 256 ? static_cast<unsigned char>(ch) : '?', shown));
            return 0;
        }
    } else if (c.numeric == 2) {
        if (!((ch >= '0' && ch <= '9') || ch == static_cast<unsigned char>(dateSeparator()))) {
            refuse(std::string("Only digits and \"") + dateSeparator() + "\" here: a date " +
                   dateOrder(c.width, E().dateFormat));
            return 0;
        }
    }
    if (c.firstKey) {
        if (clearing) {
            setText("");
            c.cursor = 0;
        }
        c.firstKey = false;
    }
    // Insert: the rest moves right. Overwrite: the character under the cursor is replaced and
    // the rest moves by the difference of their widths. Either is refused when the text
    // would no longer fit (a wide character does not fit the last cell).
    std::vector<uint32_t> t = cells();
    const int w = cellCharWidth(ch);
    const int old = !c.insert && c.cursor < c.length ? charCells(t, c.cursor) : 0;
    if (c.insert ? c.length + w > c.width : (c.cursor >= c.width || c.length - old + w > c.width)) {
        refuse("The field is full", true);
        return 0;
    }
    const auto at = t.begin() + c.cursor;
    t.erase(at, at + old);
    if (w == 2) t.insert(t.begin() + c.cursor, {ch, kCellWideTail});
    else t.insert(t.begin() + c.cursor, ch);
    setCells(std::move(t));
    c.cursor += w;
    if (c.cursor >= c.width && c.autoAdvance == 1) {
        c.autoAdvance = 2;
        return kActionEnter;
    }
    return 0;
}

int Runner::keyAction(int k, int& target) {
    CurrentField& c = cf();
    const bool fixed = cls_ == 3;
    if (char a = altChar(k)) {
        target = findHot(static_cast<unsigned char>(a));
        if (target) return kActionHotChar;
        refuse(std::string("No field has the go-to key Alt+") +
               static_cast<char>(upperChar(static_cast<unsigned char>(a))));
        return 0;
    }
    switch (k) {
        case kEnter: return kActionEnter;
        case kTab: return kActionForward;
        case kShiftTab: return kActionBackward;
        case kEsc:
            if (sc_.options & kEscEndsInput) return kActionEscEnds;
            return fixed ? 0 : kActionEsc;
        case kSpace:
            if (fixed) return kActionSpace;
            if (c.firstKey) {
                setText("");
                c.cursor = 0;
                c.firstKey = false;
                return 0;
            }
            return typeChar(32);
        case kBackspace:
            if (fixed && (sc_.options & kBackspaceEndsInput)) return kActionBackspace;
            if (fixed || c.cursor == 0) {
                WARNTONE();
                return 0;
            }
            {
                std::vector<uint32_t> t = cells();
                // A wide character goes whole, from its right half.
                const int n = c.cursor >= 2 && t[static_cast<size_t>(c.cursor - 1)] == kCellWideTail ? 2 : 1;
                t.erase(t.begin() + c.cursor - n, t.begin() + c.cursor);
                setCells(std::move(t));
                c.cursor -= n;
                c.firstKey = false;
            }
            return 0;
        case 5:  // Ctrl+E
            if (fixed) {
                WARNTONE();
                return 0;
            }
            setText("");
            c.cursor = 0;
            c.firstKey = false;
            return 0;
        case kLeft:
            if (fixed || c.cursor == 0) return arrow(kActionBackward);
            --c.cursor;
            cursorOnCharacter();  // over a wide character: onto its first cell
            c.firstKey = false;
            return 0;
        case kRight:
            if (fixed || c.cursor >= c.length) return arrow(kActionForward);
            c.cursor += charCells(cells(), c.cursor);
            c.firstKey = false;
            return 0;
        case kUp: return arrow(kActionUp);
        case kDown: return arrow(kActionDown);
        case kCtrlHome: return arrow(kActionFirst);
        case kCtrlEnd: return arrow(kActionLast);
        case kDel:
            if (fixed) {
                refuse();
                return 0;
            }
            if (c.cursor < c.length) {
                std::vector<uint32_t> t = cells();
                const int n = charCells(t, c.cursor);
                t.erase(t.begin() + c.cursor, t.begin() + c.cursor + n);
                setCells(std::move(t));
            }
            c.firstKey = false;
            return 0;
        case kIns:
            if (fixed) {
                refuse();
                return 0;
            }
            c.insert = !c.insert;
            c.firstKey = false;
            setInsertShape(c.insert);
            return 0;
        case kHome:
        case kEnd:
            if (fixed) {
                refuse();
                return 0;
            }
            c.cursor = k == kHome ? 0 : c.length;
            c.firstKey = false;
            return 0;
        case kPgUp:
        case kPgDn: {
            int a = k == kPgUp ? kActionPgUp : kActionPgDn;
            if (sc_.options & (1u << a)) return a;
            refuse();
            return 0;
        }
        default: break;
    }
    if (int a = functionKeyNumber(k)) {
        if (sc_.options & (1u << a)) return a;
        refuse();
        return 0;
    }
    if (k >= 1 && k <= 255) {
        unsigned char ch = static_cast<unsigned char>(k);
        if (ch < 14) {
            WARNTONE();
            return 0;
        }
        if (fixed) {
            target = findHot(upperChar(ch));
            if (target) return kActionHotChar;
            refuse("No field has the key " + charText(upperChar(ch)), true);
            return 0;
        }
        if (ch == 127) return 0;
        return typeChar(ch);
    }
    if (isUnicodeKey(k)) {
        // A character beyond code page 437 (it arrives only under UTF-8 text).
        const uint32_t ch = cellCharFor(keyCharacter(k));
        if (fixed) {
            refuse("No field has the key " + charText(caseForm(ch, 1)), true);
            return 0;
        }
        return typeChar(ch);
    }
    refuse();
    return 0;
}

// Undoes the mouse bar: the field being edited gets its active look back, another one its normal
// look.
void Runner::repaint(int x) {
    paintField(sc_, fld(x), x == cur_ ? kActive : kNormal);
}

// A left-button press: 0 when editing goes on in the field, kActionClick with the field
// released on, kActionOutside for a release outside every field with option "O".
int Runner::mouseAction(int& target) {
    int row = MOUSEROW(), col = MOUSECOL();
    int under = fieldUnder(sc_, row, col);
    auto moveCursor = [&]() {
        cf().cursor = std::clamp(col - f_.col, 0, cf().length);
        cursorOnCharacter();  // a click on a wide character's right half: the character
        cf().firstKey = false;
        placeCursor();
    };
    if (under == cur_ && !isFixed(f_)) {
        moveCursor();
        waitRelease();
        return 0;
    }
    int shown = 0;
    for (;;) {
        row = MOUSEROW();
        col = MOUSECOL();
        under = fieldUnder(sc_, row, col);
        if (under != shown) {
            if (shown) repaint(shown);
            if (under) paintField(sc_, fld(under), kMouseActive);
            shown = under;
        }
        if (!MOUSELEFT()) break;
    }
    row = MOUSEROW();
    col = MOUSECOL();
    under = fieldUnder(sc_, row, col);
    if (shown) repaint(shown);
    placeCursor();
    if (under == 0) return sc_.outside ? kActionOutside : 0;
    if (under == cur_ && !isFixed(f_)) {
        moveCursor();
        return 0;
    }
    target = under;
    return kActionClick;
}

// Edits the current field until an action leaves it with an acceptable value.
int Runner::editLoop(int& target) {
    for (;;) {
        int a = 0;
        target = 0;
        if (pendingMouse_) {
            pendingMouse_ = false;
            a = mouseAction(target);
        } else if (int k = GETKEY()) {
            a = keyAction(k, target);
        } else if (MOUSELEFT()) {
            a = mouseAction(target);
        }
        if (!E().unholdable.empty()) noticeUnholdable();
        placeCursor();
        noticeRound();
        if (a == 0) continue;

        std::string v = text();
        if (a == kActionEsc) {
            // Esc without option "E": back to the value the field had when it was entered.
            setText(entryValue_);
            startCursor();
            cf().firstKey = E().clears != 0;
            if (cf().autoAdvance == 2) cf().autoAdvance = 1;
            placeCursor();
            continue;
        }
        if (a == kActionEscEnds) {
            // Esc ending the input: a value that does not pass the check is not handed back.
            if (!checkFieldValue(v, false)) v = entryValue_;
            a = kActionEsc;
        } else if (!FIELDCHECK(v)) {
            if (E().reasons) showNotice(valueFault(v));
            if (cf().autoAdvance == 2) cf().autoAdvance = 1;
            placeCursor();
            continue;
        }
        values_[static_cast<size_t>(cur_ - 1)] = v;
        drawText(f_, v, cf().numeric == 1);
        paintField(sc_, f_, kNormal);
        if (a == kActionClick && isMouseSelect(fld(target))) E().mouseField = target;
        if (uMode_ && a == kActionForward) a = kActionDown;
        if (uMode_ && a == kActionBackward) a = kActionUp;
        return a;
    }
}

// Each round first skips protected fields, then decides whether to stop, then edits a field and
// works out where to go. Stopping after the skip makes `next` an open field; on the first round
// none of the stop conditions holds, so at least one field is edited.
int Runner::run(int start, int& ending, int& next) {
    cur_ = start;
    int dir = 1;
    int leftClass = 0;
    bool autoFired = false;
    bool outside = false;
    int action = 0;
    ending = start;
    for (;;) {
        // Skips in the direction of the last move, wrapping at both ends. The guard bounds the
        // search, and FIELDINPUT has made sure that an open field exists.
        for (int guard = 0; isProtected(fld(cur_)) && guard < n_; ++guard)
            cur_ = dir > 0 ? cur_ % n_ + 1 : (cur_ == 1 ? n_ : cur_ - 1);
        if (leftClass >= 1 || E().mouseField != 0 || outside) {
            next = cur_;
            return autoFired && action == kActionEnter ? kActionAutoAdvance : action;
        }
        enter();
        int target = 0;
        action = editLoop(target);
        ending = cur_;
        leftClass = cls_;
        autoFired = cf().autoAdvance == 2;
        switch (action) {
            case kActionEnter:
            case kActionDown:
                // Wraps around: with 5 fields, 5 goes to 1 and 2 to 3.
                cur_ = cur_ % n_ + 1;
                dir = 1;
                break;
            case kActionUp:
                cur_ = cur_ == 1 ? n_ : cur_ - 1;
                dir = -1;
                break;
            case kActionFirst:
                cur_ = 1;
                dir = 1;
                break;
            case kActionLast:
                cur_ = n_;
                // Backwards, so that a protected last field leads to the open one before it rather
                // than round to the first.
                dir = -1;
                break;
            case kActionForward:
            case kActionBackward: {
                int nb = readingNeighbour(cur_, action == kActionForward ? 1 : -1);
                // With no neighbour on that side, the same field is entered again.
                if (nb) cur_ = nb;
                dir = action == kActionForward ? 1 : -1;
                break;
            }
            case kActionHotChar:
                cur_ = target;
                dir = 1;
                break;
            case kActionClick:
                cur_ = target;
                ending = target;
                // A click counts as leaving the clicked field: its class, not that of the field
                // edited before, decides whether the run ends.
                leftClass = fieldClass(fld(target));
                byMouse_ = true;
                dir = 1;
                break;
            case kActionOutside: outside = true; break;
            default: break;
        }
        // These keys end the input whatever the field's class, and `next` stays on the field they
        // were pressed in.
        if ((action >= kActionF1 && action <= kActionPgDn) || action == kActionEsc) {
            next = cur_;
            return action;
        }
    }
}

}  // namespace

unsigned char caseRuleChar(unsigned char c, int caseRule) {
    return caseRule == 1 ? upperChar(c) : caseRule == 2 ? lowerChar(c) : c;
}

// Makes a field current without editing it, leaving cur untouched on failure. The length is then
// the full width, as no text has been read.
bool selectInputField(int s, int x) {
    if (!validScreen(s)) return false;
    InputScreen& sc = E().screens[s];
    if (sc.length == 0 || x < 1 || x > static_cast<int>(sc.fields.size())) return false;
    loadCurrent(E().cur, s, x, sc.fields[static_cast<size_t>(x - 1)]);
    return true;
}

void setRefusalReasons(bool on) {
    E().reasons = on;
}

void setUnholdableNotice(const std::string& text) {
    E().unholdable = text;
}

// Odd arguments are brought into range rather than refused. The date format ends up as 1 to 6, and
// SCREENINIT takes 0 as a sign that this call was missed.
void INPTINIT(int dateFmt, int decimal, int curStart, int clears, int beep) {
    InputEngine& e = E();
    e.dateFormat = dateFmt >= 1 && dateFmt <= 6 ? dateFmt : 1;
    e.decimal = decimal < 1 ? ',' : '.';
    e.curStart = curStart >= 1 ? 1 : 0;
    e.clears = clears >= 1 ? 1 : 0;
    e.beep = beep >= 1 ? 1 : 0;
}

void SCREENINIT(int s, int scrLen, const std::string& options, int hotCol) {
    if (E().dateFormat == 0) TOOLERR(9);
    if (!validScreen(s)) TOOLERR(21);
    if (scrLen != 25 && scrLen != 43 && scrLen != 50) TOOLERR(29);
    InputScreen& sc = E().screens[s];
    sc = InputScreen{};
    sc.length = scrLen;
    sc.options = LETTERBITS(options, " 1234567890UDEB");
    sc.stay = hasOption(options, 'S');
    sc.outside = hasOption(options, 'O') && s != kMessageBoxScreen;
    sc.hotColor = hotCol & 15;
}

void MAKEFIELD(int s, int x, int cd, int r, int c, int w, int bcol, int actcol, int mactcol,
               const std::string& restrict, const std::string& hot, int& hp, int cp, int brk) {
    if (!validScreen(s) || E().screens[s].length == 0) TOOLERR(21);
    InputScreen& sc = E().screens[s];
    const int count = static_cast<int>(sc.fields.size());
    if (x < 1 || x > 150 || x > count + 1) TOOLERR(22);
    // A caller's value near the top of the integer range is left as it is rather than wrapped.
    if (brk > 0 && hp <= INT32_MAX - 100) hp += 100;

    // Decode the field code.
    int word = 0;
    int rest = cd;
    if (rest >= 30000) {
        word |= kFieldFixedChoice;
        rest -= 30000;
    } else if (rest >= 20000) {
        word |= kFieldClass2 | kFieldAutoExit;
        rest -= 20000;
    } else if (rest >= 10000) {
        word |= kFieldAutoExit;
        rest -= 10000;
    }
    if (rest > 1140 || rest < 0) TOOLERR(24);
    if (rest >= 1000) {
        word |= kFieldAutoAdvance;
        rest -= 1000;
    }
    bool prot = false;
    if (rest >= 100) {
        prot = true;
        rest -= 100;
    }
    if (!validBase(rest)) TOOLERR(24);
    if (prot) word &= kFieldFixedChoice;

    // Width, position and colours.
    bool widthOk;
    if (isFormattedBase(rest)) widthOk = w >= decimalsOf(rest) + 1 && w <= 15;
    else if (rest == 30 || rest == 40) widthOk = w >= 1 && w <= 15;
    else if (rest == 8) widthOk = w == 8 || w == 10;
    else widthOk = w >= 1 && w <= kScreenColumns - 1;
    if (!widthOk) TOOLERR(25);
    if (r < 1 || r > sc.length || c < 1 || c > kScreenColumns - w) TOOLERR(26);  // w is 1..79 here
    if (bcol == 0 || actcol == 0 || mactcol == 0) TOOLERR(23);

    // The restrict string goes to the pool after the replaced field's string is cut out.
    const bool wantsRestrict = isTextBase(rest) && !prot && !(word & kFieldFixedChoice) && !restrict.empty();
    if (wantsRestrict&& restrict.size() >= 256) TOOLERR(27);
    std::string pool = sc.pool;
    std::vector<InputField> fields = sc.fields;
    int openCount = sc.openCount;
    if (x <= count) {
        InputField& old = fields[static_cast<size_t>(x - 1)];
        if (!isProtected(old)) --openCount;
        uint32_t at = static_cast<uint32_t>(old.word) & kPoolMask;
        if (at != 0 && at - 1 < pool.size()) {
            size_t len = static_cast<unsigned char>(pool[at - 1]);
            pool.erase(at - 1, len + 1);
            for (InputField& f : fields) {
                uint32_t p = static_cast<uint32_t>(f.word) & kPoolMask;
                if (p > at)
                    f.word = static_cast<int>((static_cast<uint32_t>(f.word) & ~kPoolMask) |
                                              (p - static_cast<uint32_t>(len) - 1));
            }
            old.word &= ~static_cast<int>(kPoolMask);
        }
    }
    if (wantsRestrict) {
        uint32_t at = static_cast<uint32_t>(pool.size()) + 1;
        pool += static_cast<char>(restrict.size());
        pool += restrict;
        if (pool.size() >= 1024) TOOLERR(28);
        word |= static_cast<int>(at);
    }

    InputField f;
    f.type = rest + (prot ? 100 : 0);
    f.row = r;
    f.col = c;
    f.width = w;
    f.bcol = bcol & 255;
    f.word = word;
    f.actcol = actcol & 255;
    f.mactcol = mactcol & 255;
    if (word & kFieldFixedChoice) {
        f.hp = hp;
        f.cp = cp;
    }
    if (!prot) ++openCount;

    const char hotChar = hot.empty() ? ' ' : hot[0];
    if (x <= count) {
        fields[static_cast<size_t>(x - 1)] = f;
        if (static_cast<int>(sc.hot.size()) >= x) sc.hot[static_cast<size_t>(x - 1)] = hotChar;
    } else {
        fields.push_back(f);
        sc.hot.resize(static_cast<size_t>(count), ' ');
        sc.hot += hotChar;
    }
    sc.fields = std::move(fields);
    sc.pool = std::move(pool);
    sc.openCount = openCount;
}

// For callers passing a constant hp: the 100 added for brackets goes into a local copy and the
// field, and is not seen by the caller.
void MAKEFIELD(int s, int x, int cd, int r, int c, int w, int bcol, int actcol, int mactcol,
               const std::string& restrict, const std::string& hot, const int& hp, int cp, int brk) {
    int h = hp;
    MAKEFIELD(s, x, cd, r, c, w, bcol, actcol, mactcol, restrict, hot, h, cp, brk);
}

void FIELDINPUT(int s, int& field, const std::string& mode, int& only, int& code, std::vector<std::string>& values,
                int& mouseField) {
    code = 0;
    if (!validScreen(s) || E().screens[s].length == 0) TOOLERR(21);
    InputScreen& sc = E().screens[s];
    const int n = static_cast<int>(sc.fields.size());
    if (static_cast<int>(values.size()) < n) TOOLERR(13);
    if (field < 1 || field > n || only < 0 || only > n) TOOLERR(22);
    if (sc.length != SCRNROWS()) TOOLERR(29);
    if (sc.openCount == 0) TOOLERR(30);
    E().mouseField = 0;

    for (int x = 1; x <= n; ++x) {
        if (only != 0 && only != x) continue;
        const InputField& f = sc.fields[static_cast<size_t>(x - 1)];
        std::string& v = values[static_cast<size_t>(x - 1)];
        v = prepareValue(f, v);
        drawText(f, v);
        paintField(sc, f, kNormal);
    }
    std::string m = mode;
    for (char& ch : m) ch = static_cast<char>(upperChar(static_cast<unsigned char>(ch)));
    if (m == "VIEW") {
        only = field;
        return;
    }

    const int32_t cursor = GETCURS();
    Runner runner(s, sc, values, m == "U");
    int ending = field, next = field;
    code = runner.run(field, ending, next);
    endNotice();
    only = ending;
    field = next;
    mouseField = E().mouseField;
    E().mouseField = 0;
    PUTCURS(cursor);
}

// Draws the value without storing it; a bad screen or field number is ignored rather than raised
// as an error.
void SHOWFIELD(int s, int x, const std::string& value) {
    if (!validScreen(s)) return;
    const InputScreen& sc = E().screens[s];
    if (sc.length == 0 || x < 1 || x > static_cast<int>(sc.fields.size())) return;
    const InputField& f = sc.fields[static_cast<size_t>(x - 1)];
    drawText(f, prepareValue(f, value));
    paintField(sc, f, kNormal);
}

int FIELDAT(int s) {
    if (!validScreen(s)) return 0;
    const InputScreen& sc = E().screens[s];
    if (sc.length == 0) return 0;
    int x = fieldUnder(sc, MOUSEROW(), MOUSECOL());
    // Besides answering, this notes a mouse choice field in the engine, which makes a run in
    // progress stop when its current field is left.
    if (x && isMouseSelect(sc.fields[static_cast<size_t>(x - 1)])) E().mouseField = x;
    return x;
}

void INPTCLOSE(int flag) {
    // Window 21 is the input dialog's own: closing it runs in that dialog's context.
    SavedState keep(toolkit().callerContext);
    // The guard already holds the old context, so it returns even if closing the window ends in an
    // error.
    toolkit().callerContext = kInputDialogCall;
    if (flag > 0) REMOVEWIND(kInputDialogWindow, 1);
    else FREEWIND(kInputDialogWindow);
}

}  // namespace pavix
