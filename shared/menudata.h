// The designer's menu bar: its menu description lines and the help texts of its items.
#pragma once

#include <string>
#include <vector>

namespace pavix {

// The 31 menu description lines (four menus, then "ENDPULL"), as MAKEMENU reads them.
const std::vector<std::string>& menuDescriptionLines();

// The 18 item help texts in item order across all menus (the separator has one too):
// help text n of the designer's numbering is element n - 1.
const std::vector<std::string>& menuHelpTexts();

// The designer's menu and item numbers.
enum MenuNumber : int { kFileMenu = 1, kWindowMenu = 2, kObjectsMenu = 3, kInfoMenu = 4 };

}  // namespace pavix
