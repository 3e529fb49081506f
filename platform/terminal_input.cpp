// Terminal input decoding: ncurses codes to key codes; Esc prefixes to Alt keys; SGR mouse
// reports (b;x;y then 'M' press or motion, 'm' release) to mouse events.
#include "platform/terminal_input.h"

#include <curses.h>

#include <cstdlib>

#include "platform/cp437.h"
#include "platform/kb.h"

namespace pavix {

// Turns raw curses items into key and mouse events, keeping its place between calls. feed takes
// one item at a time and looks first at a mouse report in progress, then at function-key codes,
// then at characters. An Esc is held back in pendingEsc_ until the next item shows whether it
// starts an Alt key; flush, called when input runs dry, releases it as a key. The characters of a
// mouse report gather in mouseText_ until M or m, when mouseReport reads them.
void KeyDecoder::key(int code, bool shift, std::vector<InputEvent>& out) {
    InputEvent ev;
    ev.kind = InputEvent::Key;
    ev.code = code;
    ev.shift = shift;
    out.push_back(ev);
}

void KeyDecoder::flush(std::vector<InputEvent>& out) {
    if (pendingEsc_) {
        pendingEsc_ = false;
        key(kEsc, false, out);
    }
}

void KeyDecoder::mouseReport(char final, std::vector<InputEvent>& out) {
    int b = 0, x = 0, y = 0;
    // A report "0;10;5" ended by M is a left press at column 10, row 5; text without three numbers
    // gives no event.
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
            // Reports number the buttons 0 left, 1 middle, 2 right; events use 0 left, 1 right, 2
            // middle.
            ev.button = button == 2 ? 1 : button == 0 ? 0 : 2;
            if (button == 0) leftDown_ = true;
            if (button == 2) rightDown_ = true;
        }
    }
    out.push_back(ev);
}

void KeyDecoder::feed(const RawInput& in, std::vector<InputEvent>& out) {
    if (inMouse_) {
        if (!in.isKeyCode && (in.value == 'M' || in.value == 'm')) {
            inMouse_ = false;
            mouseReport(static_cast<char>(in.value), out);
            return;
        }
        // The limit of 32 characters ends a run of digits that is no real report.
        if (!in.isKeyCode && ((in.value >= '0' && in.value <= '9') || in.value == ';') && mouseText_.size() < 32) {
            mouseText_.push_back(static_cast<char>(in.value));
            return;
        }
        inMouse_ = false;  // not a report after all: drop it and read this item normally
    }

    if (in.isKeyCode) {
        // A held Esc comes out first, so the keys keep the order they were pressed in.
        flush(out);
        int v = in.value;
        if (v == cfg_.sgrMouse) {
            inMouse_ = true;
            mouseText_.clear();
            return;
        }
        // A configured code of -1 means the terminal has no such key.
        if (v == cfg_.ctrlHome && v > 0) return key(kCtrlHome, false, out);
        if (v == cfg_.ctrlEnd && v > 0) return key(kCtrlEnd, false, out);
        // F1 to F10 become scan codes 59 to 68: for F1, 58 + 1.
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

    int c = in.value;
    if (pendingEsc_) {
        pendingEsc_ = false;
        if (c < 128) {
            int alt = altKeyFor(static_cast<char>(c));
            if (alt) return key(alt, false, out);
        }
        if (c == 27) {
            // Of two Esc in a row the first is now a key and the second waits in its turn.
            key(kEsc, false, out);
            pendingEsc_ = true;
            return;
        }
        key(kEsc, false, out);  // Esc followed by a key with no Alt form: both count
    }
    if (c == 27) {
        pendingEsc_ = true;
        return;
    }
    if (c == 127) return key(kBackspace, false, out);
    // Tab, Enter and the Ctrl+letter characters are passed on with their own values; Esc, 27,
    // never gets here.
    if (c >= 1 && c < 32) return key(c, false, out);
    int b = unicodeToCp437(static_cast<char32_t>(c));
    if (b > 0) key(b, false, out);  // characters with no code-page-437 form are dropped
}

}  // namespace pavix
