// Start-up data of the designer: the command-line words, the colour scheme they choose and the
// program-wide values fixed at start-up.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/commandline.h"

namespace pavix::setup {

// The command line's colour-scheme words.
struct CommandLineWords {
    bool mono = false;           // MONO: the monochrome colour scheme
    bool blackAndWhite = false;  // BW: shadows and the border and shadow dialogs in black and white
    bool operator==(const CommandLineWords&) const = default;
};

// The command line's words: the first that names a form to open (a word ending in ".FRM" in
// any letter case, or one for which `namesFile` holds; MONO and BW in any letter case never),
// and the others joined by one blank, read for the colour scheme as the whole line was.
struct StartWords {
    std::string commandLine;
    std::string form;
    bool operator==(const StartWords&) const = default;
};
StartWords splitStartWords(const std::vector<std::string>& words,
                           const std::function<bool(const std::string&)>& namesFile);

// Reads the command line: leading blanks are removed and the letters a to z upper-cased; the
// rest, trailing blanks included, must then be exactly "MONO" or exactly "BW".
CommandLineWords readCommandLine(std::string_view text);

// The words as the environment completes them: with NO_COLOR and no colour word on the
// command line, the monochrome scheme.
CommandLineWords withNoColor(CommandLineWords words, bool noColor);

// Under the black-and-white switch a requested attribute of 0 or more becomes 112 and a
// negative one 7; without it the request's absolute value is used.
int bwAttribute(int request, bool blackAndWhite);

// The program-wide colours.
struct ColourScheme {
    int FORMCOLOR = 23;     // the designed form: window, border, labels
    int INFOCOLOR = 31;     // the information line
    int GREYCOLOR = 24;     // disabled menu titles and items
    int KEYCOLOR = 31;      // the key-colour character of a label
    int menuBarColor = 23;  // the two colours handed to the menu bar
    int menuHotColor = 31;
    bool blackAndWhite = false;  // the black-and-white switch
    int shadowAttribute = 8;     // the window manager's shadow attribute
    int optionDialogColor = 31;  // window attribute of the border and shadow dialogs
    bool operator==(const ColourScheme&) const = default;
};

// The colours the command line's words choose: MONO gives 112, 15, 112, 127 and the menu
// colours 112 and 127; BW remaps the shadow and option-dialog attributes.
ColourScheme colourScheme(CommandLineWords words);

// Values fixed at start-up.
inline constexpr int kDesktopChar = 178;  // the dense shade block painted over the desktop
inline constexpr int kDesktopAttr = 15;
// The information line is on the screen's last row (SCRNROWS()): its column and width.
inline constexpr int kInfoLineColumn = 1;
inline constexpr int kInfoLineWidth = 80;
inline constexpr int kBracketColor = 15;  // bracket colour of buttons (INITWIND)
inline constexpr int kMenuBarRow = 1;     // the menu bar: row, column, width
inline constexpr int kMenuBarColumn = 3;
inline constexpr int kMenuBarWidth = 76;
inline constexpr int kMenuDropDownBorder = 11;  // border code of the menu drop-downs
inline constexpr int kOptionScreenAttr = 127;   // attribute of the prepared option screens

}  // namespace pavix::setup
