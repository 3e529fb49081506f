// The platform core: the cell screen, the key queue and the mouse state over a backend.
#include "platform.h"

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <optional>

#include "events.h"
#include "cp437.h"
#include "kb.h"
#include "mouse.h"
#include "screen.h"
#include "stop.h"
#include "text.h"

namespace pavix {
namespace {

struct MouseState {
    int present = 0;       // mouse-present flag
    int row = 1, col = 1;  // last real pointer position
    bool virtualPos = false;
    int vrow = 1, vcol = 1;                          // position set by MOUSEPOS until the next real movement
    int top = 1, bottom = 50, left = 1, right = kScreenColumns;  // MOUSERANGE
    bool leftDown = false, rightDown = false;
};

struct PendingKey {
    int code;
    bool shift;
    int paste;
};

struct Platform {
    std::unique_ptr<Backend> backend;
    TerminalOptions options;
    ScreenImage image;
    DisplaySettings settings;
    std::deque<PendingKey> keys;
    bool lastShift = false;
    MouseState mouse;
    bool invalid = false;
    std::optional<InputEvent> held;  // an event read but not applied yet
    bool unseenButton = false;       // a button change no caller has looked at yet
    bool pointerFrozen = false;      // a button change was just seen: the pointer stays put
    int64_t pressMs[2] = {0, 0};     // when each button went down
    int emptyPolls = 0;              // key queries in a row that found nothing new
    int emptyMousePolls = 0;         // mouse queries in a row that found nothing new
    bool tickRead = false;           // the tick counter was read since the last idle sleep
    int lastKeyPaste = 0;            // paste serial of the key GETKEY returned last
    int lastBellPaste = 0;           // paste serial current at the last bell
    char32_t refusedChar = 0;        // the last character refused, until takeRefusedCharacter
    IdleHook hook;                   // the program's code run while the toolkit waits
    int64_t hookDue = 0;             // when its next timed run is due
    bool inHook = false;             // it is running (it never runs inside itself)
};

// Key queries in a row that find nothing before the program sleeps until input arrives.
constexpr int kIdlePolls = 8;
// Mouse queries in a row, with no key query, that find nothing before a short sleep.
constexpr int kMouseIdlePolls = 64;
// The same while a button is held: a drag loop asks only the mouse.
constexpr int kHeldMouseIdlePolls = 16;
// While a mouse button is held, an idle sleep lasts at most this long (drags and repeats).
constexpr int kHeldSleepMs = 10;

// A press shows for at least this long, however quickly its release follows: every loop
// then sees the button down, also one that starts just after the press (a button row
// taking over from a list).
constexpr int64_t kShortestClickMs = 45;

Platform& P() {
    static Platform p;
    return p;
}

void refuseCharacter(int paste);

// Applies one event to the platform state. Returns true when it changed a button.
bool apply(const InputEvent& ev) {
    Platform& p = P();
    switch (ev.kind) {
        case InputEvent::Key:
            // A character without a code page 437 form arrives only while the program takes
            // UTF-8 text, and only when it fills one or two cells.
            if (ev.refused && !(utf8Text() && isUnicodeKey(ev.code) && charWidth(keyCharacter(ev.code)) >= 1)) {
                if (isUnicodeKey(ev.code)) p.refusedChar = keyCharacter(ev.code);
                refuseCharacter(ev.paste);
            } else p.keys.push_back({ev.code, ev.shift, ev.paste});
            return false;
        case InputEvent::MouseMove:
        case InputEvent::MousePress:
        case InputEvent::MouseRelease:
            if (ev.row != p.mouse.row || ev.col != p.mouse.col || ev.kind == InputEvent::MouseMove)
                p.mouse.virtualPos = false;
            p.mouse.row = ev.row;
            p.mouse.col = ev.col;
            if (ev.kind == InputEvent::MouseMove) return false;
            {
                bool down = ev.kind == InputEvent::MousePress;
                if (ev.button > 1) return false;
                bool& b = ev.button == 0 ? p.mouse.leftDown : p.mouse.rightDown;
                bool changed = b != down;
                b = down;
                return changed;
            }
        case InputEvent::Resize: p.invalid = true; return false;
        case InputEvent::None: break;
    }
    return false;
}

// The next event: one held back earlier, or one from the backend.
bool nextEvent(InputEvent& ev, int waitMs) {
    Platform& p = P();
    if (p.held) {
        ev = *p.held;
        p.held.reset();
        return true;
    }
    return p.backend->readInput(ev, waitMs);
}

// Reads input. Takes what is there at once; with waitMs > 0 and nothing there, waits up to
// waitMs for the first event. A button change that nobody has looked at yet holds back the
// next one (and what comes after it), and a release waits until its press has shown for the
// shortest click, so that a press and its release are never seen in the same poll and a
// quick click is never lost. Returns whether anything arrived.
bool pump(int waitMs, bool* buttonChanged = nullptr) {
    Platform& p = P();
    if (!p.backend) return false;
    bool any = false;
    InputEvent ev;
    if (!nextEvent(ev, 0)) {
        if (waitMs == 0) return false;
        presentScreen();
        if (!nextEvent(ev, waitMs)) return false;
    }
    for (;;) {
        int64_t early = 0;
        if (ev.kind == InputEvent::MouseRelease && ev.button <= 1)
            early = p.pressMs[ev.button] + kShortestClickMs - p.backend->nowMs();
        // Mouse events wait behind a button change until it has been seen, and after that
        // until the next look at the buttons, so that the handler of a press or a release
        // reads the pointer where it happened even when a motion followed at once.
        const bool mouseEvent = ev.kind == InputEvent::MouseMove || ev.kind == InputEvent::MousePress ||
                                ev.kind == InputEvent::MouseRelease;
        if (mouseEvent && (p.unseenButton || p.pointerFrozen || early > 0)) {
            p.held = ev;
            // Nothing new to see yet: show the screen and sleep rather than spin.
            if (!any && waitMs != 0) {
                presentScreen();
                // A release shows once its press has shown long enough; until then there is
                // nothing to see, so the sleep lasts until it is due.
                int64_t ms = early > 0 ? early : kHeldSleepMs;
                if (waitMs > 0 && early <= 0) ms = std::min<int64_t>(ms, waitMs);
                p.backend->sleepMs(static_cast<int>(ms));
            }
            break;
        }
        any = true;
        if (apply(ev)) {
            p.unseenButton = true;
            if (ev.kind == InputEvent::MousePress) p.pressMs[ev.button] = p.backend->nowMs();
            if (buttonChanged) *buttonChanged = true;
            break;
        }
        if (!nextEvent(ev, 0)) break;
    }
    if (any) p.emptyPolls = p.emptyMousePolls = 0;
    if (p.invalid) presentScreen();
    return any;
}

// Milliseconds of the backend clock until the tick counter next moves on.
int64_t msToNextTick() {
    int64_t now = P().backend->nowMs();
    int64_t tick = now * 182 / 10000;
    return std::max<int64_t>(1, ((tick + 1) * 10000 + 181) / 182 - now);
}

// Shows the screen and sleeps until input is there, at most waitMs (below 0: no limit),
// without taking it: what arrives is held for the caller's next query.
void awaitInput(int waitMs) {
    Platform& p = P();
    if (p.held) {
        pump(waitMs);  // a held-back release: sleeps until it is due
        return;
    }
    presentScreen();
    InputEvent ev;
    if (p.backend->readInput(ev, waitMs)) p.held = ev;
}

// Runs the idle hook when its time has come, or when the wait just ended for it (a wake, its
// descriptor ready). The cursor is put back as it was.
void runHookIfDue(unsigned waitEnds) {
    Platform& p = P();
    if (!p.hook.run || p.inHook || !p.backend) return;
    const int64_t now = p.backend->nowMs();
    const bool timed = p.hook.intervalMs > 0 && now >= p.hookDue;
    if (!timed && (waitEnds & (Backend::kWoken | Backend::kWatchReady)) == 0) return;
    if (timed) {
        p.hookDue += p.hook.intervalMs;
        if (p.hookDue <= now) p.hookDue = now + p.hook.intervalMs;  // runs missed are not made up
    }
    const int row = p.image.cursorRow, col = p.image.cursorCol;
    const int start = p.image.cursorStart, end = p.image.cursorEnd;
    const int hotOffset = p.settings.hotOffset;
    struct Restore {
        Platform& p;
        int row, col, start, end, hotOffset;
        ~Restore() {
            p.inHook = false;
            p.image.cursorRow = row;
            p.image.cursorCol = col;
            p.image.cursorStart = start;
            p.image.cursorEnd = end;
            p.settings.hotOffset = hotOffset;
        }
    } restore{p, row, col, start, end, hotOffset};
    p.inHook = true;
    p.settings.hotOffset = 0;
    // A copy runs: the hook may replace or remove itself (setIdleHook) while it runs.
    const std::function<void()> run = p.hook.run;
    run();
}

// The wait's limit shortened to the idle hook's next timed run (below 0: no limit).
int64_t untilHook(int64_t wait) {
    Platform& p = P();
    if (!p.hook.run || p.inHook || p.hook.intervalMs <= 0) return wait;
    const int64_t left = std::max<int64_t>(0, p.hookDue - p.backend->nowMs());
    return wait < 0 ? left : std::min(wait, left);
}

// Sleeps until input is there (or something timed is due) without taking it.
void sleepForInput() {
    Platform& p = P();
    p.emptyPolls = 0;
    p.pointerFrozen = false;  // nobody looks at the buttons: the pointer may move on
    runHookIfDue(p.backend->takeWaitEnds());
    int64_t wait = -1;
    if (p.mouse.leftDown || p.mouse.rightDown) wait = kHeldSleepMs;
    else if (p.tickRead) wait = msToNextTick();
    p.tickRead = false;
    awaitInput(static_cast<int>(untilHook(wait)));
    runHookIfDue(p.backend->takeWaitEnds());
}

// A key query found nothing new. When key queries keep finding nothing, the program sleeps
// until input arrives: without limit when nothing timed can be pending, until the next tick
// when the caller reads the tick counter (it times something), and briefly while a mouse
// button is held (drags and repeats). What arrives is not taken: the query reports nothing,
// and the caller's loop goes round and sees the input in its usual order (the Alt state
// first, then the key; a mouse handler's queries all see the same pointer).
void idleKeys() {
    Platform& p = P();
    if (!p.backend || ++p.emptyPolls < kIdlePolls) return;
    sleepForInput();
}

// A mouse query found nothing new. Handlers ask several mouse questions in a row, so the
// sleep is left to the key queries of the loop around them; only a loop that asks nothing
// but the mouse for a long time sleeps, briefly.
void idleMouse() {
    Platform& p = P();
    const bool held = p.mouse.leftDown || p.mouse.rightDown;
    if (!p.backend || ++p.emptyMousePolls < (held ? kHeldMouseIdlePolls : kMouseIdlePolls)) return;
    p.emptyMousePolls = 0;
    p.pointerFrozen = false;
    awaitInput(static_cast<int>(untilHook(kHeldSleepMs)));
    runHookIfDue(p.backend->takeWaitEnds());
}

// A mouse query: takes waiting input, and sleeps when queries keep finding nothing.
void mousePoll() {
    if (!pump(0)) idleMouse();
}

// The bell, once per paste however many of its keys are refused (the terminal backend
// also lets no more than one bell in 100 ms through).
void ring() {
    Platform& p = P();
    if (!p.backend) return;
    if (p.lastKeyPaste != 0 && p.lastKeyPaste == p.lastBellPaste) return;
    p.lastBellPaste = p.lastKeyPaste;
    p.backend->bell();
}

// A typed character the program cannot hold: the warning tone, once per paste like the
// refused keys of a paste.
void refuseCharacter(int paste) {
    Platform& p = P();
    const int s = p.settings.soundSetting;
    if (!p.backend || (s != 1 && s != 2)) return;
    if (paste != 0 && paste == p.lastBellPaste) return;
    p.lastBellPaste = paste;
    p.backend->bell();
}

int clampInt(int v, int lo, int hi) {
    return std::max(lo, std::min(hi, v));
}

}  // namespace

void installBackend(std::unique_ptr<Backend> b, const TerminalOptions& options) {
    Platform& p = P();
    p.backend.reset();
    p = Platform{};
    p.backend = std::move(b);
    p.options = options;
    if (p.backend) {
        const int rows = p.backend->screenRows();
        p.image.rows = rows == 43 || rows == 50 ? rows : 25;
        p.image.cells.assign(static_cast<size_t>(kScreenColumns * p.image.rows), Cell{});
        p.mouse.bottom = p.image.rows;
    }
    p.invalid = true;
    p.image.unicodeRows = 0;
}

const TerminalOptions& terminalOptions() {
    return P().options;
}

bool noColorSet(const char* value) {
    return value != nullptr && *value != '\0';
}

int inputDescriptor() {
    return hasBackend() ? P().backend->pollDescriptor() : -1;
}

bool takeInput() {
    Platform& p = P();
    if (!p.backend) return false;
    p.backend->lookNow();
    return pump(0);
}

bool waitInput(int ms) {
    Platform& p = P();
    if (!p.backend) return false;
    if (pump(0) || !p.keys.empty()) return true;
    awaitInput(ms);
    p.backend->takeWaitEnds();  // this wait was the program's own: nothing for the hook
    return pump(0) || !p.keys.empty();
}

void wakeInput() {
    if (Backend* b = P().backend.get()) b->wake();
}

void setIdleHook(const IdleHook& hook) {
    Platform& p = P();
    p.hook = hook;
    if (!p.backend) return;
    p.hookDue = p.backend->nowMs() + std::max(0, hook.intervalMs);
    p.backend->watch(hook.run ? hook.fd : -1);
}

const IdleHook& idleHook() {
    return P().hook;
}

Backend& backend() {
    return *P().backend;
}
bool hasBackend() {
    return P().backend != nullptr;
}
void releaseBackend() {
    P().backend.reset();
}

void releaseBackendAtExit() {
    // Held before the terminal leaves raw mode: from then on its line discipline makes a
    // Ctrl+C, Ctrl+\ or Ctrl+Z byte a signal, also one sent before that was still on its way.
    // Held signals die with the process, which ends with the status it has decided.
    sigset_t keys;
    sigemptyset(&keys);
    for (int sig : {SIGINT, SIGQUIT, SIGTSTP}) sigaddset(&keys, sig);
    sigprocmask(SIG_BLOCK, &keys, nullptr);
    releaseBackend();
}

DisplaySettings& display() {
    return P().settings;
}

const ScreenImage& screenImage() {
    return P().image;
}

void presentScreen() {
    Platform& p = P();
    if (!p.backend) return;
    p.image.brightBackground = p.settings.brightBackground == 1;
    p.backend->present(p.image);
    p.image.changedRows = 0;
    p.invalid = false;
}

// --- cells ---------------------------------------------------------------------------

// Marks the rows of the cells index to index + n - 1 (or down to index - n + 1) as written.
void markRows(ScreenImage& im, int index, int n, bool backwards = false) {
    if (n <= 0) return;
    int lo = backwards ? index - n + 1 : index, hi = backwards ? index : index + n - 1;
    lo = std::max(lo, 0) / kScreenColumns;
    hi = std::min(hi, static_cast<int>(im.cells.size()) - 1) / kScreenColumns;
    if (hi >= 64 || hi - lo >= 63) {
        im.changedRows = ~uint64_t{0};
        return;
    }
    for (int r = lo; r <= hi; ++r) im.changedRows |= uint64_t{1} << r;
}

// Marks the rows of cells index to index + n - 1 as holding characters beyond code page 437.
static void markUnicode(ScreenImage& im, int index, int n) {
    const int lo = std::max(index, 0) / kScreenColumns, hi = std::max(index + n - 1, 0) / kScreenColumns;
    for (int r = lo; r <= hi && r < 64; ++r) im.unicodeRows |= uint64_t{1} << r;
}

void writeCells(int index, const Cell* cells, int n) {
    markRows(P().image, index, n);
    auto& v = P().image.cells;
    const int count = static_cast<int>(v.size());
    uint8_t hi = 0;
    if (index >= 0 && n >= 0 && index + n <= count) {  // all on the screen: copied at once
        std::copy(cells, cells + n, v.begin() + index);
        for (int i = 0; i < n; ++i) hi |= cells[i].hi;
        if (hi != 0) markUnicode(P().image, index, n);
        return;
    }
    for (int i = 0; i < n; ++i) {
        int k = index + i;
        if (k >= 0 && k < count) v[k] = cells[i];
        hi |= cells[i].hi;
    }
    if (hi != 0) markUnicode(P().image, index, n);
}

void readCells(int index, Cell* cells, int n) {
    auto& v = P().image.cells;
    const int count = static_cast<int>(v.size());
    for (int i = 0; i < n; ++i) {
        int k = index + i;
        cells[i] = (k >= 0 && k < count) ? v[k] : Cell{32, 7};
    }
}

void writeAttrs(int index, int n, int attr) {
    markRows(P().image, index, n);
    auto& v = P().image.cells;
    const int count = static_cast<int>(v.size());
    for (int i = 0; i < n; ++i) {
        int k = index + i;
        if (k >= 0 && k < count) v[k].attr = static_cast<uint8_t>(attr);
    }
}

void writeChars(int index, const uint8_t* chars, int n, bool backwards) {
    markRows(P().image, index, n, backwards);
    auto& v = P().image.cells;
    const int count = static_cast<int>(v.size());
    for (int i = 0; i < n; ++i) {
        int k = backwards ? index - i : index + i;
        if (k >= 0 && k < count) {
            v[k].ch = chars[i];
            v[k].hi = 0;
        }
    }
}

void readChars(int index, uint8_t* chars, int n) {
    auto& v = P().image.cells;
    const int count = static_cast<int>(v.size());
    for (int i = 0; i < n; ++i) {
        int k = index + i;
        chars[i] = (k >= 0 && k < count) ? cp437OfCell(v[k].form()) : 32;
    }
}

void writeCellChars(int index, const uint32_t* chars, int n) {
    markRows(P().image, index, n);
    auto& v = P().image.cells;
    const int count = static_cast<int>(v.size());
    uint32_t any = 0;
    for (int i = 0; i < n; ++i) {
        int k = index + i;
        if (k >= 0 && k < count) v[k].setForm(chars[i] & 0xFFFFFF);
        any |= chars[i];
    }
    if (any >= 256) markUnicode(P().image, index, n);
}

void readCellChars(int index, uint32_t* chars, int n) {
    auto& v = P().image.cells;
    const int count = static_cast<int>(v.size());
    for (int i = 0; i < n; ++i) {
        int k = index + i;
        chars[i] = (k >= 0 && k < count) ? v[k].form() : 32;
    }
}

std::string rowString(int row, int col, int n) {
    if (!utf8Text()) return rowText(row, col, n);
    std::vector<uint32_t> chars(static_cast<size_t>(std::max(0, n)));
    if (n > 0) readCellChars((row - 1) * kScreenColumns + col - 1, chars.data(), n);
    return cellsText(chars.data(), n, TextEncoding::Utf8);
}

Cell cellAt(int row, int col) {
    Cell c;
    readCells((row - 1) * kScreenColumns + col - 1, &c, 1);
    return c;
}

std::string rowText(int row, int col, int n) {
    std::string s(static_cast<size_t>(std::max(0, n)), ' ');
    if (n > 0) readChars((row - 1) * kScreenColumns + col - 1, reinterpret_cast<uint8_t*>(s.data()), n);
    return s;
}

void setCursorPos(int row, int col) {
    P().image.cursorRow = row;
    P().image.cursorCol = col;
}

void setCursorShape(int start, int end) {
    P().image.cursorStart = start;
    P().image.cursorEnd = end;
}

bool monochromeMemory() {
    return false;
}

void consoleBell() {
    int s = P().settings.soundSetting;
    if (s == 1 || s == 2) ring();
}

// The tick counter without marking it read (the platform's own timing).
static int32_t ticksNow() {
    return P().backend ? static_cast<int32_t>(P().backend->nowMs() * 182 / 10000) : 0;
}

// How many tick reads fit in one tick, estimated from the cost of a few reads instead of
// by watching a tick go by.
int32_t calibrateTicks() {
    if (!P().backend) return 0;
    constexpr int kReads = 256;
    auto t0 = std::chrono::steady_clock::now();
    int32_t sink = 0;
    for (int i = 0; i < kReads; ++i) sink ^= ticksNow();
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0).count();
    (void)sink;
    const double perRead = std::max(1.0, static_cast<double>(ns) / kReads);
    return static_cast<int32_t>(std::clamp(54'945'055.0 / perRead, 2.0, 6'500'000.0));
}

void waitTicks(int ticks) {
    Platform& p = P();
    if (!p.backend || ticks <= 0) return;
    presentScreen();
    // Whole tick periods from now, whatever the phase of the counter: a one-tick pause
    // between mouse repeats always lasts a tick, longer than the shortest click.
    const int64_t end = p.backend->nowMs() + (static_cast<int64_t>(ticks) * 10000 + 181) / 182;
    // A sleep cut short for the idle hook (its descriptor ready, a wake) runs it, so that the
    // pause goes on sleeping instead of waking again at once.
    for (int64_t now = p.backend->nowMs(); now < end; now = p.backend->nowMs()) {
        p.backend->sleepMs(static_cast<int>(std::min<int64_t>(end - now, 60)));
        runHookIfDue(p.backend->takeWaitEnds());
    }
}

// --- keyboard ------------------------------------------------------------------------

char32_t keyCharacter(int code) {
    if (code >= 1 && code <= 255) return kCp437ToUnicode[code];
    if (isUnicodeKey(code)) return static_cast<char32_t>(code - kUnicodeKey);
    return 0;
}

int scanKey(int scan) {
    if (scan > 127) scan -= 256;
    return scan * 256;
}

static const char kAltScans[] = {120, 121, 122, 123, 124, 125, 126, 127, (char)128, (char)129, 16,        17,       18,
                                 19,  20,  21,  22,  23,  24,  25,  30,  31,        32,        33,        34,       35,
                                 36,  37,  38,  44,  45,  46,  47,  48,  49,        50,        (char)130, (char)131};
static const char kAltChars[] = "1234567890QWERTYUIOPASDFGHJKLZXCVBNM-=";

int altKeyFor(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    for (int i = 0; i < 38; ++i)
        if (kAltChars[i] == c) return scanKey(static_cast<unsigned char>(kAltScans[i]));
    return 0;
}

char altChar(int keyCode) {
    if (keyCode == 0 || keyCode % 256 != 0) return 0;
    int scan = (keyCode / 256) & 255;
    for (int i = 0; i < 38; ++i)
        if (static_cast<unsigned char>(kAltScans[i]) == scan) return kAltChars[i];
    return 0;
}

char32_t takeRefusedCharacter() {
    const char32_t u = P().refusedChar;
    P().refusedChar = 0;
    return u;
}

bool lastKeyShifted() {
    return P().lastShift;
}

bool keyWaiting() {
    pump(0);
    if (!P().keys.empty()) return true;
    idleKeys();
    return false;
}

int GETKEY() {
    Platform& p = P();
    // A caller that polls only keys has had its chance to look at a button change.
    p.unseenButton = false;
    bool buttonChanged = false;
    pump(0, &buttonChanged);
    if (p.keys.empty()) {
        if (!buttonChanged) idleKeys();
        return 0;
    }
    PendingKey k = p.keys.front();
    p.keys.pop_front();
    // A key taken: the loop is busy with input, not idle. A loop that works through a paste
    // key by key thus never sleeps on the mouse queries between its keys.
    p.emptyPolls = p.emptyMousePolls = 0;
    p.lastShift = k.shift;
    p.lastKeyPaste = k.paste;
    return k.code;
}

void KBFLUSH() {
    pump(0);
    P().keys.clear();
}

int ALTDOWN() {
    Platform& p = P();
    pump(0);
    if (p.keys.empty()) {
        idleKeys();
        return 0;
    }
    int k = p.keys.front().code;
    if (k == kF10) {
        p.keys.pop_front();
        return 1;
    }
    return altChar(k) != 0 ? 1 : 0;
}

// --- screen routines -----------------------------------------------------------------

void APRINT(int numRows, const std::string& text, int row, int column, int attr) {
    DisplaySettings& d = P().settings;
    if (!text.empty()) {
        int n = static_cast<int>(std::min<size_t>(text.size(), kScreenColumns));
        // Made once: each call writes every field of the cells it uses (constructing 80
        // cells at each call was a good part of the routine's time).
        static Cell line[kScreenColumns];
        if (utf8Text()) {
            // UTF-8: at most 80 cells, to the end of the screen row (a wide character
            // that would pass it is not drawn).
            const std::vector<uint32_t> chars = textCells(text, TextEncoding::Utf8, std::clamp(kScreenColumns + 1 - column, 1, kScreenColumns));
            n = static_cast<int>(chars.size());
            for (int i = 0; i < n; ++i) {
                line[i].setForm(chars[static_cast<size_t>(i)]);
                line[i].attr = static_cast<uint8_t>(attr & 255);
            }
        } else {
            for (int i = 0; i < n; ++i)
                line[i] = Cell{static_cast<uint8_t>(text[static_cast<size_t>(i)]), static_cast<uint8_t>(attr & 255)};
        }
        // The hot offset names a byte of the staged row: offset 2(k-1) is cell k's attribute.
        if (d.hotOffset >= 1 && d.hotOffset <= kScreenColumns) {
            int cell = (d.hotOffset + 1) / 2;
            if ((d.hotOffset + 1) % 2 == 1 && cell < n) line[cell].attr = static_cast<uint8_t>(d.hotAttr & 255);
            else if ((d.hotOffset + 1) % 2 == 0 && cell < n) line[cell].setForm(static_cast<uint8_t>(d.hotAttr & 255));
        }
        int index = (row - 1) * kScreenColumns + (column - 1);
        int rows = std::max(1, numRows);
        for (int r = 0; r < rows; ++r) writeCells(index + r * kScreenColumns, line, n);
    }
    d.hotOffset = 0;
}

int VIDEOTYPE() {
    DisplaySettings& d = P().settings;
    d.adapterKind = 4;
    d.snowGuard = 1;
    return 4;
}

int SCRNROWS() {
    return P().image.rows;
}

int lastShownRow() {
    Platform& p = P();
    const int rows = p.image.rows;
    return p.backend ? std::clamp(p.backend->lastShownRow(), 1, rows) : rows;
}

int SETBLINK(int mode) {
    DisplaySettings& d = P().settings;
    if (d.adapterKind >= 3 && (mode == 0 || mode == 1)) d.brightBackground = mode;
    return d.brightBackground;
}

void CURSOFF() {
    setCursorPos(51, 1);
}

int32_t GETCURS() {
    const ScreenImage& im = P().image;
    uint32_t shape = static_cast<uint32_t>(((im.cursorStart & 255) << 8) | (im.cursorEnd & 255));
    uint32_t pos = static_cast<uint32_t>((((im.cursorRow - 1) & 255) << 8) | ((im.cursorCol - 1) & 255));
    return static_cast<int32_t>((pos << 16) | shape);
}

void PUTCURS(int32_t value) {
    uint32_t v = static_cast<uint32_t>(value);
    setCursorShape(static_cast<int>((v >> 8) & 255), static_cast<int>(v & 255));
    setCursorPos(static_cast<int>((v >> 24) & 255) + 1, static_cast<int>((v >> 16) & 255) + 1);
}

int32_t TICKCOUNT() {
    P().tickRead = true;
    return ticksNow();
}

void WARNTONE() {
    int s = P().settings.soundSetting;
    if (s == 1 || s == 2) ring();
}

// --- mouse -----------------------------------------------------------------------------

int mousePresent() {
    return P().mouse.present;
}

void MOUSERESET() {
    Platform& p = P();
    p.mouse.present = (p.backend && p.backend->hasMouse()) ? 1 : 0;
    p.mouse.top = 1;
    p.mouse.bottom = SCRNROWS();
    p.mouse.left = 1;
    p.mouse.right = kScreenColumns;
}

int MOUSEON(int flag) {
    MOUSERESET();
    if (flag < 1) {
        MOUSEHIDE();
        P().mouse.present = 0;
    } else if (P().mouse.present) {
        MOUSEPOS(1, 1);
        MOUSESHOW();
    }
    return P().mouse.present;
}

// The terminal draws its own pointer: showing and hiding it is left to the terminal.
void MOUSESHOW() {}

void MOUSEHIDE() {}

int MOUSEROW() {
    MouseState& m = P().mouse;
    if (!m.present) return 0;
    mousePoll();
    return clampInt(m.virtualPos ? m.vrow : m.row, m.top, m.bottom);
}

int MOUSECOL() {
    MouseState& m = P().mouse;
    if (!m.present) return 0;
    mousePoll();
    return clampInt(m.virtualPos ? m.vcol : m.col, m.left, m.right);
}

// A look at the buttons: what waited behind the last change comes in, and a change seen now
// keeps the pointer where it happened until the next look.
static void lookAtButtons() {
    Platform& p = P();
    p.pointerFrozen = false;
    mousePoll();
    p.pointerFrozen = p.unseenButton;
    p.unseenButton = false;
}

int MOUSELEFT() {
    MouseState& m = P().mouse;
    if (!m.present) return 0;
    lookAtButtons();
    return m.leftDown ? 1 : 0;
}

int MOUSERIGHT() {
    MouseState& m = P().mouse;
    if (!m.present) return 0;
    lookAtButtons();
    return m.rightDown ? 1 : 0;
}

void MOUSEPOS(int row, int col) {
    MouseState& m = P().mouse;
    if (!m.present) return;
    m.virtualPos = true;
    m.vrow = clampInt(row, m.top, m.bottom);
    m.vcol = clampInt(col, m.left, m.right);
}

void MOUSERANGE(int top, int bottom, int left, int right) {
    MouseState& m = P().mouse;
    if (!m.present) return;
    m.top = std::min(top, bottom);
    m.bottom = std::max(top, bottom);
    m.left = std::min(left, right);
    m.right = std::max(left, right);
}

}  // namespace pavix
