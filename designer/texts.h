// The designer's fixed texts: the title window, the save prompt, the error box and the
// information-line hints of the canvas and of the main menu. The menu description lines and
// the 18 item help texts (MENUHELP) are with the menu bar data in shared/menudata.h.
#pragma once

#include <string>
#include <vector>

namespace pavix::texts {

// Title window (window 10, shown while no form is open). Its title is "@" followed by the
// unenhanced name when MAXLABELS is 10 and by the plain name otherwise.
extern const std::string kProgramName;              // "Pavix Ver. 1.00"
extern const std::string kUnenhancedProgramName;    // "Pavix Ver. 1.00 ( Unenhanced )"
extern const std::vector<std::string> kTitleLines;  // its rows 1 and 2, centred

// The save prompt asked before Open, Create new and Exit while a form is open.
extern const std::string kSavePrompt;
extern const std::vector<std::string> kSavePromptButtons;  // 1 Yes, 2 No, 3 Cancel

// The error box: its title and its one button. Its one line is the message with two blanks
// before and after it.
extern const std::string kErrorBoxTitle;
extern const std::vector<std::string> kErrorBoxButtons;
// Save onto a file that someone else changed since it was read or saved: 1 Yes, 2 No.
extern const std::string kFileChangedTitle;
extern const std::vector<std::string> kFileChangedLines;

// Information-line hints of the canvas.
extern const std::string kFormSelectedHint;   // the form selected by TAB, Shift+TAB or the mouse
extern const std::string kLabelSelectedHint;  // a label selected
extern const std::string kFieldSelectedHint;  // a field selected
// After a menu run: the form selected, any other object selected. The second is also the
// hint after a mouse drag of the form, before the form is selected again.
extern const std::string kMenuFormHint;
extern const std::string kMenuObjectHint;

}  // namespace pavix::texts
