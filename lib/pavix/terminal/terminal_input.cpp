// Terminal input decoding: bytes to characters and key sequences; key sequences to key
// codes; Esc prefixes to Alt keys; SGR mouse reports (b;x;y then 'M' press or motion, 'm'
// release) to mouse events; bracketed pastes to plain typed characters.
#include "internal/terminal_input.h"

#include <curses.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "../platform/cp437.h"
#include "../platform/kb.h"

namespace pavix {

bool xtermFamily(const std::string& term) {
    static const char* const families[] = {"xterm", "tmux",    "screen", "rxvt",  "alacritty", "foot",
                                           "kitty", "wezterm", "st",     "vte",   "gnome",     "konsole",
                                           "putty", "contour", "mintty", "iterm", "ghostty",   "rio"};
    for (const char* f : families) {
        const size_t n = std::strlen(f);
        if (term.compare(0, n, f) == 0 && (term.size() == n || term[n] == '-' || term[n] == '.')) return true;
    }
    return false;
}

int escDelayMs(const char* escdelay) {
    if (escdelay == nullptr || *escdelay == '\0') return kDefaultEscDelayMs;
    long ms = 0;
    for (const char* p = escdelay; *p; ++p) {
        if (*p < '0' || *p > '9') return kDefaultEscDelayMs;
        ms = ms * 10 + (*p - '0');
        if (ms > 3'600'000) return kDefaultEscDelayMs;  // beyond an hour it is no delay
    }
    return static_cast<int>(ms);
}

void KeyDecoder::key(int code, bool shift, std::vector<InputEvent>& out) {
    InputEvent ev;
    ev.kind = InputEvent::Key;
    ev.code = code;
    ev.shift = shift;
    out.push_back(ev);
}

// A character code page 437 has no form for (or bytes that are not UTF-8): the program
// cannot hold it, so it comes as a refusal rather than as a key.
void KeyDecoder::refused(std::vector<InputEvent>& out, int value) {
    key(value == kNotUtf8 || value < 0 ? 0 : kUnicodeKey + value, false, out);
    out.back().refused = true;
}

void KeyDecoder::flush(std::vector<InputEvent>& out) {
    if (pendingEsc_) {
        pendingEsc_ = false;
        key(kEsc, false, out);
    }
}

void KeyDecoder::mouseReport(char final, std::vector<InputEvent>& out) {
    int b = 0, x = 0, y = 0;
    if (std::sscanf(mouseText_.c_str(), "%d;%d;%d", &b, &x, &y) != 3) return;
    InputEvent ev;
    ev.row = y;
    ev.col = x;
    if (b & 64) return;  // the wheel has no meaning here
    int button = b & 3;
    if (b & 32) {
        ev.kind = InputEvent::MouseMove;
    } else if (final == 'm') {
        ev.kind = InputEvent::MouseRelease;
        ev.button = button == 2 ? 1 : button == 0 ? 0 : 2;
        (button == 2 ? rightDown_ : leftDown_) = false;
    } else {
        if (button == 3) {
            ev.kind = InputEvent::MouseMove;
        } else {
            ev.kind = InputEvent::MousePress;
            ev.button = button == 2 ? 1 : button == 0 ? 0 : 2;
            if (button == 0) leftDown_ = true;
            if (button == 2) rightDown_ = true;
        }
    }
    out.push_back(ev);
}

void KeyDecoder::feed(const RawInput& in, std::vector<InputEvent>& out) {
    if (inMouse_ && mouseItem(in, out)) return;
    // Mouse reports are read inside a paste too: the terminal may send one in the middle.
    if (in.isKeyCode && marker(in.value, out)) return;
    if (paste_ != 0) return pasted(in, out);
    if (in.isKeyCode) return keySequence(in.value, out);
    character(in.value, out);
}

bool KeyDecoder::mouseItem(const RawInput& in, std::vector<InputEvent>& out) {
    if (!in.isKeyCode && (in.value == 'M' || in.value == 'm')) {
        inMouse_ = false;
        mouseReport(static_cast<char>(in.value), out);
        return true;
    }
    if (!in.isKeyCode && ((in.value >= '0' && in.value <= '9') || in.value == ';') && mouseText_.size() < 32) {
        mouseText_.push_back(static_cast<char>(in.value));
        return true;
    }
    inMouse_ = false;  // not a report after all: drop it and read this item normally
    return false;
}

bool KeyDecoder::marker(int code, std::vector<InputEvent>& out) {
    if (code == cfg_.sgrMouse) {
        flush(out);
        inMouse_ = true;
        mouseText_.clear();
        return true;
    }
    if (code == cfg_.pasteStart) {
        flush(out);
        paste_ = ++pastes_;
        return true;
    }
    if (code == cfg_.pasteEnd) {
        paste_ = 0;
        return true;
    }
    return false;
}

void KeyDecoder::pasted(const RawInput& in, std::vector<InputEvent>& out) {
    // Pasted text is typed text only: keys and control characters (Enter, Tab, Esc and the
    // rest) are dropped, so a paste can never act as a command.
    if (in.isKeyCode || (in.value >= 0 && in.value < 32) || in.value == 127) return;
    int b = in.value == kNotUtf8 ? -1 : unicodeToCp437(static_cast<char32_t>(in.value));
    if (b > 0) key(b, false, out);
    else refused(out, in.value);
    out.back().paste = paste_;
}

void KeyDecoder::keySequence(int v, std::vector<InputEvent>& out) {
    flush(out);
    if (v == cfg_.ctrlHome && v > 0) return key(kCtrlHome, false, out);
    if (v == cfg_.ctrlEnd && v > 0) return key(kCtrlEnd, false, out);
    if (v >= KEY_F(1) && v <= KEY_F(10)) return key(scanKey(58 + v - KEY_F(0)), false, out);
    switch (v) {
        case KEY_UP: return key(kUp, false, out);
        case KEY_DOWN: return key(kDown, false, out);
        case KEY_LEFT: return key(kLeft, false, out);
        case KEY_RIGHT: return key(kRight, false, out);
        case KEY_SR: return key(kUp, true, out);
        case KEY_SF: return key(kDown, true, out);
        case KEY_SLEFT: return key(kLeft, true, out);
        case KEY_SRIGHT: return key(kRight, true, out);
        case KEY_HOME: return key(kHome, false, out);
        case KEY_END: return key(kEnd, false, out);
        case KEY_SHOME: return key(kHome, true, out);
        case KEY_SEND: return key(kEnd, true, out);
        case KEY_PPAGE: return key(kPgUp, false, out);
        case KEY_NPAGE: return key(kPgDn, false, out);
        case KEY_IC: return key(kIns, false, out);
        case KEY_DC: return key(kDel, false, out);
        case KEY_BTAB: return key(kShiftTab, false, out);
        case KEY_BACKSPACE: return key(kBackspace, false, out);
        case KEY_ENTER: return key(kEnter, false, out);
        case KEY_RESIZE: {
            InputEvent ev;
            ev.kind = InputEvent::Resize;
            out.push_back(ev);
            return;
        }
        default: return;  // keys the program has no code for
    }
}

bool KeyDecoder::afterEsc(int c, std::vector<InputEvent>& out) {
    pendingEsc_ = false;
    // Esc before Backspace (DEL or ^H) is Alt+Backspace.
    if (c == 127 || c == 8) {
        key(kAltBackspace, false, out);
        return true;
    }
    if (c >= 0 && c < 128) {
        if (int alt = altKeyFor(static_cast<char>(c))) {
            key(alt, false, out);
            return true;
        }
    }
    if (c == 27) {
        key(kEsc, false, out);
        pendingEsc_ = true;
        return true;
    }
    key(kEsc, false, out);  // Esc followed by a key with no Alt form: both count
    return false;
}

void KeyDecoder::character(int c, std::vector<InputEvent>& out) {
    if (pendingEsc_ && afterEsc(c, out)) return;
    if (c == 27) {
        pendingEsc_ = true;
        return;
    }
    if (c == 127) return key(kBackspace, false, out);
    if (c >= 1 && c < 32) return key(c, false, out);
    int b = c == kNotUtf8 ? -1 : unicodeToCp437(static_cast<char32_t>(c));
    if (b > 0) key(b, false, out);
    else refused(out, c);
}

// --- bytes to items ------------------------------------------------------------------

std::vector<ByteDecoder::Sequence> ByteDecoder::builtinSequences() {
    std::vector<Sequence> v = {
        {"\033[<", kSeqSgrMouse},    {"\033[200~", kSeqPasteStart}, {"\033[201~", kSeqPasteEnd},
        {"\033[1;5H", kSeqCtrlHome}, {"\033[1;5F", kSeqCtrlEnd},    {"\033[7^", kSeqCtrlHome},
        {"\033[8^", kSeqCtrlEnd},    {"\033[Z", KEY_BTAB},          {"\033OM", KEY_ENTER},
        {"\033[2~", KEY_IC},         {"\033[3~", KEY_DC},           {"\033[5~", KEY_PPAGE},
        {"\033[6~", KEY_NPAGE},      {"\033[1~", KEY_HOME},         {"\033[4~", KEY_END},
        {"\033[7~", KEY_HOME},       {"\033[8~", KEY_END},          {"\033[1;2H", KEY_SHOME},
        {"\033[1;2F", KEY_SEND},     {"\033[1;2A", KEY_SR},         {"\033[1;2B", KEY_SF},
        {"\033[1;2C", KEY_SRIGHT},   {"\033[1;2D", KEY_SLEFT},      {"\033[a", KEY_SR},
        {"\033[b", KEY_SF},          {"\033[c", KEY_SRIGHT},        {"\033[d", KEY_SLEFT},
    };
    // Cursor keys and Home / End in both cursor-key modes.
    const char* finals = "ABCDHF";
    const int codes[] = {KEY_UP, KEY_DOWN, KEY_RIGHT, KEY_LEFT, KEY_HOME, KEY_END};
    for (int i = 0; i < 6; ++i) {
        v.push_back({std::string("\033[") + finals[i], codes[i]});
        v.push_back({std::string("\033O") + finals[i], codes[i]});
    }
    // F1-F10: xterm, rxvt and the Linux console.
    const char* fkeys[] = {"\033OP",   "\033OQ",   "\033OR",   "\033OS",   "\033[15~",
                           "\033[17~", "\033[18~", "\033[19~", "\033[20~", "\033[21~"};
    for (int i = 0; i < 10; ++i) v.push_back({fkeys[i], KEY_F(i + 1)});
    for (int i = 0; i < 4; ++i) v.push_back({"\033[1" + std::to_string(i + 1) + "~", KEY_F(i + 1)});
    for (int i = 0; i < 5; ++i) v.push_back({std::string("\033[[") + static_cast<char>('A' + i), KEY_F(i + 1)});
    return v;
}

ByteDecoder::ByteDecoder() : seqs_(builtinSequences()) {
    sortSequences();
}

// Sorted by their bytes, so that a lookup is a binary search; of equal sequences the last
// one given stays (it is the one a search through them all in order found last).
void ByteDecoder::sortSequences() {
    std::stable_sort(seqs_.begin(), seqs_.end(),
                     [](const Sequence& a, const Sequence& b) { return a.bytes < b.bytes; });
    std::vector<Sequence> kept;
    kept.reserve(seqs_.size());
    for (size_t i = 0; i < seqs_.size(); ++i)
        if (i + 1 == seqs_.size() || seqs_[i + 1].bytes != seqs_[i].bytes) kept.push_back(std::move(seqs_[i]));
    seqs_ = std::move(kept);
}

void ByteDecoder::addSequences(const std::vector<Sequence>& seqs) {
    // Only sequences that start with Esc: single characters (Backspace as DEL or ^H) are read
    // as characters already. Given last, they win over a built-in one of the same bytes.
    for (const Sequence& q : seqs)
        if (q.bytes.size() >= 2 && q.bytes[0] == '\033') seqs_.push_back(q);
    sortSequences();
}

// The code of the sequence equal to `s` (0 when none), and whether a longer one starts with it.
int ByteDecoder::lookup(const std::string& s, bool& longer) const {
    int code = 0;
    longer = false;
    // The sequences that start with `s` follow one another from the first not below it, the
    // one equal to it first.
    auto it = std::lower_bound(seqs_.begin(), seqs_.end(), s,
                               [](const Sequence& q, const std::string& v) { return q.bytes < v; });
    if (it != seqs_.end() && it->bytes == s) {
        code = it->code;
        ++it;
    }
    longer = it != seqs_.end() && it->bytes.size() > s.size() && it->bytes.compare(0, s.size(), s) == 0;
    return code;
}

void ByteDecoder::feed(const char* bytes, size_t n, std::vector<RawInput>& out) {
    buf_.append(bytes, n);
    process(out, false);
}

void ByteDecoder::expire(std::vector<RawInput>& out) {
    process(out, true);
}

// Takes every complete item from the buffer. With `final`, nothing more will come for what
// is pending: a sequence that is complete wins, anything else is read byte by byte.
void ByteDecoder::process(std::vector<RawInput>& out, bool final) {
    size_t i = 0;
    auto emitChar = [&](int c) { out.push_back(RawInput{false, c}); };
    while (i < buf_.size()) {
        unsigned char c = static_cast<unsigned char>(buf_[i]);
        if (c != 27) {
            if (c < 0x80) {
                emitChar(c);
                ++i;
                continue;
            }
            // UTF-8, read strictly; bytes that are not UTF-8 become one refused item.
            const Utf8Char u = decodeUtf8(std::string_view(buf_).substr(i));
            if (u.status == Utf8Char::Incomplete && !final) break;  // the rest is on its way
            emitChar(u.status == Utf8Char::Ok ? static_cast<int>(u.value) : kNotUtf8);
            i += u.length;
            continue;
        }
        // Esc: the longest known sequence at this point, waiting while one may still come.
        std::string s(1, '\033');
        size_t j = i + 1;
        int code = 0;
        size_t codeLen = 0;
        bool longer = true;
        while (longer && j < buf_.size()) {
            s.push_back(buf_[j++]);
            int c2 = lookup(s, longer);
            if (c2 != 0) {
                code = c2;
                codeLen = s.size();
            }
        }
        if (longer && !final) break;  // a known sequence may still be completed
        if (code != 0) {
            out.push_back(RawInput{true, code});
            i += codeLen;
            continue;
        }
        // Unknown: a CSI sequence (modified keys the program has no code for) is dropped
        // whole, an SS3 one with its final byte; else Esc is a character (an Alt prefix).
        if (i + 1 < buf_.size() && buf_[i + 1] == '[') {
            size_t k = i + 2;
            while (k < buf_.size() && static_cast<unsigned char>(buf_[k]) >= 0x20 &&
                   static_cast<unsigned char>(buf_[k]) < 0x40)
                ++k;
            if (k == buf_.size() && !final) break;
            if (k < buf_.size() && static_cast<unsigned char>(buf_[k]) >= 0x40 &&
                static_cast<unsigned char>(buf_[k]) <= 0x7E) {
                // An X10 mouse report carries three more bytes.
                if (buf_[k] == 'M' && k == i + 2) {
                    if (buf_.size() < k + 4 && !final) break;
                    k = std::min(buf_.size() - 1, k + 3);
                }
                i = k + 1;
                continue;
            }
        } else if (i + 2 < buf_.size() && buf_[i + 1] == 'O') {
            i += 3;
            continue;
        }
        emitChar(27);
        ++i;
    }
    buf_.erase(0, i);
}

void TerminalDecoder::pass(std::vector<InputEvent>& out) {
    for (const RawInput& r : raw_) keys_.feed(r, out);
    raw_.clear();
}

void TerminalDecoder::feed(const char* data, size_t n, std::vector<InputEvent>& out) {
    bytes_.feed(data, n, raw_);
    pass(out);
    // A lone Esc item is decided now only when no bytes are pending behind it.
    if (!bytes_.pending()) keys_.flush(out);
}

void TerminalDecoder::expire(std::vector<InputEvent>& out) {
    bytes_.expire(raw_);
    pass(out);
    keys_.flush(out);
}

}  // namespace pavix
