// The main menu routine's fixed rules: what each menu item does, which menus are greyed while
// no form is open, the title window and the boxes the routine shows, and the hints it leaves
// on the information line.
#pragma once

#include <string>
#include <vector>

#include "designer/numbers.h"

namespace pavix::menu {

enum class MenuAction {
    None,  // not in the table: menu 0 (the bar left by a click outside it), the separator
    Open,
    Save,
    SaveAs,
    CreateNew,
    Exit,
    Border,
    Shadow,
    AddLabel,
    AddField,  // of the entry's field type, as field number NUMINPT + 1
    SetDateFormat,
    ShowFormInfo,
    ViewFieldInfo,
    PrintFieldInfo,
};

struct MenuEntry {
    MenuAction action = MenuAction::None;
    int fieldType = 0;         // AddField: 1 text, 2 numeric, 3 date, 4 button, 5 mouse select
    bool closesTitle = false;  // the title window (window 10) is closed before the action
};

// The action of a menu and item number as the menu bar returns them.
MenuEntry menuEntry(int menu, int item);

// A menu or one of its items whose state the designer sets; item 0 means the whole menu.
struct MenuPart {
    int menu = 0, item = 0;
    bool operator==(const MenuPart&) const = default;
};

// What is greyed while no form is open and enabled while one is, in the order it is set:
// the whole Window/Form menu, the whole Objects menu, the whole Information menu, File item 2
// (Save) and File item 3 (Save as).
const std::vector<MenuPart>& formMenus();

// The menu bar's exit letters: none while no form is open; "EO" (Esc and a click outside the
// bar leave it) while one is.
std::string exitLetters(bool formOpen);

// The title window: window 10, centred on row 12, 50 wide, 6 rows, attribute and border code
// 112; its title is "@" with the unenhanced program name when maxLabels is 10, the plain name
// otherwise. Its two lines (texts::kTitleLines) stand centred on its rows 1 and 2.
using numbers::kTitleWindow;
inline constexpr int kTitleRow = 12;
inline constexpr int kTitleColumn = 100;  // centred
inline constexpr int kTitleWidth = 50;
inline constexpr int kTitleRows = 6;
inline constexpr int kTitleAttr = 112;
inline constexpr int kTitleBorder = 112;
std::string titleWindowTitle(int maxLabels);

// Placement and colours of the save prompt and of the error box: centred, attribute 112,
// button attribute 127, default button 1, border code 111.
inline constexpr int kBoxRow = 100;
inline constexpr int kBoxColumn = 100;
inline constexpr int kBoxAttr = 112;
inline constexpr int kBoxButtonAttr = 127;
inline constexpr int kBoxDefaultButton = 1;
inline constexpr int kBoxBorder = 111;

// What the save prompt's answer asks for: 1 Yes saves, 2 No discards the form, 3 Cancel and
// Esc (27) cancel. Any other answer cancels too, so the form is never lost by accident.
enum class SaveAnswer { Save, Discard, Cancel };
SaveAnswer saveAnswer(int button);
// The save prompt's cancel code: 0 go on, 3 cancelled (or the save failed).
inline constexpr int kGoOn = 0;
inline constexpr int kCancelled = 3;

// The error box's one line: the message with two blanks before and after it.
std::vector<std::string> errorBoxLines(const std::string& message);

// A message of any length as the lines of a message box that fits the screen: broken at
// blanks into lines of at most kMessageWidth characters (a longer word, as a long path, is
// broken where it reaches the end), each with two blanks before and after it; at most
// kMessageLines lines, the last ending in "..." when more was left. (A box with a shadow is at
// most 77 columns wide: the line, its four blanks and the frame.)
inline constexpr int kMessageWidth = 68;
inline constexpr int kMessageLines = 8;
std::vector<std::string> messageLines(const std::string& message);

// The information line after a menu run while a form is open, for the selected object: the
// form (255) or any other object.
const std::string& menuReturnHint(int selectedCode);

}  // namespace pavix::menu
