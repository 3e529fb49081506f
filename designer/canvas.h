// The design canvas: the open form drawn at its real place on the desktop with its labels
// and field placeholders, the selection of one object at a time, moving and resizing the
// form with the arrow keys and the mouse. The editing loop that reads keys and clicks is the
// shell's (app/shell.h). The geometry rules are in
// designer/canvas_geometry.h, the tables in designer/canvas_tables.h.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "designer/canvas_geometry.h"
#include "designer/canvas_tables.h"
#include "designer/history.h"

namespace pavix {

// Makes the object the selected one: the previous selection's marks go, the new one's are
// drawn, OBJPOS follows, and the information line shows its hint. A negative code selects
// the same object as its absolute value, first forgetting the previous selection (its marks
// are no longer on the screen).
void SELECTOBJECT(int code);
// The object code at a screen cell (OBJMAP), 0 for none.
int OBJECTAT(int row, int col);
// The selected object's code: the one at OBJPOS, the form when the tables name none.
int selectedObject();
// Draws the whole form again: with flag 0 or more window 0 is made again at the header's
// place (frame, interior and shadow); then the tables are rebuilt and every label and field
// drawn. The selection marks are gone afterwards.
void REBUILDCANVAS(int flag);
// A form that has just become the open one, on a fresh desktop: the information line taken
// off, the desktop painted, the whole canvas drawn with the form selected, the information
// line set up again. Its undo history starts empty; fromFile says whether the form is its
// file's content (read from it) or a new form.
void PRESENTCANVAS(bool fromFile = true);
// The form given the content of an undo or a redo: the desktop painted again where the form
// and its shadow were, the form drawn again in full (the tables rebuilt) and `selected`
// selected (the form when it is not on the canvas).
void restoreForm(const history::FormContent& content, int selected);
// Draws one screen row of the form again (border or side columns and blank interior, then
// the objects on it) and, when `selected` is not 0, that object selected.
void REDRAWROW(int row, int selected);

// Moves a label or a field to (row, col): its old row is drawn again without it, it joins the
// new row's list and stands on top there in the object map, and it is drawn selected.
void MOVEOBJECT(int code, int row, int col);
// Drags a label or a field of `length` cells while the left button is held: a placeholder of
// "-" (first in firstAttr, then in attribute 15) follows the pointer, confined to `confine`,
// at the places dropAt gives for a pointer cell; on the release the object moves there.
void DRAGOBJECT(int code, int length, const canvas::Rect& confine, int firstAttr,
                const std::function<canvas::Cell(canvas::Cell)>& dropAt);
// The form moved or resized by one cell with an arrow key (resize: Shift held), when allowed.
void formArrow(canvas::Arrow arrow, bool resize);
// The form dragged by its border from (row, col) while the left button is held.
void formDrag(int row, int col);

// The screen position of an object (the form's top-left corner for the form).
canvas::Cell objectPosition(int code);

// The form header as the geometry rules see it, with the objects' bounding values.
canvas::FormGeometry formGeometry();
// The labels' and fields' extents, in table order.
std::vector<canvas::ObjectExtent> labelExtents();
std::vector<canvas::ObjectExtent> fieldExtents();

// The information-line hint for a selected object code.
const std::string& selectionHintFor(int code);
// How the undo messages name an object: field CUSTNAME, label "Name", form.
std::string objectName(int code);

}  // namespace pavix
