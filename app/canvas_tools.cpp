// The canvas's helping keys: help, the Tab order on view, the test run, the duplicate.
#include "app/canvas_tools.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include <pavix/forms/fieldcode.h>
#include <pavix/forms/filtools.h>
#include <pavix/forms/form.h>
#include <pavix/forms/formloader.h>
#include <pavix/platform/kb.h>
#include <pavix/platform/screen.h>
#include <pavix/platform/text.h>
#include <pavix/toolkit/toolkit.h>

#include <pavix/run/runner.h>
#include "designer/canvas.h"
#include "designer/canvas_tools_rules.h"
#include "designer/changes.h"
#include "designer/designer.h"
#include "designer/inptmker_rules.h"
#include "designer/numbers.h"
#include "designer/txtmaker_rules.h"

namespace pavix {

namespace {

using numbers::kHelpWindow;
constexpr int kHelpAttr = 112;
constexpr int kHelpBorder = 111;  // titled, lower-right shadow, single line
using numbers::kTestScreen;
using numbers::kTestWindow;
using numbers::kValuesWindow;
constexpr int kSequenceAttr = 79;  // bright white on red over the placeholders
constexpr int kLimitBoxAttr = 15, kLimitBoxHot = 0, kLimitBoxEsc = 1, kLimitBoxBorder = 112;

// A reference into designer(), so startHistory, which clears tabOrderShown for a newly opened
// form, ends the mode seen here too.
bool& tabOrderFlag() {
    return designer().tabOrderShown;
}

void drawSequenceNumbers() {
    const FormModel& m = formModel();
    for (int i = 1; i <= m.NUMINPT; ++i) {
        const FIELDREC& f = m.FIELDS[static_cast<size_t>(i)];
        const std::string s = tools::sequenceLabel(i, f.WIDTH, f.COLUMN);
        if (!s.empty() && f.ROW >= 1 && f.ROW <= SCRNROWS()) APRINT(1, s, f.ROW, f.COLUMN, kSequenceAttr);
    }
}

// The error box takes one line that, with its margins, frame and shadow, fits the screen.
std::string boxText(const std::string& message) {
    // A message of 67 characters becomes its first 63 plus three dots, 66 in all; one of exactly
    // 66 stays whole.
    constexpr size_t kMost = 66;
    return message.size() > kMost ? message.substr(0, kMost - 3) + "..." : message;
}

// The information line's cells, put back as they were after a help window or a test run.
class KeyLine {
public:
    KeyLine() {
        const InformationLine l = informationLine();
        if (l.row < 1 || l.row > SCRNROWS() || l.width < 1) return;
        index_ = (l.row - 1) * kScreenColumns + l.col - 1;
        cells_.assign(static_cast<size_t>(l.width), Cell{});
        readCells(index_, cells_.data(), l.width);
    }
    void restore() const {
        if (!cells_.empty()) writeCells(index_, cells_.data(), static_cast<int>(cells_.size()));
    }

private:
    int index_ = 0;
    std::vector<Cell> cells_;
};

// A window of lines in the middle of the screen until one of the keys; the information line
// shows `hint` meanwhile and what it showed before afterwards.
void showLines(int window, const std::string& title, const std::vector<std::string>& lines, const std::string& hint,
               std::initializer_list<int> closing) {
    const int previousWindow = activeWindow();
    const KeyLine keyLine;
    size_t width = title.size();
    for (const std::string& l : lines) width = std::max(width, static_cast<size_t>(textWidth(l)) + 1);  // cells
    MAKEWIND(window, title, kCentred, kCentred, static_cast<int>(width) + 2, static_cast<int>(lines.size()) + 4,
             kHelpAttr, kHelpBorder);
    for (size_t i = 0; i < lines.size(); ++i) WPRINT(lines[i], static_cast<int>(i) + 1, 1);
    INFOPRINT(hint);
    KBFLUSH();
    for (bool done = false; !done;) {
        const int key = GETKEY();
        for (int k : closing) done = done || key == k;
    }
    REMOVEWIND(window, 1);
    reactivateWindow(previousWindow);
    keyLine.restore();
}

}  // namespace

void showHelp() {
    showLines(kHelpWindow, tools::kHelpTitle, tools::helpLines(), tools::kHelpHint, {kEsc, kF1});
}

void showTabOrder() {
    tabOrderFlag() = true;
    drawSequenceNumbers();
    INFOPRINT(tools::kTabOrderHint);
}

bool tabOrderShown() {
    return tabOrderFlag();
}

void hideTabOrder() {
    tabOrderFlag() = false;
    // Read before the rebuild, so that the same object can be selected again on the fresh canvas.
    const int selected = selectedObject();
    REBUILDCANVAS(0);
    SELECTOBJECT(-selected);
}

void moveInSequence(int code, int delta) {
    FormModel& m = formModel();
    const int o = canvas::fieldNumber(code);
    const int s = o + delta;
    if (o < 1 || s < 1 || s > m.NUMINPT) {
        WARNTONE();
        return;
    }
    changeStep("Tab order of " + objectName(code), [&] {
        const FIELDREC rec = m.FIELDS[static_cast<size_t>(o)];
        m.updateField(o, s, rec);
        REBUILDCANVAS(0);
        SELECTOBJECT(-canvas::fieldCode(s));
    });
    drawSequenceNumbers();
    INFOPRINT(tools::kTabOrderHint);
}

void testRun() {
    const FormModel& m = formModel();
    // The form as its file would be, read back by the loader that pavix-run uses.
    const LoadedForm loaded = loadFormText(formFileText(m), m.FORMFILE.empty() ? "form" : m.FORMFILE);
    if (!loaded.ok()) {
        ERRORBOX(boxText(loaded.error));
        return;
    }
    const FormModel& form = loaded.form;
    const std::vector<FormProblem> problems =
        formProblems(form, run::setupColours(), run::displayColours(), SCRNROWS());
    if (!problems.empty()) {
        ERRORBOX(boxText(problems.front().what));
        return;
    }
    int field = 0;
    for (int x = form.NUMINPT; x >= 1; --x)
        if (splitFieldCode(form.FIELDS[static_cast<size_t>(x)].CODE).protectedPart < 100) field = x;
    if (field == 0) {
        ERRORBOX(tools::kNothingToEdit);
        return;
    }
    std::string error;
    std::vector<std::string> values = run::startingValues(form, {}, error);
    values.resize(static_cast<size_t>(std::max(form.NUMINPT, 1)));

    const int previousWindow = activeWindow();
    const KeyLine keyLine;
    INFOPRINT(tools::kTestRunHint);
    SCREENINIT(kTestScreen, SCRNROWS(), "E", run::displayColours().HCOL);
    formDisplay(form, kTestWindow, run::displayColours());
    // As in pavix-run, the fields take any character (UTF-8 values; the form's own texts stay
    // code page 437, as its file keeps them) until the values have been shown.
    const run::Utf8Fields utf8;
    formSetup(form, kTestScreen, run::setupColours(), utf8.calls());
    // As in pavix-run, a refused key or value says why on the information line.
    setRefusalReasons(true);
    // The same ends as pavix-run's: Esc, a button, a mouse-select field, Enter in a field.
    std::string button;
    bool cancelled = false;
    for (;;) {
        int only = 0, code = 0, mouseField = 0;
        FIELDINPUT(kTestScreen, field, "", only, code, values, mouseField);
        if (code == kActionEsc) {
            cancelled = true;
            break;
        }
        if (mouseField > 0) {
            button = form.FIELDS[static_cast<size_t>(mouseField)].NAME.trimmed();
            break;
        }
        const int chosen = code == kActionHotChar ? field : only;
        const bool onButton =
            chosen >= 1 && chosen <= form.NUMINPT && form.FIELDS[static_cast<size_t>(chosen)].TYPE == kButtonField;
        if (onButton &&
            (code == kActionEnter || code == kActionSpace || code == kActionHotChar || code == kActionClick)) {
            button = form.FIELDS[static_cast<size_t>(chosen)].NAME.trimmed();
            break;
        }
        if (code == kActionEnter && !onButton) break;
        if (code == kActionClick && chosen >= 1) field = chosen;
    }
    setRefusalReasons(false);
    CURSOFF();
    // What pavix-run would print, over the form, until Esc or Enter.
    const int status = cancelled || run::cancelButton(button, {}) ? run::kExitCancel : run::kExitOk;
    showLines(kValuesWindow, tools::kValuesTitle, tools::testRunLines(form, values, button, status), tools::kValuesHint,
              {kEsc, kEnter});
    REMOVEWIND(kTestWindow, 1);
    reactivateWindow(previousWindow);
    KBFLUSH();
    CURSOFF();
    keyLine.restore();
}

void duplicateObject(int code) {
    FormModel& m = formModel();
    Designer& d = designer();
    const canvas::ObjectKind kind = canvas::objectKind(code);
    if (kind == canvas::ObjectKind::Label) {
        if (!txtmaker::canAddLabel(m)) {
            MSGBOX(txtmaker::tooManyLabelsTitle(), {}, {"OK"}, kCentred, kCentred, kLimitBoxAttr, kLimitBoxHot,
                   kLimitBoxEsc, kLimitBoxBorder);
            return;
        }
        LABELREC copy = m.LABELS[static_cast<size_t>(canvas::labelNumber(code))];
        const std::optional<tools::Place> place = tools::duplicatePlace(d.tables, m.FORMHEADER, copy.ROW, copy.COLUMN,
                                                                        static_cast<int>(copy.TEXT.trimmed().size()));
        if (!place) {
            ERRORBOX(tools::kNoPlaceBelow);
            return;
        }
        copy.ROW = place->row;
        copy.COLUMN = place->column;
        m.appendLabel(copy);
        REBUILDCANVAS(0);
        SELECTOBJECT(-canvas::labelCode(m.NUMTEXT));
        return;
    }
    if (kind != canvas::ObjectKind::Field) return;
    FIELDREC copy = m.FIELDS[static_cast<size_t>(canvas::fieldNumber(code))];
    if (std::optional<inptmker::RefusalBox> refusal = inptmker::addFieldRefusal(copy.TYPE, m)) {
        MSGBOX(refusal->title, refusal->lines, {"OK"}, kCentred, kCentred, kLimitBoxAttr, kLimitBoxHot, kLimitBoxEsc,
               kLimitBoxBorder);
        return;
    }
    const std::optional<tools::Place> place =
        tools::duplicatePlace(d.tables, m.FORMHEADER, copy.ROW, copy.COLUMN, copy.WIDTH);
    if (!place) {
        ERRORBOX(tools::kNoPlaceBelow);
        return;
    }
    copy.NAME = tools::nextFreeName(m, copy.NAME.trimmed());
    // Two fields of one go-to key would be a fault of the form: the copy gets none.
    copy.GOTO = "";
    const int n = m.NUMINPT + 1;
    if (!m.addField(n, copy)) return;
    m.FIELDS[static_cast<size_t>(n)].ROW = place->row;
    m.FIELDS[static_cast<size_t>(n)].COLUMN = place->column;
    REBUILDCANVAS(0);
    SELECTOBJECT(-canvas::fieldCode(n));
}

}  // namespace pavix
