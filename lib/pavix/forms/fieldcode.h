// The field code (FIELDREC::CODE): a decimal composite of the field's format code and its
// flags, as the input-field engine takes it.
//   format code (last two digits)  text 7 / 17 / 27 (upper and lower, upper, lower case);
//                                  numeric 0-6 decimals, 30 real, 10-16 and 40 the same
//                                  padded with zeros; date 8; button 7; mouse select 107
//   + 100                          property Protected
//   + 1000                         Auto Advance
//   + 30000                        property Fixed Choice; otherwise + 10000 for Auto Exit
// Buttons and mouse-select fields always have property Fixed Choice, so a button is 30007
// and a mouse-select field (a protected button) 30107, each + 1000 with Auto Advance.
#pragma once

#include "../export.h"

PAVIX_API_BEGIN
namespace pavix {

// Property choices of Field Details, numbered as its list.
enum FieldProperty : int { kNormal = 1, kProtected = 2, kFixedChoice = 3 };

// The Field Details choices a code is composed from.
struct FieldChoices {
    int type = 1;  // FieldType of forms/form.h
    int property = kNormal;
    bool autoExit = false;
    bool autoAdvance = false;
    int caseChoice = 1;     // text: 1 "Upper & Lower case", 2 "Upper case", 3 "Lower case"
    int numericChoice = 1;  // numeric: 1 "Whole number" .. 16 "Real number - Padded w/0's"
    bool operator==(const FieldChoices&) const = default;
};

// Format code of a case choice (1-3) and of a numeric choice (1-16); choice 1 for any other.
int caseFormatCode(int caseChoice);
int numericFormatCode(int numericChoice);
// The choice a format code stands for; 0 when the code is not one of the list.
int caseChoiceOf(int formatCode);
int numericChoiceOf(int formatCode);
// Decimal places of a numeric choice: 0-6, and 0 for the real-number choices.
int decimalPlaces(int numericChoice);

// The parts a code is the sum of, taken off from the bottom: the format code (the last two
// digits), the protected part (100 when protected), the auto-advance part (1000) and the
// class part (10000 Auto Exit, 30000 Fixed Choice).
struct FieldCodeParts {
    int format = 0, protectedPart = 0, autoAdvancePart = 0, classPart = 0;
};
FieldCodeParts splitFieldCode(int code);

// The code of a field with these choices. Buttons and mouse-select fields take property
// Fixed Choice whatever c says; with Fixed Choice, Auto Exit has no part of its own.
int composeFieldCode(const FieldChoices& c);

// The choices a code of a field of the given type stands for. Fixed Choice reads as Auto
// Exit Yes (a fixed-choice field always exits at once). The case choice is only taken for
// text fields and the numeric choice only for numeric fields (1 otherwise, and 1 for a
// format code that is not one of the list), so every composed code gives back its choices.
FieldChoices decomposeFieldCode(int type, int code);

}  // namespace pavix
PAVIX_API_END
