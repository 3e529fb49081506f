// The rules of the canvas's helping keys: the help window's lines, the Tab order numbers,
// the name and the place of a duplicate. Plain data; nothing here draws.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <pavix/forms/form.h>

#include "designer/canvas_tables.h"

namespace pavix::tools {

// The help window's lines (F1).
const std::vector<std::string>& helpLines();
extern const std::string kHelpTitle;
extern const std::string kHelpHint;      // the information line while the help shows
extern const std::string kTabOrderHint;  // while the Tab order shows
extern const std::string kTestRunHint;   // during a test run
extern const std::string kNoPlaceBelow;  // the error box when a duplicate has no place
extern const std::string kNothingToEdit;
extern const std::string kValuesTitle;  // the window of the values after a test run
extern const std::string kValuesHint;

// The lines of that window (code page 437): NAME='value' for each text, numeric and date
// field, PAVIX_BUTTON='name', as pavix-run prints them, then the exit status; a line too wide
// for the screen is cut and ends with "...".
std::vector<std::string> testRunLines(const FormModel& form, const std::vector<std::string>& values,
                                      const std::string& button, int status);

// The sequence number shown over a field's placeholder: the number cut to the field's width
// and to the screen's last column (empty when nothing of it fits).
std::string sequenceLabel(int sequence, int width, int column);

// The next free name for a copy of a field named `name`: its trailing digits dropped, then
// 2, 3, ... added (the stem shortened to keep 12 characters), the first that no field of the
// model has. CUSTNAME gives CUSTNAME2, CUSTNAME2 gives CUSTNAME3.
std::string nextFreeName(const FormModel& model, const std::string& name);

// The first free place below an object of `length` cells at (row, column): the first row
// below it, inside the form's border, on which those columns are inside the form and no
// object covers any of its cells. Nothing when there is none.
std::optional<int> freeRowBelow(const canvas::CanvasTables& t, const FormHeader& h, int row, int column, int length);
// The first free place on the object's row to its right: a column after its end and one
// blank cell, from which `length` cells and the blank before them are free and inside the
// form. Nothing on the top border's row or when there is none.
std::optional<int> freeColumnRight(const canvas::CanvasTables& t, const FormHeader& h, int row, int column, int length);
// Where Ctrl+D puts a copy: the first free row below, else the first free place to the right.
struct Place {
    int row = 0, column = 0;
    bool operator==(const Place&) const = default;
};
std::optional<Place> duplicatePlace(const canvas::CanvasTables& t, const FormHeader& h, int row, int column,
                                    int length);

}  // namespace pavix::tools
