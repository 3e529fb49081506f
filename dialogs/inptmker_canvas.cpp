// INPTMKER: fields on the canvas.
#include "dialogs/inptmker_canvas.h"

#include <pavix/forms/form.h>
#include <pavix/platform/kb.h>

#include "designer/canvas.h"
#include "designer/inptmker_rules.h"

namespace pavix {

// The bounds check returns before the flush, so for a number outside the table pending keys stay
// in the buffer. For a valid field the flush runs even when stepField gives no target and nothing
// moves.
void MOVEFIELD(int key, int n) {
    FormModel& m = formModel();
    if (n < 1 || n > m.NUMINPT) return;
    if (auto to = inptmker::stepField(m.FORMHEADER, m.FIELDS[static_cast<size_t>(n)], key))
        MOVEOBJECT(canvas::fieldCode(n), to->row, to->column);
    KBFLUSH();
}

void DRAGFIELD(int n, int col) {
    FormModel& m = formModel();
    if (n < 1 || n > m.NUMINPT) return;
    // A copy, not a reference: the drag range and each position worked out in the callback start
    // from the record as it was when the button went down. The same grab offset goes into both.
    const FIELDREC f = m.FIELDS[static_cast<size_t>(n)];
    const int grab = txtmaker::grabOffset(col, f.COLUMN);
    const txtmaker::PointerRange r = inptmker::fieldDragRange(m.FORMHEADER, f, grab);
    // The placeholder shows over the field in the placeholders' colour first.
    DRAGOBJECT(canvas::fieldCode(n), f.WIDTH, canvas::Rect{r.top, r.left, r.bottom, r.right}, inptmker::kDragStartAttr,
               [&](canvas::Cell p) {
                   const txtmaker::Position at = inptmker::fieldDragPosition(m.FORMHEADER, f, grab, {p.row, p.column});
                   return canvas::Cell{at.row, at.column};
               });
}

}  // namespace pavix
