// The text screen: cells, APRINT, cursor, adapter facts, the timer tick and the warning tone.
// Rows and columns count from 1; the screen is SCRNROWS() rows of 80 cells.
#pragma once

#include <cstdint>
#include <string>

#include "../export.h"
#include "backend.h"

PAVIX_API_BEGIN
namespace pavix {

// Toolkit routines for application programs.
void APRINT(int numRows, const std::string& text, int row, int column, int attr);
int VIDEOTYPE();
int SCRNROWS();
// The last screen row the terminal shows whole (SCRNROWS() unless the terminal is shorter
// than the screen, which is then placed so that the cells the program needs show).
int lastShownRow();
int SETBLINK(int mode);
void CURSOFF();
int32_t GETCURS();
void PUTCURS(int32_t value);
int32_t TICKCOUNT();
void WARNTONE();

// Display settings shared by the toolkit; INITWIND sets them.
struct DisplaySettings {
    int adapterKind = 0;     // 0 until VIDEOTYPE, then 4 (a colour VGA)
    int snowGuard = 1;
    int brightBackground = 0;
    int hotOffset = 0;       // one-shot: the next row write gives one cell the hot attribute
    int hotAttr = 0;
    int soundSetting = 0;    // 1 short tone, 2 longer tone, else silent
    int32_t calibration = 0; // tick reads that fit in one tick
};
DisplaySettings& display();

// Platform operations on the cell screen. Indexes are linear: (row-1)*80 + (col-1).
void writeCells(int index, const Cell* cells, int n);
void readCells(int index, Cell* cells, int n);
void writeAttrs(int index, int n, int attr);
void writeChars(int index, const uint8_t* chars, int n, bool backwards = false);
void readChars(int index, uint8_t* chars, int n);
// The cell forms (text.h) of n cells, written or read; attributes are left as they are.
void writeCellChars(int index, const uint32_t* chars, int n);
void readCellChars(int index, uint32_t* chars, int n);
Cell cellAt(int row, int col);
// The characters of one row from `col` for `n` cells, as a byte string.
// Code page 437 bytes; a character without a code page 437 form reads as '?'.
std::string rowText(int row, int col = 1, int n = kScreenColumns);
// The same in the toolkit's text encoding (text.h): UTF-8 leaves wide characters' right
// halves out.
std::string rowString(int row, int col = 1, int n = kScreenColumns);
void setCursorPos(int row, int col);
void setCursorShape(int start, int end);
// Whether the cursor shape is the monochrome one (the program emulates a colour adapter).
bool monochromeMemory();

// Sounds the console bell (the terminal bell), only while sound is on.
void consoleBell();

// Measures the tick calibration count (toolkit initialisation).
int32_t calibrateTicks();
// Sleeps until `ticks` timer ticks have passed (input keeps being collected).
void waitTicks(int ticks);

// The whole screen as the backend sees it.
const ScreenImage& screenImage();
// Hands the image to the backend now (the platform also does this before every wait).
void presentScreen();

}  // namespace pavix
PAVIX_API_END
