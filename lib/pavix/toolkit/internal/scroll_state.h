// SCROLL: the module's internal state, shared by the toolkit's modules and the tests
// inside the tree. Not installed: application programs use scroll.h.
#pragma once

#include <string>
#include <vector>

#include "../scroll.h"

namespace pavix {

// The list module's internal state, shared with the menu bar. The toolkit's modules and its
// tests use it.

// The menu bar as the list sees it in menu mode (caller context 2). The pull-down menu
// module fills it in before it runs a drop-down; the list reads it and sets `openMenu`
// when a press on another title ends the list with 200. The bar's row is toolkit().menuRow.
struct ListMenuBar {
    std::vector<int> titleCol;  // title k's slot column is titleCol[k - 1]
    std::vector<int> titleLen;  // title k's length with its trailing blanks
    int openMenu = 0;           // number of the open menu (1-based)
    int mouseOption = 0;        // 1: a fresh press outside list and bar ends the list with 300
    std::string itemColors;     // drop-down item k: 0 available, else the disabled attribute
};
ListMenuBar& listMenuBar();

// Clears the list module's settings (SCROLLSET, SCROLLECHO, the menu-bar link), as at
// program start. resetToolkit() (toolkit/toolkit.h) resets every module; tests use that one
// between cases.
void resetScroll();

}  // namespace pavix
