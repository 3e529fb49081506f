// The designer on the headless screen: start-up, New form, the canvas's keyboard moves and
// resizes against the screen and the object map, the mouse drags of the form, Delete's pause,
// Save and Save as, and the colour-scheme words.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <pavix/forms/filtools.h>
#include <pavix/forms/form.h>
#include <pavix/platform/headless.h>
#include <pavix/platform/kb.h>
#include <pavix/platform/screen.h>
#include <pavix/platform/stop.h>
#include <pavix/toolkit/toolkit.h>

#include "app/designer_fixture.h"
#include "designer/canvas.h"
#include "designer/designer.h"
#include "designer/setup_rules.h"
#include "dialogs/filtools_dialogs.h"
#include "platform/faulty_files.h"

namespace pavix {
namespace {

namespace fs = std::filesystem;

// The screen and OBJMAP agree with the header: the border cells are marked 255 and show a
// border character (or a selection mark), everything else in the map is 0, and the desktop
// shows outside the form and its shadow.
void expectCanvasMatchesHeader() {
    const FormHeader& h = formModel().FORMHEADER;
    const canvas::FormGeometry g = formGeometry();
    const canvas::Rect shadowed = canvas::shadowedArea(g);
    const int bottom = h.TOP_ROW + h.ROWS - 1, right = h.LEFT_COLUMN + h.WIDTH - 1;
    for (int r = 1; r <= 24; ++r) {
        for (int c = 1; c <= 80; ++c) {
            const bool inside = r >= h.TOP_ROW && r <= bottom && c >= h.LEFT_COLUMN && c <= right;
            const bool border = inside && (r == h.TOP_ROW || r == bottom || c == h.LEFT_COLUMN || c == right);
            ASSERT_EQ(OBJECTAT(r, c), border ? 255 : 0) << r << "," << c;
            const Cell cell = cellAt(r, c);
            if (border) {
                ASSERT_NE(cell.ch, 178) << r << "," << c;
            } else if (inside) {
                ASSERT_EQ(cell.ch, ' ') << r << "," << c;
                ASSERT_EQ(cell.attr, designer().colours.FORMCOLOR) << r << "," << c;
            } else if (r > 1 &&
                       !(r >= shadowed.top && r <= shadowed.bottom && c >= shadowed.left && c <= shadowed.right)) {
                ASSERT_EQ(cell.ch, 178) << r << "," << c;
            }
        }
    }
}

TEST_F(DesignerTest, StartUpShowsTheTitleWindowAndGreysTheFormMenus) {
    startUp();
    runLoop();
    EXPECT_EQ(designer().FORMOPEN, 0);
    EXPECT_TRUE(windowOpen(10));
    EXPECT_NE(rowText(13).find("Pavix Ver. 1.00 ( Unenhanced )"), std::string::npos) << rowText(13);
    EXPECT_NE(rowText(15).find("Press ENTER to open an existing"), std::string::npos);
    // The File menu: Save and Save as greyed (GREYCOLOR), Open, Create new and Exit usable.
    hb->key(kEnter).wait(1);
    runLoop();
    EXPECT_NE(cellAt(3, 6).attr, 24);
    EXPECT_EQ(cellAt(4, 6).attr, 24);
    EXPECT_EQ(cellAt(5, 6).attr, 24);
    EXPECT_NE(cellAt(6, 6).attr, 24);
    // The second item of each other menu, opened with Alt and its letter.
    struct Menu {
        char letter;
        int col;
    };
    for (const Menu m : {Menu{'w', 14}, Menu{'o', 30}, Menu{'i', 42}}) {
        startUp();
        hb->key(altKeyFor(m.letter)).wait(1);
        runLoop();
        EXPECT_EQ(cellAt(4, m.col).attr, 24) << m.letter << "\n" << screenText();  // item 2 (item 1 is highlighted)
    }
}

TEST_F(DesignerTest, NewFormIsTheDefaultWindowSelected) {
    newForm();
    const FormModel& m = formModel();
    EXPECT_EQ(m.FORMFILE, "ORDERS.FRM");
    EXPECT_EQ(m.FORMSPEC, dir.string() + "/ORDERS.FRM");
    EXPECT_EQ(m.FORMHEADER, FormHeader::newForm());
    EXPECT_EQ(m.NUMTEXT + m.NUMINPT, 0);
    EXPECT_FALSE(windowOpen(10));
    expectCanvasMatchesHeader();
    // The form is selected: its corners show the mark.
    EXPECT_EQ(cellAt(6, 11).ch, 254);
    EXPECT_EQ(cellAt(20, 70).ch, 254);
    // Nothing was written yet.
    EXPECT_FALSE(fs::exists(dir / "ORDERS.FRM"));
}

TEST_F(DesignerTest, ArrowKeysMoveAndResizeWithinTheLimits) {
    newForm();
    struct Case {
        const char* what;
        int key;
        bool shift;
        int times;
        FormHeader want;
    };
    // Each case goes on from where the previous one left the form (60 x 15 at 6, 11).
    const Case cases[] = {
        {"down until the shadow reaches the last row", kDown, false, 30, {10, 11, 60, 15, 11, 0}},
        {"up to row 1 (no shadow above)", kUp, false, 30, {1, 11, 60, 15, 11, 0}},
        {"right until the shadow reaches column 80", kRight, false, 30, {1, 19, 60, 15, 11, 0}},
        {"left to column 1", kLeft, false, 30, {1, 1, 60, 15, 11, 0}},
        {"Shift+Up stops at 3 rows", kUp, true, 20, {1, 1, 60, 3, 11, 0}},
        {"Shift+Left stops at 12 columns", kLeft, true, 60, {1, 1, 12, 3, 11, 0}},
        {"Shift+Down grows to the last row", kDown, true, 30, {1, 1, 12, 24, 11, 0}},
        {"Shift+Right grows to the right edge", kRight, true, 80, {1, 1, 78, 24, 11, 0}},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < c.times; ++i) hb->key(c.key, c.shift);
        runLoop();
        EXPECT_EQ(formModel().FORMHEADER, c.want) << c.what;
        expectCanvasMatchesHeader();
        EXPECT_EQ(cellAt(c.want.TOP_ROW, c.want.LEFT_COLUMN).ch, 254) << c.what;  // still selected
    }
    // The form reaches row 25 with its shadow: the information line is back on top of it.
    EXPECT_NE(rowText(25).find("ALT=MENU"), std::string::npos) << rowText(25);
}

TEST_F(DesignerTest, TabAndShiftTabKeepTheFormSelectedWithoutObjects) {
    newForm();
    hb->key(kTab).key(kShiftTab);
    runLoop();
    EXPECT_EQ(designer().tables.OBJPOS, 1);
    EXPECT_EQ(cellAt(6, 11).ch, 254);
}

TEST_F(DesignerTest, MouseDragsOfTheForm) {
    struct Case {
        const char* what;
        int pressRow, pressCol, toRow, toCol;
        FormHeader want;
    };
    const Case cases[] = {
        {"move by the top border", 6, 30, 8, 25, {8, 6, 60, 15, 11, 0}},
        {"bottom-right corner", 20, 70, 15, 50, {6, 11, 40, 10, 11, 0}},
        {"right border", 12, 70, 12, 75, {6, 11, 65, 15, 11, 0}},
        {"bottom border", 20, 40, 22, 40, {6, 11, 60, 17, 11, 0}},
        {"left edge", 12, 11, 12, 20, {6, 20, 51, 15, 11, 0}},
        {"a move past the screen's corner is held back", 6, 40, 1, 1, {1, 1, 60, 15, 11, 0}},
        {"a corner drag cannot shrink below the minimum", 20, 70, 2, 2, {6, 11, 12, 3, 11, 0}},
    };
    for (const Case& c : cases) {
        newForm();
        hb->press(c.pressRow, c.pressCol).wait(1).move(c.toRow, c.toCol).wait(1).release(c.toRow, c.toCol).wait(1);
        runLoop();
        EXPECT_EQ(formModel().FORMHEADER, c.want) << c.what;
        expectCanvasMatchesHeader();
        EXPECT_EQ(cellAt(c.want.TOP_ROW, c.want.LEFT_COLUMN).ch, 254) << c.what;
        EXPECT_NE(rowText(25).find("ALT=MENU"), std::string::npos) << c.what;
    }
}

TEST_F(DesignerTest, DeleteOnTheFormOnlyFlushesTheKeyboard) {
    newForm();
    // The arrow typed ahead of Delete's pause is thrown away: the form stays.
    hb->key(kDel).key(kDown).key(kRight);
    runLoop();
    EXPECT_EQ(formModel().FORMHEADER, FormHeader::newForm());
    expectCanvasMatchesHeader();
}

TEST_F(DesignerTest, SaveWritesTheEmptyFormAndSaveAsAsksBeforeReplacing) {
    newForm();
    hb->key(altKeyFor('f')).wait(1).key('s').wait(1);
    runLoop();
    const std::string text = fileText("ORDERS.FRM");
    EXPECT_EQ(text, formFileText(formModel()));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 79);

    // Save as onto the existing name: the question; No keeps the old name and file.
    std::ofstream(dir / "OTHER.FRM") << "old";
    hb->key(altKeyFor('f')).wait(1).key('a').wait(1).type("other").key(kEnter).wait(1);
    hb->key(kEnter).wait(1);  // No (the first button)
    runLoop();
    EXPECT_EQ(formModel().FORMFILE, "ORDERS.FRM");
    EXPECT_EQ(fileText("OTHER.FRM"), "old");

    // Yes replaces it, and the form goes on under the new name.
    hb->key(altKeyFor('f')).wait(1).key('a').wait(1).type("other").key(kEnter).wait(1);
    hb->key(kTab).wait(1).key(kEnter).wait(1);  // Yes
    runLoop();
    EXPECT_EQ(formModel().FORMFILE, "OTHER.FRM");
    EXPECT_EQ(formModel().FORMSPEC, dir.string() + "/OTHER.FRM");
    EXPECT_NE(fileText("OTHER.FRM").find("OTHER.FRM.SETUPDATA:"), std::string::npos);
}

TEST_F(DesignerTest, AFailedSaveAsKeepsTheOldName) {
    newForm();
    // The new name is taken by a directory: the save fails with its message, and the form
    // keeps its name.
    fs::create_directories(dir / "GONE.FRM");
    const int bells = hb->bells;
    hb->key(altKeyFor('f')).wait(1).key('a').wait(1).type("gone").key(kEnter).wait(2).key(kEnter).wait(1);
    runLoop();
    EXPECT_EQ(hb->bells - bells, 1);  // the message box's tone
    EXPECT_EQ(formModel().FORMFILE, "ORDERS.FRM");
    EXPECT_EQ(formModel().FORMSPEC, dir.string() + "/ORDERS.FRM");
    EXPECT_FALSE(windowOpen(kMessageBoxWindow));
    expectCanvasMatchesHeader();
    // The message itself, while the box is up.
    hb->key(altKeyFor('f')).wait(1).key('a').wait(1).type("gone").key(kEnter).wait(2);
    runLoop();
    EXPECT_NE(screenText().find("** Error saving file - file not saved! **"), std::string::npos) << screenText();
}

// Save as onto a name that is a link: the user's own link, there when the name was chosen,
// is written through; one another user put in the shared folder is refused with what the
// name is, and the form keeps its old name.
TEST_F(DesignerTest, SaveAsOntoALinkWritesThroughOnlyTheUsersOwn) {
    newForm();
    fs::create_directories(dir / "real");
    { std::ofstream(dir / "real/own.frm") << "old"; }
    fs::create_symlink(dir / "real/own.frm", dir / "MINE.FRM");
    // Yes to "File exists - Overwrite existing file?" (its second button).
    hb->key(altKeyFor('f')).wait(1).key('a').wait(1).type("mine").key(kEnter).wait(2).key(kRight).wait(1).key(kEnter);
    hb->wait(2);
    runLoop();
    EXPECT_EQ(formModel().FORMFILE, "MINE.FRM") << screenText();
    EXPECT_TRUE(fs::is_symlink(dir / "MINE.FRM"));
    const std::string written = fileText("real/own.frm");
    EXPECT_EQ(written, formFileText(formModel()));

    auto planted = std::make_unique<testing_files::PlantedFiles>();
    planted->planted.insert(dir.string() + "/EVIL.FRM");
    installFileSystem(std::move(planted));
    fs::permissions(dir, fs::perms::all | fs::perms::sticky_bit);
    fs::create_symlink(dir / "real/own.frm", dir / "EVIL.FRM");
    hb->key(altKeyFor('f')).wait(1).key('a').wait(1).type("evil").key(kEnter).wait(2).key(kRight).wait(1).key(kEnter);
    hb->wait(2);
    runLoop();
    const std::string shown = screenText();
    installFileSystem(nullptr);
    fs::permissions(dir, fs::perms::owner_all);
    // The message is broken over the box's lines (the folder's name is long).
    EXPECT_NE(shown.find("EVIL.FRM is a link to"), std::string::npos) << shown;
    EXPECT_NE(shown.find("owned by another user: not written"), std::string::npos) << shown;
    hb->key(kEnter).wait(1);
    runLoop();
    EXPECT_EQ(formModel().FORMFILE, "MINE.FRM");
    EXPECT_EQ(fileText("real/own.frm"), written);
}

TEST_F(DesignerTest, NamesAreUpperCaseAndTheUnderscoreOnlyForNew) {
    startUp();
    scriptNewForm("my_form");
    runLoop();
    EXPECT_EQ(formModel().FORMFILE, "MY_FORM.FRM") << screenText();
    hb->key(altKeyFor('f')).wait(1).key('a').wait(1).type("a_b").key(kEnter).wait(1);
    runLoop();
    EXPECT_EQ(formModel().FORMFILE, "AB.FRM");  // the underscore was refused
}

TEST_F(DesignerTest, EscOrAnEmptyNameLeavesNoFormOpen) {
    startUp();
    hb->key(kEnter).wait(1).key('c').wait(1).key(kEsc).wait(1);
    runLoop();
    EXPECT_EQ(designer().FORMOPEN, 0);
    EXPECT_TRUE(windowOpen(10));  // the title window is back
}

TEST_F(DesignerTest, ExitAsksTheSavePromptAndCancelKeepsTheForm) {
    newForm();
    hb->key(altKeyFor('f')).wait(1).key('x').wait(1).key('c').wait(1);
    runLoop();
    EXPECT_FALSE(designer().exitRequested) << screenText();
    EXPECT_EQ(designer().FORMOPEN, 1) << screenText();
    expectCanvasMatchesHeader();
    // No: the form is dropped unsaved and the program ends.
    hb->key(altKeyFor('f')).wait(1).key('x').wait(1).key('n').wait(1);
    runLoop();
    EXPECT_TRUE(designer().exitRequested);
    EXPECT_FALSE(fs::exists(dir / "ORDERS.FRM"));
}

TEST_F(DesignerTest, ColourSchemeWords) {
    struct Case {
        const char* line;
        int formColor, shadowAttr;
    };
    const Case cases[] = {{"", 23, 8}, {"mono", 112, 8}, {"  MONO", 112, 8}, {"MONO x", 23, 8}, {"bw", 23, 112}};
    for (const Case& c : cases) {
        startUp(c.line);
        scriptNewForm("A");
        runLoop();
        EXPECT_EQ(cellAt(10, 30).attr, c.formColor) << c.line;
        // The shadow: two columns right of the form, one row below it.
        EXPECT_EQ(cellAt(21, 40).attr, c.shadowAttr) << c.line;
    }
}

TEST(SaveAsTitle, PathShortening) {
    struct Case {
        std::string path, shown;
    };
    const Case cases[] = {
        {"/home/ann/forms/", "/home/ann/forms/"},
        {std::string("/") + std::string(23, 'a') + "/", std::string("/") + std::string(23, 'a') + "/"},  // 25
        {"/abcdefgh/ijklmnop/qrstuvwx/", "/a.../ijklmnop/qrstuvwx/"},
        {"/home/someone/projects/forms/", "/h.../projects/forms/"},
        {"/" + std::string(30, 'z') + "/", "/z.../"},
    };
    for (const Case& c : cases) EXPECT_EQ(shortenedPath(c.path), c.shown) << c.path;
}

}  // namespace
}  // namespace pavix
