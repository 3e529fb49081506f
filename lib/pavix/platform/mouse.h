// The mouse, in text rows and columns. Every routine is harmless without a mouse.
#pragma once

#include "../export.h"

PAVIX_API_BEGIN
namespace pavix {

// Toolkit routines for application programs.
void MOUSERESET();
int MOUSEON(int flag);
void MOUSESHOW();
void MOUSEHIDE();
int MOUSEROW();
int MOUSECOL();
int MOUSELEFT();
int MOUSERIGHT();
void MOUSEPOS(int row, int col);
void MOUSERANGE(int top, int bottom, int left, int right);

// 1 when a mouse is present and in use.
int mousePresent();

}  // namespace pavix
PAVIX_API_END
