// Composing and decomposing field codes.
#include "fieldcode.h"

#include "form.h"

namespace pavix {
namespace {

// Packs a field's choices into one decimal number and unpacks them again. The tables map a list
// choice to its format code by index, and choiceOf searches them in reverse. composeFieldCode adds
// the flag parts to the format code; decomposeFieldCode has splitFieldCode separate them and then
// turns each part back into a choice.
constexpr int kCaseCodes[] = {7, 17, 27};
// The order is the numbering of the choices: choice n is at index n - 1, so moving an entry
// changes what existing choices mean.
constexpr int kNumericCodes[] = {0, 1, 2, 3, 4, 5, 6, 30, 10, 11, 12, 13, 14, 15, 16, 40};

constexpr int kProtectedPart = 100;
constexpr int kAutoAdvancePart = 1000;
constexpr int kAutoExitPart = 10000;
constexpr int kFixedChoicePart = 30000;

template <int N>
int choiceOf(const int (&codes)[N], int formatCode) {
    for (int i = 0; i < N; ++i)
        if (codes[i] == formatCode) return i + 1;
    return 0;
}

}  // namespace

int caseFormatCode(int caseChoice) {
    return kCaseCodes[caseChoice >= 1 && caseChoice <= 3 ? caseChoice - 1 : 0];
}

int numericFormatCode(int numericChoice) {
    return kNumericCodes[numericChoice >= 1 && numericChoice <= 16 ? numericChoice - 1 : 0];
}

int caseChoiceOf(int formatCode) {
    return choiceOf(kCaseCodes, formatCode);
}

int numericChoiceOf(int formatCode) {
    return choiceOf(kNumericCodes, formatCode);
}

int decimalPlaces(int numericChoice) {
    if (numericChoice >= 1 && numericChoice <= 7) return numericChoice - 1;
    // The padded choices start at 9, so choice 12 has format code 13 and 3 decimals. Choices 8 and
    // 16 fall through to 0.
    if (numericChoice >= 9 && numericChoice <= 15) return numericChoice - 9;
    return 0;
}

// A protected numeric field with 2 decimals and Auto Exit gives 2 + 100 + 10000 = 10102.
int composeFieldCode(const FieldChoices& c) {
    const bool fixedKind = c.type == kButtonField || c.type == kMouseSelectField;
    const int property = fixedKind ? kFixedChoice : c.property;
    int code = 7;  // text upper and lower case, and buttons
    if (c.type == kTextField) code = caseFormatCode(c.caseChoice);
    if (c.type == kNumericField) code = numericFormatCode(c.numericChoice);
    if (c.type == kDateField) code = 8;
    // The protected part is added here because the property of this type is forced to Fixed
    // Choice, so the test for kProtected below does not add it.
    if (c.type == kMouseSelectField) code = 7 + kProtectedPart;  // a protected button
    if (c.autoAdvance) code += kAutoAdvancePart;
    if (property == kProtected) code += kProtectedPart;
    // The two class parts exclude each other: their sum, 40000, would match neither when the code
    // is decomposed.
    if (property == kFixedChoice) code += kFixedChoicePart;
    else if (c.autoExit) code += kAutoExitPart;
    return code;
}

FieldCodeParts splitFieldCode(int code) {
    FieldCodeParts parts;
    parts.format = code % 100;
    // For 31107 the format is 7, then 31100 % 1000 gives 100, 31000 % 10000 gives 1000, and 30000
    // is left as the class part. Each step relies on the lower parts having been taken off.
    parts.protectedPart = (code - parts.format) % 1000;
    parts.autoAdvancePart = (code - parts.format - parts.protectedPart) % 10000;
    parts.classPart = code - parts.format - parts.protectedPart - parts.autoAdvancePart;
    return parts;
}

FieldChoices decomposeFieldCode(int type, int code) {
    const FieldCodeParts parts = splitFieldCode(code);
    FieldChoices c;
    c.type = type;
    c.property = kNormal;
    if (parts.protectedPart == kProtectedPart) c.property = kProtected;
    // Tested after Protected so that it wins: 30107 carries both parts and must read as Fixed
    // Choice.
    if (parts.classPart == kFixedChoicePart) c.property = kFixedChoice;
    c.autoExit = parts.classPart == kAutoExitPart || parts.classPart == kFixedChoicePart;
    c.autoAdvance = parts.autoAdvancePart == kAutoAdvancePart;
    const int f = parts.format;
    if (type == kTextField && caseChoiceOf(f) > 0) c.caseChoice = caseChoiceOf(f);
    if (type == kNumericField && numericChoiceOf(f) > 0) c.numericChoice = numericChoiceOf(f);
    return c;
}

}  // namespace pavix
