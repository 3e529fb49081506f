// TALLOW: the window manager, toolkit initialisation, the toolkit error routine and the
// window list. Application programs include this header to make and use windows.
#pragma once

#include <cstdint>
#include <string>

#include "platform/kb.h"
#include "platform/mouse.h"
#include "platform/screen.h"

// Windows
void MAKEWIND(int w, const std::string& title, int tr, int lc, int wide, int rows, int fcol, int border);
void PLACEWIND(int w, int tr, int lc, int wide, int rows);
void USEWIND(int w);
void REMOVEWIND(int w, int erase);
void FREEWIND(int w);
int WINDFREE(int w);
// Corrects ROW% to 1000 in the caller's variable when the text does not fit.
void WPRINT(const std::string& text, int& row, int col);
void WPRINT(const std::string& text, const int& row, int col);
void PRINTWHOT(const std::string& text, int row, int col, int hotPos, int hcol);
void WCLEAR();
void WCOLOR(int attr);
void WBOX(int& row, int col, int width, int rows, int& kind);
void WBOX(const int& row, int col, int width, int rows, const int& kind);
void WLINE(int row, int& style);
void WLINE(int row, const int& style);
int MOUSEWIND(int w);
void INFOSET(int row, int col, int width, int attr);
void INFOPREFIX(const std::string& text);
void INFOPRINT(const std::string& text);
void INFOOFF(int flag);
void SNAPWIND();

// Initialisation, errors and the window list
void INITWIND(int snow, int sound, int shadow, int mono, int bracket);
[[noreturn]] void TOOLERR(int n);
[[noreturn]] void WINDLIST();
uint32_t LETTERBITS(const std::string& text, const std::string& alphabet);

namespace pavix {

// One window record of the window table.
struct WindowRecord {
    int top = 0;  // outer rectangle (frame plus shadow); 0 = slot free
    int left = 0;
    int width = 0;
    int rows = 0;
    int attr = 0;
    int word = 0;    // 1000 marks a reserved area, otherwise the attribute
    int kind = 0;    // the MAKEWIND border code
    int shadow = 0;  // shadow kind 0-4
};

// The window manager's state and the toolkit settings other modules share.
struct Toolkit {
    int initialised = 0;
    int sound = 0;
    int shadowAttr = 0;
    int mono = 0;
    int bracket = 0;

    WindowRecord windows[26];
    std::string saved[26];  // saved backgrounds: char, attr per cell, row by row

    // Active window: number (-1 none) and working geometry.
    int active = -1;
    int top = 0, left = 0, width = 0, rows = 0, attr = 0, kind = 0;

    int callerContext = 0;  // 0 plain call, 2 menu drop-down, 3 input dialog, 4 prompt box, 5 message box
    int dialogContext = 0;  // 0 none, 1 list buttons, 2 input dialog, 3 message box
    int status = 0;         // window status while a window is placed
    int lineKind = 0, shadowKind = 0;

    int mouseRowOffset = 0;  // left by MOUSEWIND: pointer offsets in the window
    int mouseColOffset = 0;

    int menuRow = 0, menuCol = 0, menuWidth = 0;  // the menu bar (window 24)

    int infoRow = 0, infoCol = 0, infoWidth = 0, infoAttr = 0;  // the information line (window 25)
    std::string infoPrefix;
};
Toolkit& toolkit();

// Resets the whole toolkit state, as at program start (tests use it between cases).
void resetToolkit();

bool validBorder(int border);
// The text of error n as TOOLERR shows it, e.g. "ERROR 5:BAD BORDER".
std::string errorMessage(int n);
// Saves / restores the screen under a rectangle into a byte string.
std::string saveArea(int top, int left, int width, int rows);
void restoreArea(const std::string& data, int top, int left, int width, int rows);

}  // namespace pavix
#include "toolkit/tallow_dialogs.h"
