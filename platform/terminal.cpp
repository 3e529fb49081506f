// The terminal backend over ncursesw: draws the cell screen with code-page-437 glyphs and
// PC colours, reads keys and SGR mouse reports, and keeps the terminal sane on every exit.
#include "platform/terminal.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <term.h>
#undef bell  // term.h names capabilities as macros
#undef lines
#undef columns
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <deque>

#include "platform/cp437.h"
#include "platform/stop.h"
#include "platform/terminal_input.h"

namespace pavix {
namespace {

// Runs a terminal's character screen, keyboard and mouse through ncurses. The constructor checks
// that both standard streams are terminals, starts curses, then sets up signals, colours, keys and
// mouse reporting; the destructor puts the terminal back. Pictures arrive in present, which draws
// just the cells that differ from shown_, its record of what is on screen. Input flows from curses
// through drain and the key decoder into the events_ queue, from which take hands it out. A stop
// signal leaves its number in gStopSignal, and checkSignal turns that into a ProgramStop at the
// next read or wait.
constexpr int kSgrMouseCode = 1100;
const char kMouseOn[] = "\033[?1000h\033[?1002h\033[?1006h";
const char kMouseOff[] = "\033[?1006l\033[?1002l\033[?1000l";
// What a crash writes before the process dies: mouse off, keypad off, cursor shown and
// its shape reset, main screen back.
const char kEmergencyRestore[] = "\033[?1006l\033[?1002l\033[?1000l\033[?1l\033>\033[?25h\033[0 q\033[?1049l\r\n";

volatile sig_atomic_t gStopSignal = 0;
struct termios gSavedTermios;
bool gHaveTermios = false;

extern "C" void onStopSignal(int sig) { gStopSignal = sig; }

// Uses calls allowed inside a signal handler, so no curses and no stdio. The signal is blocked
// while its handler runs, so the raised one arrives on return, now with the default action, and
// the process still dies of the original signal.
extern "C" void onCrashSignal(int sig) {
    ssize_t r = write(STDOUT_FILENO, kEmergencyRestore, sizeof kEmergencyRestore - 1);
    (void)r;
    if (gHaveTermios) tcsetattr(STDIN_FILENO, TCSANOW, &gSavedTermios);
    signal(sig, SIG_DFL);
    raise(sig);
}

// PC colour numbers to ANSI colour numbers.
const int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
// For the bright colours 8 to 15 the low part is mapped and 8 added back: 9 becomes 8 + 4 = 12.
int ansi(int pc) { return pc < 8 ? kPcToAnsi[pc] : 8 + kPcToAnsi[pc - 8]; }

class TerminalBackend : public Backend {
public:
    TerminalBackend() {
        std::setlocale(LC_ALL, "");
        // The cells are drawn as UTF-8; under a locale of another character set, take the
        // UTF-8 form of the C locale for the characters (terminals today speak UTF-8).
        if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
        if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
            throw std::runtime_error("this program runs in a terminal: start it from a terminal window");
        const char* term = std::getenv("TERM");
        if (newterm(nullptr, stdout, stdin) == nullptr)
            throw std::runtime_error(std::string("cannot use this terminal (TERM=") + (term ? term : "") +
                                     "); set TERM to your terminal's type, e.g. xterm-256color");
        if (tcgetattr(STDIN_FILENO, &gSavedTermios) == 0) gHaveTermios = true;
        installSignals();
        // In raw mode Ctrl+C and Ctrl+Z arrive as characters, not signals, which is why drain
        // handles Ctrl+Z itself.
        raw();
        noecho();
        nonl();
        keypad(stdscr, TRUE);
        set_escdelay(25);
        // Reads return ERR at once when nothing is waiting; drain relies on this to end its loop.
        timeout(0);
        leaveok(stdscr, FALSE);
        setupColours();
        // curses swallows the mouse prefix and returns this one code; the numbers that follow come
        // as plain characters.
        define_key("\033[<", kSgrMouseCode);
        KeyDecoder::Config cfg;
        cfg.sgrMouse = kSgrMouseCode;
        cfg.ctrlHome = lookupKey("kHOM5");
        cfg.ctrlEnd = lookupKey("kEND5");
        decoder_ = KeyDecoder(cfg);
        clear();
        refresh();
        std::fputs("\033>", stdout);
        mouseOn();
    }

    ~TerminalBackend() override {
        mouseOff();
        std::fputs("\033[0 q", stdout);
        std::fflush(stdout);
        curs_set(1);
        endwin();
        std::fputs("\033[?1l\033>", stdout);
        std::fflush(stdout);
        restoreSignals();
    }

    void present(const ScreenImage& im) override {
        if (LINES < im.rows || COLS < 80) {
            showTooSmall();
            return;
        }
        // Resetting shown_ to zero cells makes the loop below redraw every cell that is not itself
        // zero.
        if (tooSmall_ || full_ || shown_.size() != im.cells.size()) {
            erase();
            shown_.assign(im.cells.size(), Cell{0, 0});
            tooSmall_ = false;
            full_ = false;
        }
        bright_ = im.brightBackground;
        // The same attribute byte now looks different, so a cell equal to its record must be drawn
        // again all the same.
        if (bright_ != shownBright_) {
            shown_.assign(im.cells.size(), Cell{0, 0});
            shownBright_ = bright_;
        }
        for (size_t i = 0; i < im.cells.size(); ++i) {
            if (im.cells[i] == shown_[i]) continue;
            // Cells lie row by row, 80 to a row: index 165 is row 2, column 5, counted from 0.
            drawCell(static_cast<int>(i / 80), static_cast<int>(i % 80), im.cells[i]);
            shown_[i] = im.cells[i];
        }
        bool visible = im.cursorRow >= 1 && im.cursorRow <= im.rows && im.cursorCol >= 1 && im.cursorCol <= 80;
        if (visible) move(im.cursorRow - 1, im.cursorCol - 1);
        curs_set(visible ? 1 : 0);
        refresh();
        // Insert mode has a low cursor (an underline), overwrite mode a tall one (a block).
        int shape = im.cursorStart <= 2 ? 1 : 3;
        if (visible && shape != cursorShape_) {
            std::printf("\033[%d q", shape);
            std::fflush(stdout);
            cursorShape_ = shape;
        }
    }

    // Queued events go first, then bytes already waiting, and only then does it sleep, so a waitMs
    // of 0 just polls. Throws ProgramStop when a stop signal has come.
    bool readInput(InputEvent& ev, int waitMs) override {
        checkSignal();
        if (take(ev)) return true;
        drain();
        if (take(ev)) return true;
        if (waitMs <= 0) return false;
        waitForInput(waitMs);
        drain();
        return take(ev);
    }

    // Events already decoded wait in the queue; only new bytes from the terminal end the
    // sleep early, so a tick wait never spins on input it has already seen.
    void sleepMs(int ms) override {
        drain();
        waitForInput(ms);
        drain();
    }

    int64_t nowMs() override {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }

    void bell() override {
        beep();
        refresh();
    }

    bool hasMouse() override { return true; }

private:
    // tigetstr reports failure as null or as -1, and key_defined gives 0 or less when no single
    // code fits; all of these become -1. It needs the terminal description loaded, so it runs
    // after newterm.
    static int lookupKey(const char* cap) {
        char* s = tigetstr(const_cast<char*>(cap));
        if (s == nullptr || s == reinterpret_cast<char*>(-1)) return -1;
        int code = key_defined(s);
        return code > 0 ? code : -1;
    }

    static void installSignals() {
        struct sigaction sa;
        std::memset(&sa, 0, sizeof sa);
        sa.sa_handler = onStopSignal;  // no SA_RESTART: a wait for input wakes up at once
        sigemptyset(&sa.sa_mask);
        for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &sa, nullptr);
        struct sigaction crash;
        std::memset(&crash, 0, sizeof crash);
        crash.sa_handler = onCrashSignal;
        sigemptyset(&crash.sa_mask);
        for (int s : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) sigaction(s, &crash, nullptr);
    }

    static void restoreSignals() {
        for (int s : {SIGINT, SIGTERM, SIGHUP, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) signal(s, SIG_DFL);
    }

    void checkSignal() {
        if (gStopSignal) {
            int sig = gStopSignal;
            gStopSignal = 0;
            // 128 plus the number is the shell's convention: SIGINT, 2, gives 130.
            throw ProgramStop(128 + sig, 0, "stopped by a signal");
        }
    }

    void setupColours() {
        if (!has_colors()) return;
        start_color();
        // Sixteen by sixteen combinations, numbered from 1 because pair 0 belongs to the default
        // colours, need 257 pairs.
        if (COLORS >= 16 && COLOR_PAIRS >= 257) {
            mode_ = Full;
        } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
            mode_ = Eight;
            assume_default_colors(COLOR_WHITE, COLOR_BLACK);
            for (int bg = 0; bg < 8; ++bg)
                for (int fg = 0; fg < 8; ++fg) {
                    // Numbered so that grey on black (foreground 7, background 0) falls on pair 0,
                    // which has the default colours set above and is not given to init_pair.
                    int pair = bg * 8 + (7 - fg);
                    if (pair > 0) init_pair(static_cast<short>(pair), static_cast<short>(ansi(fg)), static_cast<short>(ansi(bg)));
                }
        }
    }

    void drawCell(int y, int x, Cell c) {
        wchar_t wc[2] = {static_cast<wchar_t>(kCp437ToUnicode[c.ch]), 0};
        int fg = c.attr & 15, bg = (c.attr >> 4) & 7;
        bool bit7 = (c.attr & 128) != 0;
        attr_t a = A_NORMAL;
        int pair = 0;
        if (mode_ == Full) {
            if (bit7) {
                if (bright_) bg += 8;
                else a |= A_BLINK;
            }
            pair = bg * 16 + fg + 1;
            // Pairs are made on first use. Attribute 31 has foreground 15 and background 1, so it
            // takes pair 1 * 16 + 15 + 1 = 32, in ANSI colours 15 on 4.
            if (!pairMade_[pair]) {
                init_extended_pair(pair, ansi(fg), ansi(bg));
                pairMade_[pair] = true;
            }
        } else if (mode_ == Eight) {
            pair = bg * 8 + (7 - (fg & 7));
            if (fg >= 8) a |= A_BOLD;
            if (bit7) a |= A_BLINK;
        } else {
            if (bg != 0) a |= A_REVERSE;
            if (fg >= 8) a |= A_BOLD;
            if (bit7) a |= A_BLINK;
        }
        cchar_t cc;
        // ncurses takes the pair from the int behind the last argument, which is how pair 256 gets
        // through.
        setcchar(&cc, wc, a, static_cast<short>(pair < 256 ? pair : 0), &pair);
        mvadd_wch(y, x, &cc);
    }

    void showTooSmall() {
        if (!tooSmall_) {
            erase();
            mvaddstr(0, 0, "Pavix needs a terminal of 80 columns by 25 rows.");
            mvaddstr(1, 0, "Please make this window larger.");
            curs_set(0);
            refresh();
            tooSmall_ = true;
        }
    }

    void mouseOn() {
        std::fputs(kMouseOn, stdout);
        std::fflush(stdout);
    }
    void mouseOff() {
        std::fputs(kMouseOff, stdout);
        std::fflush(stdout);
    }

    void suspend() {
        mouseOff();
        std::fputs("\033[0 q", stdout);
        std::fflush(stdout);
        endwin();
        signal(SIGTSTP, SIG_DFL);
        // The process stops inside raise and goes on from here when it is continued.
        raise(SIGTSTP);
        // Resumed: take the terminal back and draw everything again.
        refresh();
        std::fputs("\033>", stdout);
        mouseOn();
        // Shape 0 matches neither real shape, so the next visible cursor sends its shape again.
        cursorShape_ = 0;
        full_ = true;
        InputEvent ev;
        ev.kind = InputEvent::Resize;
        events_.push_back(ev);
    }

    // poll ends on a byte, at the timeout or on a signal; a stop signal then throws from here.
    void waitForInput(int ms) {
        struct pollfd p{STDIN_FILENO, POLLIN, 0};
        poll(&p, 1, ms);
        checkSignal();
    }

    void drain() {
        std::vector<InputEvent> out;
        for (;;) {
            wint_t wc = 0;
            int r = wget_wch(stdscr, &wc);
            if (r == ERR) break;
            decoder_.feed(RawInput{r == KEY_CODE_YES, static_cast<int>(wc)}, out);
        }
        // No more bytes came, so a pending Esc is a key by itself. A half-read mouse report is
        // kept and goes on at the next drain.
        decoder_.flush(out);
        for (const InputEvent& ev : out) {
            if (ev.kind == InputEvent::Key && ev.code == 26) {
                suspend();  // Ctrl+Z
                continue;
            }
            if (ev.kind == InputEvent::Resize) full_ = true;
            events_.push_back(ev);
        }
    }

    bool take(InputEvent& ev) {
        if (events_.empty()) return false;
        ev = events_.front();
        events_.pop_front();
        return true;
    }

    enum Mode { Mono, Eight, Full } mode_ = Mono;
    KeyDecoder decoder_;
    std::deque<InputEvent> events_;
    std::vector<Cell> shown_;
    bool pairMade_[300] = {};
    bool full_ = true;
    bool tooSmall_ = false;
    bool bright_ = false, shownBright_ = false;
    int cursorShape_ = 0;
};

}  // namespace

std::unique_ptr<Backend> makeTerminalBackend() { return std::make_unique<TerminalBackend>(); }

}  // namespace pavix
