// PAVIX: start-up, the main menu routine and its dispatch, the title window, Open and Exit.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <pavix/forms/filtools.h>
#include <pavix/forms/form.h>
#include <pavix/platform/files.h>
#include <pavix/platform/kb.h>
#include <pavix/platform/mouse.h>
#include <pavix/platform/screen.h>
#include <pavix/toolkit/toolkit.h>

#include "app/shell.h"
#include "designer/canvas.h"
#include "designer/changes.h"
#include "designer/designer.h"
#include "designer/menu_rules.h"
#include "designer/texts.h"
#include "dialogs/filtools_dialogs.h"
#include "dialogs/filtools_open.h"
#include "dialogs/info.h"
#include "dialogs/inptmker.h"
#include "dialogs/options.h"
#include "dialogs/txtmaker.h"
#include "shared/menudata.h"

namespace pavix {

namespace {

using menu::MenuAction;

// Said, with the character, when a key the form file cannot hold is refused.
constexpr char kUnholdableNotice[] = "The form file holds code page 437, which has no";

void openTitleWindow() {
    MAKEWIND(menu::kTitleWindow, menu::titleWindowTitle(MAXLABELS), menu::kTitleRow, menu::kTitleColumn,
             menu::kTitleWidth, menu::kTitleRows, menu::kTitleAttr, menu::kTitleBorder);
    for (size_t i = 0; i < texts::kTitleLines.size(); ++i)
        WPRINT(texts::kTitleLines[i], static_cast<int>(i) + 1, kCentred);
}

void closeTitleWindow() {
    if (windowOpen(menu::kTitleWindow)) REMOVEWIND(menu::kTitleWindow, 1);
}

// Open: the save prompt, then the file dialog and the form file reader, which shows the form
// it reads; the menus follow whether a form is open afterwards.
// With a form open, it stays open as it is (unsaved changes included) until a file has been
// chosen: Esc in the file dialog keeps it.
void openForm() {
    Designer& d = designer();
    if (d.FORMOPEN == 1) {
        int cancel = 0;
        askToSave(cancel);
        if (cancel == menu::kCancelled) return;
        std::string directory, name;
        if (!chooseFormFile(directory, name)) return;
        closeOpenForm();
        paintDesktop();
        readFormFrom(directory, name);
    } else {
        paintDesktop();
        READFORM();
    }
    setFormMenus(d.FORMOPEN == 1);
}

// Exit: ends the run unless the save prompt was cancelled.
void exitProgram() {
    int cancel = 0;
    SAVEPROMPT(cancel);
    if (cancel != menu::kGoOn) return;
    // Clear the screen: the terminal is given back with nothing of the program on it.
    for (int r = 1; r <= SCRNROWS(); ++r) APRINT(1, std::string(kScreenColumns, ' '), r, 1, 7);
    designer().exitRequested = true;
}

// Takes the menu bar off the canvas. What lay under it was saved when it was drawn; where the
// form reaches row 1 it may have changed since, so the form is drawn again.
void closeBar() {
    CLOSEMENU(1);
    if (canvas::shadowedArea(formGeometry()).top > 1) return;
    REBUILDCANVAS(0);
    SELECTOBJECT(-selectedObject());
}

void dispatch(int menuNumber, int item) {
    const menu::MenuEntry e = menu::menuEntry(menuNumber, item);
    if (e.closesTitle) closeTitleWindow();
    switch (e.action) {
        case MenuAction::Open: openForm(); break;
        case MenuAction::Save: SAVEFORM(); break;
        case MenuAction::SaveAs: SAVEAS(); break;
        case MenuAction::CreateNew: NEWFORM(); break;
        case MenuAction::Exit: exitProgram(); break;
        case MenuAction::AddLabel: addStep("add label", [] { ADDLABEL(); }); break;
        case MenuAction::Border: changeStep("border", [] { BORDERDIALOG(); }); break;
        case MenuAction::Shadow: changeStep("shadow", [] { SHADOWDIALOG(); }); break;
        case MenuAction::SetDateFormat: changeStep("date format", [] { DATEFORMATDIALOG(); }); break;
        case MenuAction::AddField:
            addStep("add field", [&] { FIELDDETAILS(e.fieldType, formModel().NUMINPT + 1); });
            break;
        case MenuAction::ShowFormInfo: FORMINFO(); break;
        case MenuAction::ViewFieldInfo: VIEWFIELDS(); break;
        case MenuAction::PrintFieldInfo: PRINTFIELDS(); break;
        case MenuAction::None: break;
    }
}

}  // namespace

void MAINMENU() {
    Designer& d = designer();
    for (;;) {
        CURSOFF();
        const std::string exits = menu::exitLetters(d.FORMOPEN == 1);
        if (d.FORMOPEN == 0 && !windowOpen(menu::kTitleWindow)) openTitleWindow();
        int menuNumber = 1, item = 0, last = 0;
        PULLMENU(d.MENUHELP, menuNumber, item, exits, last, d.colours.menuBarColor, d.colours.menuHotColor,
                 setup::kMenuDropDownBorder);
        // While a form is open the bar is on the screen only during a menu run: the canvas
        // may reach row 1. With no form open it stays, since the menu is all there is.
        if (d.FORMOPEN == 1) closeBar();
        else CLOSEMENU(0);
        if (last == kActionEsc) {
            if (d.FORMOPEN == 1) {
                int code = selectedObject();
                SELECTOBJECT(code);
                INFOPRINT(menu::menuReturnHint(code));
            }
            return;
        }
        dispatch(menuNumber, item);
        if (d.exitRequested) return;
        if (d.FORMOPEN == 0) continue;
        closeBar();  // a form opened by the action: its canvas without the bar
        INFOPRINT(menu::menuReturnHint(selectedObject()));
        showPostedMessage(menu::menuReturnHint(selectedObject()));
        return;
    }
}

void designerStartUp(const std::string& commandLine, bool noColor) {
    Designer& d = designer();
    d = Designer{};
    formModel() = FormModel{};
    const setup::CommandLineWords words = setup::withNoColor(setup::readCommandLine(commandLine), noColor);
    d.colours = setup::colourScheme(words);
    // The screen: 80 columns by SCRNROWS() rows (25, 43 or 50), cleared.
    for (int r = 1; r <= SCRNROWS(); ++r) APRINT(1, std::string(kScreenColumns, ' '), r, 1, 7);
    INPTINIT(1, 1, 1, 1, 1);
    // Every text the designer keeps goes into a form file, which holds code page 437.
    setUnholdableNotice(kUnholdableNotice);
    INITWIND(1, 1, d.colours.shadowAttribute, 0, setup::kBracketColor);
    paintDesktop();
    INFOSET(SCRNROWS(), setup::kInfoLineColumn, setup::kInfoLineWidth, d.colours.INFOCOLOR);
    MOUSEON(1);
    MAKEMENU(menuDescriptionLines(), setup::kMenuBarRow, setup::kMenuBarColumn, setup::kMenuBarWidth);
    MENUDRAW(d.colours.menuBarColor, d.colours.menuHotColor);
    d.MENUHELP = menuHelpTexts();
    prepareOptionScreens();
    d.screenRows = SCRNROWS();
    setFormMenus(false);
    if (mousePresent()) MOUSERANGE(1, d.screenRows, 1, kScreenColumns);
}

int runDesigner(const std::string& commandLine, bool noColor) {
    designerStartUp(commandLine, noColor);
    EDITLOOP();
    return 0;
}

int runDesigner(const std::vector<std::string>& words, bool noColor) {
    std::string directory, name;
    const setup::StartWords start =
        setup::splitStartWords(words, [&](const std::string& word) { return findFormFile(word, directory, name); });
    designerStartUp(start.commandLine, noColor);
    if (!start.form.empty()) openStartForm(start.form);
    EDITLOOP();
    return 0;
}

void openStartForm(const std::string& word) {
    std::string directory, name;
    if (!findFormFile(word, directory, name)) {
        // No such file: the reader says so in its box, and no form is open.
        const size_t slash = word.rfind('/');
        name = word.substr(slash == std::string::npos ? 0 : slash + 1);
        directory = slash == std::string::npos ? std::string() : word.substr(0, slash + 1);
    }
    if (windowOpen(menu::kTitleWindow)) REMOVEWIND(menu::kTitleWindow, 1);
    readFormFrom(directory, name);
    setFormMenus(designer().FORMOPEN == 1);
    if (designer().FORMOPEN == 1) INFOPRINT(menu::menuReturnHint(selectedObject()));
}

}  // namespace pavix
