// Turns what the terminal sends into key codes and mouse events, in two pure stages:
// ByteDecoder splits the byte stream into characters and key sequences (the terminal's own
// from its description, and the common xterm ones), KeyDecoder turns those into key codes,
// Alt keys, mouse events and pasted text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "../../platform/backend.h"

namespace pavix {

// One item of terminal input: a key-sequence code (curses KEY_* numbers and the codes of
// KeyDecoder::Config) or a character (a Unicode code point, kNotUtf8 for bytes that are not).
struct RawInput {
    bool isKeyCode = false;
    int value = 0;
};

// Codes for key sequences that have no curses number.
enum TerminalKeyCode : int {
    kSeqSgrMouse = 1100,  // "\033[<": an SGR mouse report follows ("b;x;yM" or "m")
    kSeqCtrlHome = 1101,
    kSeqCtrlEnd = 1102,
    kSeqPasteStart = 1103,  // bracketed paste: "\033[200~" ... "\033[201~"
    kSeqPasteEnd = 1104,
};

// How long the rest of a key sequence (or the letter of an Esc-prefix Alt key) may take
// after its Esc, in milliseconds: the ESCDELAY environment variable (a whole number of
// milliseconds, as curses programs read it), or 25 when it is unset or not such a number.
constexpr int kDefaultEscDelayMs = 25;
int escDelayMs(const char* escdelay);

// Whether a terminal type speaks the xterm protocols (SGR mouse, cursor shapes, numeric
// keypad, bracketed paste): a family name alone, or followed by "-" and a variant
// ("xterm-256color", "st-256color") or, as GNU screen names its types, by "." and the outer
// terminal ("screen.xterm-256color").
bool xtermFamily(const std::string& term);

// The character value of a RawInput for bytes that are not UTF-8.
constexpr int kNotUtf8 = -1;

class ByteDecoder {
public:
    struct Sequence {
        std::string bytes;
        int code;
    };
    // The xterm-style sequences every decoder knows (both cursor-key modes, rxvt and Linux
    // console function keys, modified arrows, mouse and paste brackets).
    static std::vector<Sequence> builtinSequences();

    ByteDecoder();
    // Adds the terminal's own sequences (from its description); they win over built-ins.
    void addSequences(const std::vector<Sequence>& seqs);

    // Feeds bytes; complete items are appended to `out`. An incomplete sequence or UTF-8
    // character stays pending until more bytes come or expire() is called.
    void feed(const char* bytes, size_t n, std::vector<RawInput>& out);
    // Whether bytes wait for more (a lone Esc, a started sequence).
    bool pending() const { return !buf_.empty(); }
    // No more bytes came in time: what is pending is taken as it stands (a lone Esc is Esc).
    void expire(std::vector<RawInput>& out);

private:
    void process(std::vector<RawInput>& out, bool final);
    int lookup(const std::string& s, bool& longer) const;
    void sortSequences();
    std::vector<Sequence> seqs_;
    std::string buf_;
};

class KeyDecoder {
public:
    // Codes of the key sequences that KeyDecoder treats specially.
    struct Config {
        int ctrlHome = kSeqCtrlHome;
        int ctrlEnd = kSeqCtrlEnd;
        int sgrMouse = kSeqSgrMouse;
        int pasteStart = kSeqPasteStart;
        int pasteEnd = kSeqPasteEnd;
    };
    KeyDecoder() = default;
    explicit KeyDecoder(const Config& c) : cfg_(c) {}

    // Feeds one item; complete events are appended to `out`.
    void feed(const RawInput& in, std::vector<InputEvent>& out);
    // The terminal has nothing more for now: a lone Esc is a key of its own.
    void flush(std::vector<InputEvent>& out);
    // Whether a paste is being received.
    bool inPaste() const { return paste_ != 0; }

private:
    void key(int code, bool shift, std::vector<InputEvent>& out);
    // A character without a code page 437 form (kNotUtf8: bytes that are not UTF-8).
    void refused(std::vector<InputEvent>& out, int value);
    void mouseReport(char final, std::vector<InputEvent>& out);
    // One function for each kind of item. Inside a mouse report: its digits and semicolons,
    // then its final letter (false when the item is no part of one: the report is dropped).
    bool mouseItem(const RawInput& in, std::vector<InputEvent>& out);
    // The sequences that start a mouse report, start a paste and end one (false for others).
    bool marker(int code, std::vector<InputEvent>& out);
    // An item inside a paste: typed text only.
    void pasted(const RawInput& in, std::vector<InputEvent>& out);
    // A key sequence the terminal sent (arrows, function keys, ...).
    void keySequence(int code, std::vector<InputEvent>& out);
    // The item after an Esc: an Alt key with a letter, a digit or Backspace (true when the two
    // made one key or the item is another Esc).
    bool afterEsc(int c, std::vector<InputEvent>& out);
    // A typed character or control character (an Esc waits for what follows it).
    void character(int c, std::vector<InputEvent>& out);
    Config cfg_;
    bool pendingEsc_ = false;
    bool inMouse_ = false;
    std::string mouseText_;
    int paste_ = 0;   // serial of the paste being received, 0 outside a paste
    int pastes_ = 0;  // pastes received so far
    bool leftDown_ = false, rightDown_ = false;
};

// Both stages together, as the terminal backend uses them.
class TerminalDecoder {
public:
    TerminalDecoder() = default;
    TerminalDecoder(const std::vector<ByteDecoder::Sequence>& terminalSeqs) { bytes_.addSequences(terminalSeqs); }
    void feed(const char* data, size_t n, std::vector<InputEvent>& out);
    bool pending() const { return bytes_.pending(); }
    void expire(std::vector<InputEvent>& out);

private:
    void pass(std::vector<InputEvent>& out);
    ByteDecoder bytes_;
    KeyDecoder keys_;
    std::vector<RawInput> raw_;
};

}  // namespace pavix
