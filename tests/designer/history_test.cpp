// The undo history: every kind of change undone and redone, the redo steps dropped by a new
// change, the limits, and whether the form differs from its file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <pavix/forms/filtools.h>
#include <pavix/forms/form.h>

#include "designer/history.h"

namespace pavix {
namespace {

using history::contentOf;
using history::FormContent;
using history::History;

// A form with two labels and three fields, as a designer would have it.
FormModel sampleForm() {
    FormModel m;
    m.FORMPATH = "/forms/";
    m.setFormFile("SAMPLE");
    m.reset();
    m.FORMHEADER.DATEFORMAT = 10;
    m.appendLabel(LABELREC{"Name", 8, 14, 1});
    m.appendLabel(LABELREC{"City", 10, 14, 0});
    FIELDREC f;
    f.TYPE = kTextField;
    f.NAME = "CUSTNAME";
    f.CODE = 7;
    f.WIDTH = 20;
    m.addField(1, f);
    m.FIELDS[1].ROW = 8;
    m.FIELDS[1].COLUMN = 24;
    f.NAME = "CITY";
    m.addField(2, f);
    f.TYPE = kButtonField;
    f.NAME = "OK";
    f.CODE = 30007;
    f.WIDTH = 6;
    m.addField(3, f);
    return m;
}

struct Change {
    const char* what;
    std::function<void(FormModel&)> apply;
};

const std::vector<Change>& everyKindOfChange() {
    static const std::vector<Change> changes = {
        {"move label", [](FormModel& m) { m.LABELS[2].COLUMN += 1; }},
        {"move field", [](FormModel& m) { m.FIELDS[3].ROW += 2; }},
        {"move form",
         [](FormModel& m) {
             m.FORMHEADER.TOP_ROW += 1;
             for (int i = 1; i <= m.NUMTEXT; ++i) m.LABELS[static_cast<size_t>(i)].ROW += 1;
             for (int i = 1; i <= m.NUMINPT; ++i) m.FIELDS[static_cast<size_t>(i)].ROW += 1;
         }},
        {"resize form", [](FormModel& m) { m.FORMHEADER.WIDTH -= 1; }},
        {"add label",
         [](FormModel& m) {
             m.appendLabel(LABELREC{"Label", 6, 12, 0});
         }},
        {"edit label", [](FormModel& m) { m.LABELS[1].TEXT = "Customer"; }},
        {"delete label", [](FormModel& m) { m.deleteLabel(1); }},
        {"add field",
         [](FormModel& m) {
             FIELDREC f = m.FIELDS[1];
             f.NAME = "PHONE";
             m.addField(2, f);
         }},
        {"edit field (Field Details)",
         [](FormModel& m) {
             FIELDREC f = m.FIELDS[1];
             f.RESTRICT = "ABC";
             m.updateField(1, 3, f);
         }},
        {"delete field", [](FormModel& m) { m.deleteField(2); }},
        {"border", [](FormModel& m) { m.FORMHEADER.setLineKind(2); }},
        {"shadow", [](FormModel& m) { m.FORMHEADER.setShadowKind(30); }},
        {"date format",
         [](FormModel& m) {
             m.FORMHEADER.DATEFORMAT = 8;
             for (int i = 1; i <= m.NUMINPT; ++i)
                 if (m.FIELDS[static_cast<size_t>(i)].TYPE == kDateField) m.FIELDS[static_cast<size_t>(i)].WIDTH = 8;
         }},
    };
    return changes;
}

TEST(History, EveryKindOfChangeIsUndoneAndRedoneToTheSameFile) {
    for (const Change& c : everyKindOfChange()) {
        SCOPED_TRACE(c.what);
        FormModel m = sampleForm();
        const std::string opened = formFileText(m);
        History h;
        h.reset(contentOf(m), true);
        c.apply(m);
        const std::string changed = formFileText(m);
        ASSERT_NE(changed, opened);
        h.record(c.what, contentOf(m), 101, 102);
        EXPECT_TRUE(h.changed(contentOf(m)));

        const history::Restore u = h.undo();
        ASSERT_NE(u.content, nullptr);
        EXPECT_EQ(u.what, c.what);
        EXPECT_EQ(u.selected, 101);  // the object selected before the change
        history::applyContent(*u.content, m);
        EXPECT_EQ(formFileText(m), opened);
        EXPECT_FALSE(h.changed(contentOf(m)));
        EXPECT_EQ(h.undo().content, nullptr);  // nothing before the opened form

        const history::Restore r = h.redo();
        ASSERT_NE(r.content, nullptr);
        EXPECT_EQ(r.selected, 102);  // the object selected after it
        history::applyContent(*r.content, m);
        EXPECT_EQ(formFileText(m), changed);
        EXPECT_EQ(h.redo().content, nullptr);
    }
}

TEST(History, ApplyingAContentBlanksTheRecordsAboveTheCounts) {
    FormModel m = sampleForm();
    const FormContent fewer = [] {
        FormModel f = sampleForm();
        f.deleteLabel(2);
        f.deleteField(3);
        return contentOf(f);
    }();
    history::applyContent(fewer, m);
    EXPECT_EQ(m.NUMTEXT, 1);
    EXPECT_EQ(m.NUMINPT, 2);
    EXPECT_EQ(m.LABELS[2], LABELREC{});
    EXPECT_EQ(m.FIELDS[3], FIELDREC{});
    EXPECT_EQ(m.FORMSPEC, "/forms/SAMPLE.FRM");  // the form's identity is not content
}

TEST(History, ANewChangeAfterUndosDropsTheRedoSteps) {
    FormModel m = sampleForm();
    History h;
    h.reset(contentOf(m), true);
    for (int i = 1; i <= 3; ++i) {
        m.LABELS[1].COLUMN += 1;
        h.record("move label 1", contentOf(m), 1, 1);
    }
    h.undo();
    h.undo();
    EXPECT_TRUE(h.canRedo());
    m.LABELS[1].COLUMN = 14;
    m.LABELS[1].ROW = 9;  // another change from the state after the first move
    h.record("move label 1", contentOf(m), 1, 1);
    EXPECT_FALSE(h.canRedo());
    EXPECT_EQ(h.steps(), 2u);
    EXPECT_EQ(h.redo().content, nullptr);
    const history::Restore u = h.undo();
    EXPECT_EQ(u.content->labels[0].COLUMN, 15);  // the state after the first move
}

TEST(History, AChangeThatChangesNothingIsNoStep) {
    FormModel m = sampleForm();
    History h;
    h.reset(contentOf(m), true);
    h.record("edit label 1", contentOf(m), 1, 1);  // Enter, then the same text again
    EXPECT_FALSE(h.canUndo());
}

// What presentHolds() looks at: the header, the counts and the two records named, with the
// objects taken relative to the form's corner (a state reached by a header step holds too).
TEST(History, ThePresentHoldsTheHeaderTheCountsAndTheRecordsNamed) {
    struct Case {
        const char* what;
        int label, field;
        std::function<void(FormModel&)> change;
        bool holds;
    };
    const Case cases[] = {
        {"nothing changed", 1, 2, [](FormModel&) {}, true},
        {"nothing named", 0, 0, [](FormModel&) {}, true},
        {"the label named moved", 1, 0, [](FormModel& m) { m.LABELS[1].COLUMN += 1; }, false},
        {"the label named has another key character", 1, 0, [](FormModel& m) { m.LABELS[1].KEY_CHAR_POSITION = 2; },
         false},
        {"the field named moved", 0, 2, [](FormModel& m) { m.FIELDS[2].ROW -= 1; }, false},
        {"a label not named moved (not looked at)", 1, 0, [](FormModel& m) { m.LABELS[2].COLUMN += 1; }, true},
        {"the header changed", 0, 0, [](FormModel& m) { m.FORMHEADER.BORDER += 1; }, false},
        {"a label more", 0, 0,
         [](FormModel& m) {
             m.appendLabel(LABELREC{"Zip", 12, 14, 0});
         },
         false},
        {"a field less", 0, 0, [](FormModel& m) { m.deleteField(3); }, false},
        {"a label number past the count", 3, 0, [](FormModel&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormModel m = sampleForm();
        History h;
        h.reset(contentOf(m), true);
        // The present state reached by a move of the form and its objects: a header step.
        m.FORMHEADER.TOP_ROW += 2;
        for (int i = 1; i <= m.NUMTEXT; ++i) m.LABELS[static_cast<size_t>(i)].ROW += 2;
        for (int i = 1; i <= m.NUMINPT; ++i) m.FIELDS[static_cast<size_t>(i)].ROW += 2;
        h.recordHeader("move form", m.FORMHEADER, 255, 255);
        c.change(m);
        EXPECT_EQ(h.presentHolds(m, c.label, c.field), c.holds);
    }
}

// A step of the header only: the objects go with the form's top-left corner, as a move
// takes them, and stay where they are on a resize that keeps the corner; the same header is
// no step. Each state given back equals the model's content at the time.
TEST(History, AHeaderStepTakesTheObjectsAlongWithTheFormsCorner) {
    FormModel m = sampleForm();
    History h;
    h.reset(contentOf(m), true);
    std::vector<FormContent> states{contentOf(m)};
    const std::uint64_t taken = h.contentsTaken();
    h.recordHeader("move form", m.FORMHEADER, 255, 255);
    EXPECT_FALSE(h.canUndo());
    everyKindOfChange()[2].apply(m);  // the form and its objects one row down
    m.FORMHEADER.LEFT_COLUMN -= 3;
    for (int i = 1; i <= m.NUMTEXT; ++i) m.LABELS[static_cast<size_t>(i)].COLUMN -= 3;
    for (int i = 1; i <= m.NUMINPT; ++i) m.FIELDS[static_cast<size_t>(i)].COLUMN -= 3;
    h.recordHeader("move form", m.FORMHEADER, 255, 255);
    states.push_back(contentOf(m));
    EXPECT_TRUE(h.present() == states.back());
    m.FORMHEADER.ROWS += 2;
    h.recordHeader("resize form", m.FORMHEADER, 255, 255);
    states.push_back(contentOf(m));
    EXPECT_TRUE(h.present() == states.back());
    EXPECT_EQ(h.contentsTaken(), taken);
    EXPECT_TRUE(*h.undo().content == states[1]);
    EXPECT_TRUE(*h.undo().content == states[0]);
    EXPECT_TRUE(*h.redo().content == states[1]);
    EXPECT_TRUE(*h.redo().content == states[2]);
}

TEST(History, ItsVersionChangesWithThePresentStateOnly) {
    // What is kept with the present state (the canvas's object summary) is valid while the
    // version stays: every way the present state changes gives a version not seen before.
    FormModel m = sampleForm();
    History h, other;
    std::vector<std::uint64_t> seen{other.version(), h.version()};
    const auto expectNew = [&](const char* what) {
        EXPECT_EQ(std::count(seen.begin(), seen.end(), h.version()), 0) << what;
        seen.push_back(h.version());
    };
    EXPECT_NE(h.version(), other.version());
    h.reset(contentOf(m), true);
    expectNew("reset");
    m.LABELS[1].COLUMN += 1;
    h.record("move label 1", contentOf(m), 1, 1);
    expectNew("record");
    const std::uint64_t after = h.version();
    h.record("move label 1", contentOf(m), 1, 1);  // nothing changed: no step
    h.markSaved(contentOf(m));
    EXPECT_EQ(h.version(), after);
    h.undo();
    expectNew("undo");
    h.redo();
    expectNew("redo");
    h.undo();
    expectNew("undo after redo");
    const std::uint64_t first = h.version();
    EXPECT_EQ(h.undo().content, nullptr);  // nothing left to undo
    EXPECT_EQ(h.version(), first);
}

TEST(History, UndoingBackToTheSavedStateCountsAsUnchanged) {
    struct Case {
        const char* what;
        bool fromFile;
        int moves;
        int savedAfter;  // the save after this many moves; -1 none
        int undos;
        bool changed;
    };
    const Case cases[] = {
        {"opened, nothing done", true, 0, -1, 0, false},
        {"opened, two moves", true, 2, -1, 0, true},
        {"opened, two moves undone", true, 2, -1, 2, false},
        {"opened, two moves, one undone", true, 2, -1, 1, true},
        {"saved after two moves", true, 2, 2, 0, false},
        {"saved after two moves, one undone", true, 2, 2, 1, true},
        {"saved after one move, one more undone", true, 2, 1, 1, false},
        {"new form, nothing done", false, 0, -1, 0, true},
        {"new form saved", false, 0, 0, 0, false},
        {"new form saved after a move, the move undone", false, 1, 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormModel m = sampleForm();
        History h;
        h.reset(contentOf(m), c.fromFile);
        for (int i = 0; i <= c.moves; ++i) {
            if (i == c.savedAfter) h.markSaved(contentOf(m));
            if (i == c.moves) break;
            m.FIELDS[1].COLUMN += 1;
            h.record("move field 1", contentOf(m), 101, 101);
        }
        for (int i = 0; i < c.undos; ++i) history::applyContent(*h.undo().content, m);
        EXPECT_EQ(h.changed(contentOf(m)), c.changed);
    }
}

TEST(History, KeepsAThousandStepsOfAFullFormUnderEightMegabytes) {
    FormModel m = sampleForm();
    while (m.appendLabel(LABELREC{std::string(78, 'x'), 9, 12, 0})) {
    }
    FIELDREC f = m.FIELDS[1];
    while (m.NUMINPT < MAXFIELDS) {
        f.NAME = "F" + std::to_string(m.NUMINPT);
        m.addField(m.NUMINPT + 1, f);
    }
    const std::string opened = formFileText(m);
    History h;
    h.reset(contentOf(m), true);
    for (int i = 0; i < 1000; ++i) {
        m.LABELS[1].COLUMN = 12 + i % 2;
        m.FIELDS[2].ROW = 8 + i % 7;
        m.FORMHEADER.WIDTH = 60 + i % 3;
        h.record("step", contentOf(m), 1, 1);
    }
    EXPECT_EQ(h.stepsDone(), 1000u);
    EXPECT_LT(h.bytes(), 8u * 1024u * 1024u);
    while (h.canUndo()) history::applyContent(*h.undo().content, m);
    EXPECT_EQ(formFileText(m), opened);
}

TEST(History, AtItsLimitTheOldestStepsGo) {
    struct Case {
        std::size_t maxSteps, maxBytes;
        int recorded;
        std::size_t kept;
    };
    const Case cases[] = {
        {3, 1u << 30, 5, 3},  // by count
        {100, 0, 5, 1},       // by memory: the last step always stays
    };
    for (const Case& c : cases) {
        FormModel m = sampleForm();
        History h(c.maxSteps, c.maxBytes);
        h.reset(contentOf(m), true);
        for (int i = 1; i <= c.recorded; ++i) {
            m.LABELS[1].COLUMN = 14 + i;
            h.record("move label 1", contentOf(m), 1, 1);
        }
        EXPECT_EQ(h.steps(), c.kept);
        std::size_t undone = 0;
        const FormContent* last = nullptr;
        while (h.canUndo()) {
            last = h.undo().content;
            ++undone;
        }
        EXPECT_EQ(undone, c.kept);
        // The oldest state left is the one before the oldest step kept.
        EXPECT_EQ(last->labels[0].COLUMN, 14 + c.recorded - static_cast<int>(c.kept));
        EXPECT_TRUE(h.changed(*last));  // the saved state went with the dropped steps
    }
}

}  // namespace
}  // namespace pavix
