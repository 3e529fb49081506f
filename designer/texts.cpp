// The designer's fixed texts.
#include "designer/texts.h"

namespace pavix::texts {

// Holds the wording of the title window, the save and error boxes and the information line. A
// leading "@" is part of the box titles here, while the two program names lack it because
// titleWindowTitle adds it.
const std::string kProgramName = "Pavix Ver. 1.00";
const std::string kUnenhancedProgramName = "Pavix Ver. 1.00 ( Unenhanced )";
const std::vector<std::string> kTitleLines = {
    "    Press ENTER to open an existing    ",
    "    form or create a new form......    ",
};

const std::string kSavePrompt = "@     Existing form file is open.  Save it now?     ";
// The order matters: saveAnswer reads button 1 as save and 2 as discard, so reordering these would
// change what an answer does.
const std::vector<std::string> kSavePromptButtons = {"Yes", "No", "Cancel"};

const std::string kErrorBoxTitle = "@ERROR !";
const std::vector<std::string> kErrorBoxButtons = {"OK"};
const std::string kFileChangedTitle = "@  The file has changed since it was opened or saved.  ";
const std::vector<std::string> kFileChangedLines = {"  Replace it with this form?  "};

// Each names F1, the key that lists the others (the last one shortened to make room).
const std::string kFormSelectedHint = " ALT=MENU  /  TAB  /  SHIFT+TAB  /  ARROW KEYS  /  SHIFT+ARROW KEYS  /  F1=HELP";
const std::string kLabelSelectedHint =
    " ALT=MENU   / TAB  /  SHIFT+TAB  /  ARROW KEYS  /  ENTER  /  DELETE  /  F1=HELP";
const std::string kFieldSelectedHint =
    " ALT=MENU  /  TAB  /  SHIFT+TAB  /  ARROW KEYS  /  ENTER  /  DELETE  /  F1=HELP";
const std::string kMenuFormHint = " ALT=MENU / TAB / SHIFT+TAB / ARROW KEYS / SHIFT+ARROW KEYS / F1=HELP";
// This takes 78 of the information line's 80 columns, so there is room for only two more
// characters.
const std::string kMenuObjectHint = " ALT=MENU / TAB / SHIFT+TAB / ARROWS / SHIFT+ARROWS / ENTER / DELETE / F1=HELP";

}  // namespace pavix::texts
