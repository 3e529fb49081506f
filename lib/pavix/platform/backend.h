// The device behind the platform layer: a real terminal or the headless test backend.
// Nothing above platform/ sees this interface; it talks to the screen, key and mouse routines.
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "../export.h"

// <term.h> defines `bell` (a terminfo capability) as a macro: it is set aside while this
// header declares the member function of that name, and put back at its end.
#pragma push_macro("bell")
#undef bell

PAVIX_API_BEGIN
namespace pavix {

struct ScreenNeed;  // viewport.h

// Every screen is 80 columns wide; its rows are SCRNROWS() (25, 43 or 50).
inline constexpr int kScreenColumns = 80;

// The ANSI colour number of each of the eight PC colours (an attribute's low three bits; the
// bright ones, 8 to 15, are these plus 8).
inline constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// A screen cell: its character and its attribute byte, in four bytes. The character's cell
// form is the code page 437 byte (0-255) of a character that code page 437 holds, which is
// every character the classic routines write (`ch` holds it, `hi` is 0); a character it has
// no form for is kCellUnicode plus its code point; the right half of a character two cells
// wide is kCellWideTail (the cell to its left holds the character). See text.h.
struct Cell {
    uint16_t ch = 32;  // the code page 437 byte, or the low 16 bits of the cell form
    uint8_t attr = 7;
    uint8_t hi = 0;  // the cell form's high bits; 0 for a code page 437 byte
    // The cell form (text.h): ch and hi together.
    uint32_t form() const { return ch | static_cast<uint32_t>(hi) << 16; }
    void setForm(uint32_t f) {
        ch = static_cast<uint16_t>(f);
        hi = static_cast<uint8_t>(f >> 16);
    }
    // One comparison of the four bytes.
    bool operator==(const Cell& o) const { return std::bit_cast<uint32_t>(*this) == std::bit_cast<uint32_t>(o); }
};

constexpr uint32_t kCellUnicode = 0x400000;   // ch = kCellUnicode | code point
constexpr uint32_t kCellWideTail = 0x800000;  // the right half of a wide character

// What a backend shows: the cells, the cursor and the blink/bright-background choice.
struct ScreenImage {
    int rows = 25;
    std::vector<Cell> cells = std::vector<Cell>(kScreenColumns * 25);
    int cursorRow = 1, cursorCol = 1;    // 1-based; a row beyond the screen hides the cursor
    int cursorStart = 6, cursorEnd = 7;  // scan lines of the cursor shape
    bool brightBackground = false;       // attribute bit 7: false blink, true bright background
    // The rows written since the image was last presented: bit r for screen row r (0-based);
    // rows from 64 on are not marked. All set when unknown. A backend may compare only these.
    uint64_t changedRows = ~uint64_t{0};
    // The rows that may hold a character beyond code page 437 (bit r for row r; rows from 64
    // on are always looked at): the platform sets a row's bit when it writes one there. All
    // set when unknown; with a bit clear a backend may take the row's cells as bytes.
    uint64_t unicodeRows = ~uint64_t{0};
};

struct InputEvent {
    enum Kind { None, Key, MouseMove, MousePress, MouseRelease, Resize } kind = None;
    int code = 0;          // key code for Key
    bool shift = false;    // Shift was held with the key
    int row = 0, col = 0;  // 1-based text cell for mouse events
    int button = 0;        // 0 left, 1 right for press and release
    int paste = 0;         // for Key: the serial of the paste it came from, 0 when typed
    bool refused = false;  // for Key: a character without a code page 437 form (or bytes that
                           // are not UTF-8, `code` 0): it sounds the warning tone instead of
                           // arriving, unless the program takes UTF-8 text (text.h) and the
                           // character fills one or two cells; `code` is then its key code
};

class Backend {
public:
    virtual ~Backend() = default;
    // Show the image. Called when the program is about to wait, not after every write.
    virtual void present(const ScreenImage& image) = 0;
    // Take one input event; wait at most waitMs milliseconds for it (0: do not wait, below
    // 0: wait until one comes). Waiting sleeps in the kernel; a backend keeps its own
    // timing (the Esc-prefix delay) within the wait.
    virtual bool readInput(InputEvent& ev, int waitMs) = 0;
    // Sleep about ms milliseconds or until new input arrives, whichever is first.
    virtual void sleepMs(int ms) = 0;
    // Milliseconds on a monotonic clock.
    virtual int64_t nowMs() = 0;
    // The console bell.
    virtual void bell() = 0;
    // Whether a pointing device can be used.
    virtual bool hasMouse() = 0;
    // The screen cells the program needs on the terminal (by default the whole screen).
    virtual void setNeed(const ScreenNeed&) {}
    // The rows of the screen on this device (25, 43 or 50), fixed while it is installed.
    virtual int screenRows() { return 25; }
    // The last row of the screen the device shows (a terminal shorter than the screen, with
    // the screen placed for the program's need, shows fewer); the screen's rows by default.
    virtual int lastShownRow() { return screenRows(); }

    // Waiting with the program's own loop. A descriptor that becomes readable when input (or
    // a wake) may be there, for a program's own poll or epoll loop; -1 when there is none.
    virtual int pollDescriptor() { return -1; }
    // The next readInput, whatever its wait, looks at the device at once (a program's loop saw
    // the descriptor readable).
    virtual void lookNow() {}
    // Ends a wait in readInput or sleepMs early (they return without an event). Safe to call
    // from any thread and from a signal handler; a wake that comes while nobody waits ends
    // the next wait at once.
    virtual void wake() {}
    // A descriptor of the program's whose readiness also ends a wait early (-1: none).
    virtual void watch(int /*fd*/) {}
    // Why waits ended early since the last call, and clears it: kWoken, kWatchReady.
    enum WaitEnd : unsigned { kWoken = 1, kWatchReady = 2 };
    virtual unsigned takeWaitEnds() { return 0; }
};

}  // namespace pavix
PAVIX_API_END

#pragma pop_macro("bell")
