// The designer's menu bar data.
#include "shared/menudata.h"

namespace pavix {

// Holds the menu bar's wording as two fixed tables that must stay in step. In the first, each menu
// is a title line, a description line, its item lines and a closing "***", with "ENDPULL" after
// the last menu. The second has one help text for each item line, so an item added, removed or
// moved in one table needs the same change in the other.
const std::vector<std::string>& menuDescriptionLines() {
    // Static storage keeps the returned reference valid after the call; the list is built once, on
    // the first call.
    static const std::vector<std::string> lines = {
        "File   ",
        " Open, create, or save a form ( .FRM ) file.",
        "Open an existing form ( .FRM ) file.",
        "Save form ( .FRM ) file.",
        "Sa@ve as.........",
        "Create a new form ( .FRM ) file.",
        "-",
        "Ex@it",
        "***",
        "Window/Form   ",
        " Change form's border, or shadow.",
        "Border",
        "Shadow",
        "***",
        "Objects   ",
        " Add a label, input field, button, or mouse select object.",
        "Label ( text ).",
        "Text input field.",
        "Numeric input field.",
        "Date input field.",
        "Button field.",
        "Mouse select field.",
        "Set date format.",
        "***",
        "Information",
        " View or print form information.",
        "Display form information.",
        "View field information.",
        "Print field information.",
        "***",
        "ENDPULL",
    };
    return lines;
}

// Titles, descriptions and "***" lines take no entry here, but the "-" line does: dropping its
// fifth element would shift every later help text by one.
const std::vector<std::string>& menuHelpTexts() {
    // For example, "Set date format." is item 7 of the third menu, after 6 File and 2 Window/Form
    // items: number 15, element 14.
    static const std::vector<std::string> help = {
        " Open an existing form ( .FRM ) file.",
        " Save the open form file.",
        " Save the open form file under a new name.",
        " Create a form ( .FRM ) file.",
        "",
        " Exit Pavix.",
        " Change the form's border",
        " Set the forms shadow.",
        " Add a label ( text ) to the form.",
        " Add a text input field to the form.",
        " Add a numeric input field to the form.",
        " Add a date input field to the form.",
        " Add a button to the form.",
        " Add a mouse select button to the form. ( EX: < F1=Exit >   < F2=Save > )",
        " Set date format for full year ( EX: 1994 ) or partial year ( EX: 94 ).",
        " Display form information.",
        " View field information.",
        " Print field information.",
    };
    return help;
}

}  // namespace pavix
