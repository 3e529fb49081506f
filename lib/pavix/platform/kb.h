// The keyboard: key codes as 16-bit values (ordinary keys 1-255, extended keys scan*256).
//
// Waiting. Loops poll: GETKEY, ALTDOWN, keyWaiting and the mouse queries never block while
// there is something to report. When the key queries keep finding nothing (a few in a row),
// the one that notices sleeps in the kernel until input arrives, and reports nothing: the
// input it woke for is left for the caller's next round, so a loop that asks ALTDOWN before
// GETKEY still sees an Alt combination that came during the sleep as Alt held, and the
// mouse questions of one handler all see the same pointer. The sleep has no limit unless
// something timed may be pending: while a mouse button is held it lasts at most 10 ms
// (drags, repeats), a mouse release waits until its press has shown for the shortest
// click, and a caller that read TICKCOUNT since the last sleep (it times something) is
// woken at the next tick. Mouse queries alone sleep only briefly, after a long run of them
// (a loop that asks only the mouse, as a drag does). waitTicks sleeps for whole ticks. An
// idle program therefore uses no processor time.
//
// Mouse order. A button change holds back the mouse events behind it until MOUSELEFT or
// MOUSERIGHT has seen it, and then until the next such look (or until the program goes
// idle): the handler of a press or a release reads MOUSEROW and MOUSECOL where it happened,
// even when the terminal sent a motion right behind it.
#pragma once

#include <string>

#include "../export.h"

PAVIX_API_BEGIN
namespace pavix {

// Toolkit routines for application programs.
int GETKEY();        // the next key code, 0 when none is waiting
void KBFLUSH();      // discards every waiting key
int ALTDOWN();       // 1 while an Alt key is held (as far as a terminal tells: TALLOW.DOC, Keyboard)

// Key codes tested by the program.
enum KeyCode : int {
    kBackspace = 8, kTab = 9, kEnter = 13, kEsc = 27, kSpace = 32,
    kAltBackspace = 3584, kShiftTab = 3840,
    kF1 = 15104, kF2 = 15360, kF3 = 15616, kF4 = 15872, kF5 = 16128,
    kF6 = 16384, kF7 = 16640, kF8 = 16896, kF9 = 17152, kF10 = 17408,
    kHome = 18176, kUp = 18432, kPgUp = 18688, kLeft = 19200, kRight = 19712,
    kEnd = 20224, kDown = 20480, kPgDn = 20736, kIns = 20992, kDel = 21248,
    kCtrlEnd = 29952, kCtrlHome = 30464,
};

// A typed character without a code page 437 form, while the program takes UTF-8 text
// (text.h): kUnicodeKey + its code point. Above every 16-bit key code.
constexpr int kUnicodeKey = 0x1000000;
inline bool isUnicodeKey(int code) {
    return code >= kUnicodeKey && code <= kUnicodeKey + 0x10FFFF;
}
// The character a key carries: its Unicode form for an ordinary key (1-255, code page 437)
// or a kUnicodeKey code, 0 for every other key.
char32_t keyCharacter(int code);

// The last typed or pasted character refused because the text encoding cannot hold it
// (code page 437 has no form for it, or under UTF-8 it takes no cell), once: 0 when there is
// none since the last call (or only bytes that were not UTF-8).
char32_t takeRefusedCharacter();

// Key code for a scan code (scan codes of 128 and above give negative values).
int scanKey(int scan);
// The Alt key code for a letter, digit, '-' or '=' (case-insensitive), 0 when there is none.
int altKeyFor(char c);
// The character an Alt key code carries ("1234567890QWERTYUIOPASDFGHJKLZXCVBNM-="), 0 if none.
char altChar(int keyCode);
// Whether Shift was held with the key that GETKEY returned last.
bool lastKeyShifted();
// Whether a key is waiting (without taking it).
bool keyWaiting();

}  // namespace pavix
PAVIX_API_END
