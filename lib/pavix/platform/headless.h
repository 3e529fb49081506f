// The headless backend used by tests: in-memory cells, scripted keys and mouse events,
// and a clock the test controls. When the script has run out while the program still
// waits for input, it throws ScriptExhausted instead of letting the test hang.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>

#include "../export.h"
#include "backend.h"
#include "options.h"
#include "stop.h"  // ScriptExhausted
#include "viewport.h"

// <term.h> defines `bell` (a terminfo capability) as a macro: it is set aside while this
// header declares the member function of that name, and put back at its end.
#pragma push_macro("bell")
#undef bell

PAVIX_API_BEGIN
namespace pavix {

class HeadlessBackend : public Backend {
public:
    // A screen of `rows` rows (25, 43 or 50).
    explicit HeadlessBackend(int rows = 25) : rows_(rows) {}

    // Script. Each step becomes available after the waits scripted before it.
    HeadlessBackend& key(int code, bool shift = false);
    HeadlessBackend& keys(std::initializer_list<int> codes);
    // The characters of a UTF-8 text as typed keys: each one the key of its code page 437
    // byte, one without such a byte (or bytes that are not UTF-8) as unholdable() below.
    HeadlessBackend& type(const std::string& text);
    // A paste, as the terminal decoder delivers one: its printable bytes as keys of one
    // paste serial.
    HeadlessBackend& paste(const std::string& text);
    // A character the program cannot hold, as the terminal decoder reports one: typed, or
    // with `pasted` as part of the paste scripted last.
    HeadlessBackend& unholdable(bool pasted = false);
    // A character without a code page 437 form as the terminal decoder reports one (it
    // arrives only while the program takes UTF-8 text): typed, or with `pasted` as part of
    // the paste scripted last.
    HeadlessBackend& character(char32_t u, bool pasted = false);
    HeadlessBackend& move(int row, int col);
    HeadlessBackend& press(int row, int col, int button = 0);
    HeadlessBackend& release(int row, int col, int button = 0);
    HeadlessBackend& click(int row, int col, int button = 0);
    HeadlessBackend& wait(int ticks);  // later steps arrive this many timer ticks later
    HeadlessBackend& resize();

    bool scriptDone() const { return script_.empty(); }
    size_t stepsLeft() const { return script_.size(); }
    void setMouse(bool present) { mouse_ = present; }
    // Virtual idle time after which an exhausted script fails the test.
    void setIdleLimitMs(int64_t ms) { idleLimitUs_ = ms * 1000; }

    int bells = 0;      // console bells and warning tones
    int presents = 0;   // times the screen was handed over
    ScreenImage shown;  // the image last presented
    ScreenNeed need;    // the cells the program said it needs

    // Backend
    void present(const ScreenImage& image) override;
    bool readInput(InputEvent& ev, int waitMs) override;
    void sleepMs(int ms) override;
    int64_t nowMs() override;
    void bell() override { ++bells; }
    bool hasMouse() override { return mouse_; }
    void setNeed(const ScreenNeed& n) override { need = n; }
    int screenRows() override { return rows_; }
    void wake() override { woken_ = true; }
    unsigned takeWaitEnds() override { return ends_.exchange(0); }

private:
    struct Step {
        InputEvent ev;
        int64_t dueUs;
    };
    void push(const InputEvent& ev);
    void idle(int64_t us);
    std::deque<Step> script_;
    int64_t nowUs_ = 1'000'000;
    int64_t scriptUs_ = 0;  // due time of the next scripted step
    int64_t idleUs_ = 0;
    int64_t idleLimitUs_ = 120'000'000;
    int pastes_ = 0;
    bool mouse_ = true;
    int rows_ = 25;
    std::atomic<bool> woken_{false};
    std::atomic<unsigned> ends_{0};
};

// Installs a fresh headless backend of `rows` rows with the options (resetting the
// platform) and returns it.
HeadlessBackend& useHeadless(int rows = 25, const TerminalOptions& options = {});

}  // namespace pavix
PAVIX_API_END

#pragma pop_macro("bell")
