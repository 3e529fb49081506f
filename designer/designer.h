// PAVIX: the designer's program-wide values and its top-level routines: start-up, the main
// menu routine with its dispatch, the title window, the save prompt, Open and Exit, and the
// error box. The design canvas and its editing loop are in designer/canvas.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <pavix/platform/files.h>

#include "designer/canvas_geometry.h"
#include "designer/canvas_tables.h"
#include "designer/history.h"
#include "designer/setup_rules.h"

namespace pavix {

// The values fixed at start-up and the state of the run.
struct Designer {
    int FORMOPEN = 0;             // 1 while a form is loaded or newly created and shown
    setup::ColourScheme colours;  // FORMCOLOR, INFOCOLOR, GREYCOLOR, KEYCOLOR and the rest
    int screenRows = 25;          // the screen's row count
    std::vector<std::string> MENUHELP;
    canvas::CanvasTables tables;  // OBJMAP, ROWOBJS, OBJORDER, OBJPOS
    bool exitRequested = false;   // File / Exit went ahead: the editing loop ends
    history::History history;     // the open form's undo steps and its saved content
    bool tabOrderShown = false;   // F2: the fields' sequence numbers are on the canvas
    // The objects' summary for form moves and resizes, kept with the history's present state
    // (objectsVersion is its version) so that a move need not walk every object; objectsAfter
    // is the summary a move leaves for the state it records.
    std::optional<canvas::ObjectSummary> objects, objectsAfter;
    std::uint64_t objectsVersion = 0;
    // Set by a form move or resize that left every object where it stands relative to the
    // form's top-left corner: the undo step then takes only the new header.
    bool objectsStayWithForm = false;
    // A short message on the information line (after a save, a printout, an undo) and the
    // hint that comes back after it.
    struct Message {
        std::string text;    // posted, not yet shown (shown when the menu run ends)
        bool shown = false;  // on the information line now
        int32_t since = 0;   // TICKCOUNT when it was shown
        std::string hint;    // the key line it stands in front of
    } message;
    // The file as it was when the form was last read from it or saved to it, and its name:
    // a save onto that name asks first when someone else has changed or replaced it since.
    std::string lastFileSpec;
    FileIdentity lastFile;
};
Designer& designer();

// Asks whether to save the open form. Writes back the cancel code: 0 go on (saved or
// discarded, or no form open), 3 cancelled or the save failed.
void SAVEPROMPT(int& cancel);
// Its two halves: the question and the save (the same cancel code), and the closing of the
// open form (windows 1 to 20 removed, FORMOPEN 0).
void askToSave(int& cancel);
void closeOpenForm();

// File / Save: writes the form to FORMSPEC; on failure shows the writer's message box.
// Returns 0 when the file was written, 1 when it was not: the write failed, or the file had
// been changed by someone else since and the user answered No to writing over it.
int SAVEFORM();
// The same, with what the path is expected to be (the file and the link it was when the user
// chose it or last saved it) instead of what the last read or save recorded.
int saveFormTo(const FileIdentity& expected);

// A message box titled "@ERROR !" with the text and one button "OK".
void ERRORBOX(const std::string& text);

// Where the copy of the open form went when the program stopped.
struct EmergencyCopy {
    std::string path;  // the copy's path; empty when none was written
    std::string lost;  // when a form was open but no copy could be written: why, for stderr
};

// When the program is stopped from outside (a signal, the terminal hanging up) or by a
// toolkit error while a form is open: writes the form to a new file named as the form's file
// with ".save" appended (never over the form's own file, never through a link; a name taken
// by something else gets ".1", ".2" ... after it), in the form's directory, else in $HOME,
// else in the temporary directory. Nothing when no form is open or it has no unsaved changes.
EmergencyCopy emergencySave();

// Paints rows 1 to the screen's last row with the desktop character.
void paintDesktop();
// Paints one row of the desktop.
void paintDesktopRow(int row);
// Greys (no form open) or enables (a form open) the form menus and redraws the bar.
void setFormMenus(bool formOpen);
// The information line back on the last row over a repainted desktop row, showing `hint`.
void restoreInfoLine(const std::string& hint);

}  // namespace pavix
