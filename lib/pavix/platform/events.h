// Waiting with the program's own loop: the descriptor to watch in a poll or epoll loop, a
// call that takes what arrived without waiting, a wait with a time limit, a wake from another
// thread, and an idle hook that runs the program's code while the toolkit waits (FIELDINPUT,
// SCROLLBOX, PULLMENU, the message boxes, the input dialog, GETKEY loops).
#pragma once

#include <functional>

#include "../export.h"

PAVIX_API_BEGIN
namespace pavix {

// A descriptor that becomes readable when input (or a wake) may be waiting: watch it for
// reading in the program's own poll, select or epoll loop, then call takeInput(). -1 when
// no backend is installed or the backend has none (the headless one).
int inputDescriptor();
// Takes whatever input has arrived, without waiting: keys join the key queue (GETKEY), the
// mouse state follows. Returns whether anything arrived.
bool takeInput();
// Shows the screen and waits until input arrives, at most ms milliseconds (below 0: no
// limit), or until wakeInput(). Returns whether input is waiting for GETKEY or the mouse.
bool waitInput(int ms);
// Ends the wait under way (waitInput, or the toolkit's own sleep: the idle hook then runs),
// or else the next one, at once. Safe from any thread and from a signal handler while a
// backend is installed.
void wakeInput();

// Code of the program's that runs while the toolkit waits for input: every intervalMs
// milliseconds (0: not timed), when the descriptor fd is ready for reading (-1: none; the
// hook must take what is ready, without blocking, or it is called again at once), and after
// wakeInput(). It runs in the program's thread, between the toolkit's looks at the keyboard.
// What it may do: draw with APRINT, writeCells and the like on cells the dialog under way
// does not use (the cursor's place and shape are put back afterwards, and the screen is shown
// at the next wait); read the clock, its descriptor, its own state. What it must not do:
// wait for input, run a dialog or an input screen, make or remove windows. An exception it
// throws leaves the toolkit routine that was waiting.
struct IdleHook {
    std::function<void()> run;  // empty: no hook
    int intervalMs = 0;
    int fd = -1;
};
// Sets the hook (replacing the one before; an empty run removes it), also from inside the
// hook. The first timed run is intervalMs from now. installBackend removes it.
void setIdleHook(const IdleHook& hook);
const IdleHook& idleHook();

}  // namespace pavix
PAVIX_API_END
