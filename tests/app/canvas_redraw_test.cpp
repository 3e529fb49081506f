// Moves and resizes of a form with many objects redraw only the window; the screen and the
// canvas tables they leave equal those of a full redraw of the same form, also where the fast
// way does not apply (a title on the border, overlapping objects); their undo steps take only
// the new header, and undoing them gives back the form exactly.
#include <gtest/gtest.h>

#include <pavix/platform/mouse.h>

#include "designer/canvas_tables.h"
#include "designer/designer.h"
#include "designer/history.h"
#include "designer_fixture.h"

namespace pavix {
namespace {

// Fills the open 60 x 15 form at 6, 11 with 100 two-letter labels and 125 two-cell fields,
// 18 to a row over its inner rows, plus what `extra` adds, and draws it in full.
void fillForm(const std::function<void(FormModel&)>& extra) {
    FormModel& m = formModel();
    m.clearTables();
    for (int i = 0; i < 225; ++i) {
        const int row = 7 + i / 18, col = 13 + 3 * (i % 18);
        if (i < 100) {
            LABELREC& l = m.LABELS[static_cast<size_t>(i + 1)];
            l.TEXT = std::string(1, static_cast<char>('A' + i % 26)) + static_cast<char>('a' + i / 26);
            l.ROW = row;
            l.COLUMN = col;
            m.NUMTEXT = i + 1;
        } else {
            FIELDREC& f = m.FIELDS[static_cast<size_t>(i - 99)];
            f.TYPE = i % 3 == 0 ? kNumericField : kTextField;
            f.NAME = "F" + std::to_string(i - 99);
            f.CODE = 10017;
            f.ROW = row;
            f.COLUMN = col;
            f.WIDTH = 2;
            m.NUMINPT = i - 99;
        }
    }
    extra(m);
    PRESENTCANVAS();
}

struct Shown {
    std::vector<Cell> cells;  // rows 1 to 24 (the information line's hint may differ)
    canvas::CanvasTables tables;
};

Shown shown() {
    Shown s;
    s.cells.resize(24 * 80);
    readCells(0, s.cells.data(), 24 * 80);
    s.tables = designer().tables;
    return s;
}

// The same form drawn again from nothing, as opening it draws it.
Shown fullRedraw() {
    const int pos = designer().tables.OBJPOS;
    PRESENTCANVAS();
    designer().tables.OBJPOS = pos;
    return shown();
}

class CanvasRedraw : public DesignerTest {};

TEST_F(CanvasRedraw, MovesAndResizesEqualAFullRedraw) {
    struct Variant {
        const char* what;
        std::function<void(FormModel&)> extra;
    };
    const Variant variants[] = {
        {"225 objects inside the window", [](FormModel&) {}},
        {"a title label on the top border",
         [](FormModel& m) {
             m.LABELS[100].TEXT = "[ Title ]";
             m.LABELS[100].ROW = 6;
             m.LABELS[100].COLUMN = 30;
         }},
        {"two overlapping objects",
         [](FormModel& m) {
             m.LABELS[100].TEXT = "Overlapping";
             m.LABELS[100].COLUMN = 14;
         }},
    };
    struct Step {
        const char* what;
        std::function<void(HeadlessBackend&)> script;
    };
    const Step steps[] = {
        {"Down", [](HeadlessBackend& b) { b.key(kDown); }},
        {"Right twice", [](HeadlessBackend& b) { b.key(kRight).key(kRight); }},
        {"Shift+Down", [](HeadlessBackend& b) { b.key(kDown, true); }},
        {"Shift+Right", [](HeadlessBackend& b) { b.key(kRight, true); }},
        {"Shift+Up", [](HeadlessBackend& b) { b.key(kUp, true); }},
        {"Up, Left", [](HeadlessBackend& b) { b.key(kUp).key(kLeft); }},
        // The form dragged by its top border, three rows down and five columns right.
        {"a drag", [](HeadlessBackend& b) { b.press(6, 40).wait(1).move(9, 45).wait(1).release(9, 45).wait(1); }},
        // Its bottom-right corner dragged one row down and two columns right.
        {"a corner drag",
         [](HeadlessBackend& b) { b.press(23, 75).wait(1).move(24, 77).wait(1).release(24, 77).wait(1); }},
    };
    for (const Variant& v : variants) {
        newForm();
        fillForm(v.extra);
        for (const Step& st : steps) {
            const FormHeader before = formModel().FORMHEADER;
            st.script(*hb);
            runLoop();
            EXPECT_NE(formModel().FORMHEADER, before) << v.what << ", " << st.what << ": the form did not change";
            const Shown after = shown();
            const Shown full = fullRedraw();
            EXPECT_TRUE(after.cells == full.cells) << v.what << ", " << st.what << ":\n" << screenText();
            EXPECT_TRUE(after.tables.OBJMAP == full.tables.OBJMAP) << v.what << ", " << st.what;
            EXPECT_TRUE(after.tables.ROWOBJS == full.tables.ROWOBJS) << v.what << ", " << st.what;
            EXPECT_EQ(after.tables.OBJORDER, full.tables.OBJORDER) << v.what << ", " << st.what;
        }
    }
}

// A drag with the left button from one cell of the open form to another, each given from the
// form's top-left corner; a negative offset counts from its bottom or right border.
void drag(HeadlessBackend& b, canvas::Cell from, canvas::Cell to) {
    const FormHeader& h = formModel().FORMHEADER;
    auto at = [&](canvas::Cell c) {
        return canvas::Cell{c.row < 0 ? h.TOP_ROW + h.ROWS + c.row : h.TOP_ROW + c.row,
                            c.column < 0 ? h.LEFT_COLUMN + h.WIDTH + c.column : h.LEFT_COLUMN + c.column};
    };
    const canvas::Cell p = at(from), q = at(to);
    b.press(p.row, p.column).wait(1).move(q.row, q.column).wait(1).release(q.row, q.column).wait(1);
}

// A move or resize that leaves every object where it stands relative to the form's top-left
// corner is a step of the new header only: the history takes in no copy of the tables for it.
// A drag of the left edge moves the corner past the objects, so its step takes the tables.
// Either way the history's present state is the form, and undoing every step, then redoing
// every one, gives back each content exactly.
TEST_F(CanvasRedraw, AFormMoveOrResizeStepTakesOnlyTheHeader) {
    struct Step {
        const char* what;
        bool headerOnly;
        std::function<void(HeadlessBackend&)> script;
    };
    const Step steps[] = {
        {"Down", true, [](HeadlessBackend& b) { b.key(kDown); }},
        {"Right", true, [](HeadlessBackend& b) { b.key(kRight); }},
        {"Shift+Down", true, [](HeadlessBackend& b) { b.key(kDown, true); }},
        {"Shift+Left", true, [](HeadlessBackend& b) { b.key(kLeft, true); }},
        {"Up", true, [](HeadlessBackend& b) { b.key(kUp); }},
        // By the top border two rows down and four columns right; by the bottom-right corner
        // one row up and one column left; by the left border two columns left.
        {"a drag", true,
         [](HeadlessBackend& b) {
             drag(b, {0, 40}, {2, 44});
         }},
        {"a corner drag", true,
         [](HeadlessBackend& b) {
             drag(b, {-1, -1}, {-2, -2});
         }},
        {"a drag of the left edge", false,
         [](HeadlessBackend& b) {
             drag(b, {5, 0}, {5, -2});
         }},
    };
    for (const bool titled : {false, true}) {
        SCOPED_TRACE(titled ? "a title on the top border" : "225 objects inside the window");
        newForm();
        fillForm([&](FormModel& m) {
            if (!titled) return;
            m.LABELS[100].TEXT = "[ Title ]";
            m.LABELS[100].ROW = 6;
            m.LABELS[100].COLUMN = 30;
        });
        history::History& h = designer().history;
        std::vector<history::FormContent> contents{history::contentOf(formModel())};
        for (const Step& st : steps) {
            SCOPED_TRACE(st.what);
            const std::uint64_t taken = h.contentsTaken();
            const std::size_t done = h.stepsDone();
            st.script(*hb);
            runLoop();
            ASSERT_EQ(h.stepsDone(), done + 1) << screenText();
            EXPECT_EQ(h.contentsTaken() - taken, st.headerOnly ? 0u : 1u);
            contents.push_back(history::contentOf(formModel()));
            EXPECT_TRUE(h.present() == contents.back());
        }
        for (std::size_t i = contents.size() - 1; i > 0; --i) {
            hb->key(kCtrlU);
            runLoop();
            EXPECT_TRUE(history::contentOf(formModel()) == contents[i - 1]) << "undo " << i;
        }
        for (std::size_t i = 1; i < contents.size(); ++i) {
            hb->key(kCtrlY);
            runLoop();
            EXPECT_TRUE(history::contentOf(formModel()) == contents[i]) << "redo " << i;
        }
    }
}

// A key or a click on a label or a field that changes nothing records no step and takes no
// copy of the form's 225 objects: only the header, the counts and that object's record are
// looked at. A move that does change the field is a step, and undoing it gives the form back.
TEST_F(CanvasRedraw, AnObjectKeyThatChangesNothingTakesNoCopyOfTheForm) {
    struct Step {
        const char* what;
        bool changes;
        std::function<void(HeadlessBackend&)> script;
    };
    const Step steps[] = {
        {"a click on label 1", false, [](HeadlessBackend& b) { b.press(7, 13).wait(1).release(7, 13).wait(1); }},
        {"Enter, the text left with Esc, the key character as it was with Enter", false,
         [](HeadlessBackend& b) { b.key(kEnter).wait(2).key(kEsc).wait(2).key(kEnter).wait(2); }},
        {"a click on field 125, on the last inner row", false,
         [](HeadlessBackend& b) { b.press(19, 37).wait(1).release(19, 37).wait(1); }},
        {"Down onto the bottom border", false, [](HeadlessBackend& b) { b.key(kDown); }},
        {"Left (field 125 moves)", true, [](HeadlessBackend& b) { b.key(kLeft); }},
    };
    newForm();
    fillForm([](FormModel&) {});
    history::History& h = designer().history;
    const history::FormContent opened = history::contentOf(formModel());
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        const std::uint64_t taken = h.contentsTaken();
        const std::size_t done = h.stepsDone();
        st.script(*hb);
        runLoop();
        EXPECT_EQ(h.stepsDone(), done + (st.changes ? 1 : 0)) << screenText();
        EXPECT_EQ(h.contentsTaken() - taken, st.changes ? 1u : 0u);
        EXPECT_TRUE(h.present() == history::contentOf(formModel()));
    }
    hb->key(kCtrlU);
    runLoop();
    EXPECT_TRUE(history::contentOf(formModel()) == opened);
}

}  // namespace
}  // namespace pavix
