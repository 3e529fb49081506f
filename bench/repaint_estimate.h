// A yardstick for the screen writer, for the bench and the tests (not in any installed
// library): the fewest bytes a repaint can take.
#pragma once

#include <cstddef>

#include <pavix/platform/backend.h>

namespace pavix {

// The fewest bytes that bring an ANSI terminal (16 colours, background erase, 80 columns)
// from screen `from` to screen `to`, or from an unknown screen when `from` is null (a clear
// first), counting cursor moves, colour changes and characters; with `runs`, also REP for runs
// of one character and EL and ECH for blanks. The cursor's own place and shape are not
// counted; from a known screen the cursor's place is taken as unknown and the style as the
// one first needed.
size_t repaintEstimate(const ScreenImage* from, const ScreenImage& to, bool runs, bool brightBackground = false);

}  // namespace pavix
