// The menu and list demonstration: the designer's menu bar, a long list with marks and
// OK / CANCEL buttons, and a viewer of long lines.
#pragma once

namespace pavix {

// Shows the menu bar with the designer's four menus (Save, Save as and the Window/Form menu
// greyed) and runs it until File / Exit is chosen or Esc is pressed at the bar. File / Open
// opens a list of 60 items with scroll bars, marks and OK / CANCEL, Information / View a
// viewer of long lines that scroll sideways; every choice is shown on the information line.
// Leaves the screen, the information line and the active window as it found them.
void demoMenuBar();

}  // namespace pavix
