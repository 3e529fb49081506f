// The headless backend: a scripted stand-in for the terminal.
#include "headless.h"

#include <algorithm>
#include <string_view>

#include "cp437.h"
#include "kb.h"
#include "platform.h"
#include "stop.h"

namespace pavix {

void HeadlessBackend::push(const InputEvent& ev) {
    // Copied in, not moved: a move would make the library export the deque's emplace_back,
    // whose name (demangled with its return type, a Step&) begins with "pavix::".
    const Step step{ev, scriptUs_};
    script_.push_back(step);
}

HeadlessBackend& HeadlessBackend::key(int code, bool shift) {
    InputEvent ev;
    ev.kind = InputEvent::Key;
    ev.code = code;
    ev.shift = shift;
    push(ev);
    return *this;
}

HeadlessBackend& HeadlessBackend::keys(std::initializer_list<int> codes) {
    for (int c : codes) key(c);
    return *this;
}

// Each character as the key of its code page 437 byte, as the terminal decoder delivers it;
// one without such a byte, or bytes that are not UTF-8, as the terminal reports them.
HeadlessBackend& HeadlessBackend::type(const std::string& text) {
    for (std::string_view rest = text; !rest.empty();) {
        const Utf8Char u = decodeUtf8(rest);
        const int byte = u.status != Utf8Char::Ok ? -1
                         : u.value < 0x80         ? static_cast<int>(u.value)
                                                  : unicodeToCp437(u.value);
        if (byte >= 0) key(byte);
        else if (u.status == Utf8Char::Ok) character(u.value);
        else unholdable();
        rest.remove_prefix(std::max<std::size_t>(1, u.length));
    }
    return *this;
}

HeadlessBackend& HeadlessBackend::paste(const std::string& text) {
    ++pastes_;
    for (unsigned char c : text) {
        if (c < 32 || c == 127) continue;
        key(c);
        // key has just queued the event, so the paste number is added to the last entry.
        script_.back().ev.paste = pastes_;
    }
    return *this;
}

HeadlessBackend& HeadlessBackend::unholdable(bool pasted) {
    key(0);
    script_.back().ev.refused = true;
    if (pasted) script_.back().ev.paste = pastes_;
    return *this;
}

HeadlessBackend& HeadlessBackend::character(char32_t u, bool pasted) {
    key(kUnicodeKey + static_cast<int>(u));
    script_.back().ev.refused = true;
    if (pasted) script_.back().ev.paste = pastes_;
    return *this;
}

HeadlessBackend& HeadlessBackend::move(int row, int col) {
    InputEvent ev;
    ev.kind = InputEvent::MouseMove;
    ev.row = row;
    ev.col = col;
    push(ev);
    return *this;
}

HeadlessBackend& HeadlessBackend::press(int row, int col, int button) {
    InputEvent ev;
    ev.kind = InputEvent::MousePress;
    ev.row = row;
    ev.col = col;
    ev.button = button;
    push(ev);
    return *this;
}

HeadlessBackend& HeadlessBackend::release(int row, int col, int button) {
    InputEvent ev;
    ev.kind = InputEvent::MouseRelease;
    ev.row = row;
    ev.col = col;
    ev.button = button;
    push(ev);
    return *this;
}

HeadlessBackend& HeadlessBackend::click(int row, int col, int button) {
    return press(row, col, button).release(row, col, button);
}

HeadlessBackend& HeadlessBackend::wait(int ticks) {
    // If the program's clock has already passed the script's, the pause counts from now; otherwise
    // part of it would be over before it began.
    if (scriptUs_ < nowUs_) scriptUs_ = nowUs_;
    // Multiplying before dividing keeps the fraction, and the 1 added makes up for rounding down:
    // one tick gives 54945 + 1 = 54946 microseconds.
    scriptUs_ += static_cast<int64_t>(ticks) * 10'000'000 / 182 + 1;
    return *this;
}

HeadlessBackend& HeadlessBackend::resize() {
    InputEvent ev;
    ev.kind = InputEvent::Resize;
    push(ev);
    return *this;
}

void HeadlessBackend::present(const ScreenImage& image) {
    shown = image;
    ++presents;
}

void HeadlessBackend::idle(int64_t us) {
    nowUs_ += us;
    if (script_.empty()) {
        idleUs_ += us;
        if (idleUs_ > idleLimitUs_)
            throw ScriptExhausted("the headless input script ran out while the program waits for input");
    }
}

bool HeadlessBackend::readInput(InputEvent& ev, int waitMs) {
    // A wake ends the wait before any time passes.
    if (waitMs != 0 && woken_.exchange(false)) {
        ends_ |= kWoken;
        return false;
    }
    if (!script_.empty() && script_.front().dueUs > nowUs_ && waitMs != 0) {
        int64_t gap = script_.front().dueUs - nowUs_;
        nowUs_ += waitMs < 0 ? gap : std::min<int64_t>(gap, static_cast<int64_t>(waitMs) * 1000);
    } else if (script_.empty() && waitMs != 0) {
        // Waiting without limit on an empty script counts as a second of idle time, so
        // that a program left waiting runs into the idle limit.
        idle(waitMs < 0 ? 1'000'000 : static_cast<int64_t>(waitMs) * 1000);
    }
    if (script_.empty() || script_.front().dueUs > nowUs_) return false;
    ev = script_.front().ev;
    script_.pop_front();
    idleUs_ = 0;
    return true;
}

void HeadlessBackend::sleepMs(int ms) {
    if (woken_.exchange(false)) {
        ends_ |= kWoken;
        return;
    }
    if (!script_.empty()) nowUs_ += static_cast<int64_t>(ms) * 1000;
    else idle(static_cast<int64_t>(ms) * 1000);
}

int64_t HeadlessBackend::nowMs() {
    // Every clock read moves virtual time on a little, so that loops timed by the tick
    // counter (the calibration) end as they would on a machine.
    nowUs_ += 10;
    return nowUs_ / 1000;
}

HeadlessBackend& useHeadless(int rows, const TerminalOptions& options) {
    auto b = std::make_unique<HeadlessBackend>(rows);
    HeadlessBackend& ref = *b;
    installBackend(std::move(b), options);
    return ref;
}

}  // namespace pavix
