// The designer's shell: start-up, the main menu routine with its dispatch, and the canvas's
// editing loop, which hands keys and clicks to the dialogs and the canvas's helping keys.
#pragma once

#include <string>
#include <vector>

namespace pavix {

// Runs the designer until File / Exit: start-up, then the canvas editing loop. Returns the
// program's exit status. `noColor`: NO_COLOR asks for no colour.
int runDesigner(const std::string& commandLine, bool noColor = false);

// The same for the command line's words: a word that names a form (setup::splitStartWords,
// found as File / Open's path field finds a typed name) is opened at start; the others are
// read for the colour scheme.
int runDesigner(const std::vector<std::string>& words, bool noColor = false);
// Opens the form a command-line word names, after start-up (the reader's box when it cannot).
void openStartForm(const std::string& word);

// Start-up up to the editing loop (the tests run the designer step by step from here).
void designerStartUp(const std::string& commandLine, bool noColor = false);

// The main menu routine: runs the menu bar and carries out the chosen item. Called by the
// editing loop while no form is open or when Alt is held.
void MAINMENU();

// The editing loop: runs until File / Exit went ahead (Designer::exitRequested).
void EDITLOOP();
// One round of the editing loop (the tests drive the loop round by round).
void editRound();

}  // namespace pavix
