// The form-wide option dialogs: the border and shadow option screens with their preview
// windows, and the date-format message box. Each changes the open form only when the user
// accepts, then draws the canvas again and selects the current object again. The rules they
// follow are in dialogs/options_rules.h.
#pragma once

namespace pavix {

// Window/Form, Border: offers the three line kinds (none, single, double) on input screen 2.
void BORDERDIALOG();

// Window/Form, Shadow: offers the five shadows on input screen 1; a shadow that would take
// the form off the screen is refused with the error box.
void SHADOWDIALOG();

// Objects, Set date format: full (10) or partial (8) years; the full format is refused while
// a date field would reach past the form's right border. Every date field takes the new width.
void DATEFORMATDIALOG();

// Start-up: input screens 1 (shadow) and 2 (border) with their option and button fields, and
// screen 4 without fields, each for the screen's rows with option letter "E" and hot colour 127.
void prepareOptionScreens();

}  // namespace pavix
