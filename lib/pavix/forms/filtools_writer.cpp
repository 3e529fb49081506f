// FILTOOLS: the text of a form file, made from the model.
#include <algorithm>
#include <cstdlib>

#include "filtools.h"

namespace pavix {
namespace {

const std::string kSeparator = "'" + std::string(78, '-');
// Shares the item with the count: the reader takes the number from the fifth character on and
// stops at the colon. A comma in this text would split the item.
const char kCountComment[] = "                  :REM NUMBER OF INPUT FIELDS";
// Ends the window line and each label line, where the reader expects 9999 and reports BadCheck for
// another value.
constexpr int kCheckValue = 9999;

// A number as PRINT writes it: a blank (or the minus sign), the digits, one blank.
std::string printStyle(int n) {
    // Widened before the absolute value is taken, since the negative of the smallest int does not
    // fit in an int.
    const long long v = n;
    // For 3 this gives " 3 ", so "DATA" put directly before it becomes "DATA 3 ". The leading
    // blank is what makes the item a DATA statement for the reader; a minus sign would take its
    // place, but counts are clamped to 0 or more first.
    return (v < 0 ? "-" : " ") + std::to_string(std::llabs(v)) + " ";
}

// Within quotes a comma or a leading blank stays part of the text; unquoted, the reader would
// split the item at the comma and skip the blank.
std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// Items joined by commas, as one DATA list.
std::string listStyle(std::initializer_list<std::string> items) {
    std::string line;
    for (const std::string& item : items) {
        // An empty line means that no item has been added yet. This holds because the first item
        // of every list here is a number and so never empty.
        if (!line.empty()) line += ',';
        line += item;
    }
    return line;
}

std::string num(int n) {
    return std::to_string(n);
}

// Record 0 is not used, so the highest count is one less than the number of records: 125 for 126
// field records. A negative count becomes 0, and the loops over the records stay inside the
// tables.
int clampCount(int count, int records) {
    return std::clamp(count, 0, records - 1);
}

}  // namespace

// Both counts are clamped once, and the same values serve the count lines and the loops, so a
// count in the file matches the number of records after it. The lines carry no line ends;
// formFileText adds them.
std::vector<std::string> formFileLines(const FormModel& form) {
    const std::string& name = form.FORMFILE;
    const FormHeader& h = form.FORMHEADER;
    const int numinpt = clampCount(form.NUMINPT, kFieldRecords);
    const int numtext = clampCount(form.NUMTEXT, kLabelRecords);

    // None of the fixed lines up to the count has an item starting with "DATA" and a blank, not
    // even after a comma, so they do not get in the way of the count. Keep this so when changing
    // their wording.
    std::vector<std::string> out = {
        "REM ** DO NOT MODIFY THIS FILE UNLESS YOU READ PAVIX.DOC FIRST !!!  ****",
        "REM ** IF NOT MODIFIED PROPERLY IT WILL BE CORRUPTED FOR USE BY PAVIX ",
        "",
        "'******************** CODE MUST BE SAVED AS TEXT ***************************",
        "",
        "DECLARE SUB APRINT (NUMROWS%,TEXT$,ROW%,COLUMN%,ATTR%)",
        kSeparator,
        "",
        "REM ---- THIS IS INPUT FIELD, BUTTON, MOUSE SELECT FIELD DATA",
        "",
        name + ".SETUPDATA:",
        "",
        "DATA" + printStyle(numinpt) + kCountComment,
        "",
        " REM FIELD DATA =",
        "'TYPE,CODE,ROW,COLUMN,WIDTH,RESTRICT$,GOTO$,HOTCHARPOS,CURPOS,BRACKET",
        "'TYPE = 1-ALPHA/NUM  2-NUM  3-DATE  4-BUTTON  5-MOUSE SELECT",
        "'THE REM-FIELD NAME, FIELD_NAME  MUST PRECEED DATA FOR EACH FIELD.",
        "",
    };
    // No sequence number is written: the order of the lines alone gives each field its sequence
    // when the file is read back.
    for (int i = 1; i <= numinpt; ++i) {
        const FIELDREC& f = form.FIELDS[i];
        // The name is the second item of this line, after the comma. It is unquoted and padded to
        // 12 characters, so "OK" is followed by ten blanks.
        out.push_back("REM-FIELD NAME, " + f.NAME.full());
        // Ten values in the order in which the generated SETUP reads them: the type first, then
        // the nine of its second READ. A blank RESTRICT or GOTO is written as "" and so keeps its
        // place in the list.
        out.push_back("DATA " + listStyle({num(f.TYPE), num(f.CODE), num(f.ROW), num(f.COLUMN), num(f.WIDTH),
                                           quoted(f.RESTRICT.trimmed()), quoted(f.GOTO.trimmed()), num(f.HOTCHARPOS),
                                           num(f.CURPOS), num(f.BRACKET)}));
        out.push_back("");
    }
    // The generated DISPLAY restores to the DISPLAYDATA label and reads straight on, so the window
    // line, the label count and the labels must follow it in this order. A new form's window line
    // is DATA 6,11,60,15,11,0,9999.
    out.insert(out.end(), {
                              kSeparator,
                              "",
                              name + ".DISPLAYDATA:",
                              "REM ----------- THIS IS THE WINDOW'S PARAMETERS AND DATE FORMAT -----------------",
                              "",
                              " REM WINDOW / DATE DATA =",
                              "'TOP_ROW, LEFT_COLUMN, WIDTH, ROWS, BORDER, DATEFORMAT ( 10 OR 8 )",
                              "",
                              "DATA " + listStyle({num(h.TOP_ROW), num(h.LEFT_COLUMN), num(h.WIDTH), num(h.ROWS),
                                                   num(h.BORDER), num(h.DATEFORMAT), num(kCheckValue)}),
                              "",
                              kSeparator,
                              "",
                              "REM ------- THIS IS THE WINDOW'S LABELS (TEXT ) PARAMETERS ------",
                              "",
                              "DATA" + printStyle(numtext) + kCountComment,
                              "",
                              " REM LABEL DATA =",
                              "'ROW, COLUMN, TEXT, KEY_CHAR_POSITION, CHECK ( ALWAYS 9999 )",
                              "",
                          });
    for (int i = 1; i <= numtext; ++i) {
        const LABELREC& l = form.LABELS[i];
        // A label "Name:" at row 8, column 13 with key character 1 becomes DATA
        // 8,13,"Name:",1,9999.
        out.push_back("DATA " + listStyle({num(l.ROW), num(l.COLUMN), quoted(l.TEXT.trimmed()),
                                           num(l.KEY_CHAR_POSITION), num(kCheckValue)}));
        out.push_back("");
    }
    // The READ lists in this program text mirror the DATA lines above, with JUNK% taking the check
    // value. A value added, removed or moved there needs the same change here and in the reader.
    out.insert(out.end(), {
                              kSeparator,
                              "",
                              "SUB " + name + ".SETUP(S%, BCOL%, TAC%, TMAC%, BAC%, BMAC%, MAC%)",
                              "",
                              "  RESTORE " + name + ".SETUPDATA",
                              "  READ NUMINPT%",
                              "  FOR X%=1 TO NUMINPT%",
                              "    READ FLDTYPE%",
                              "    SELECT CASE FLDTYPE%",
                              "       CASE 5",
                              "          MACTCOL% = MAC%",
                              "       CASE 4",
                              "          MACTCOL% = BAC%",
                              "          ACTCOL% = BMAC%",
                              "       CASE ELSE",
                              "          MACTCOL% = TAC%",
                              "          ACTCOL% = TMAC%",
                              "    END SELECT",
                              "    READ CD%, R%, C%, W%, R$, G$, HP%, CP%, BRK%",
                              "    CALL MAKEFIELD (S%,X%,CD%,R%,C%,W%,BCOL%,ACTCOL%,MACTCOL%,R$,G$,HP%,CP%,BRK%)",
                              "  NEXT",
                              "",
                              "END SUB",
                              "",
                              "",
                              "SUB " + name + ".DISPLAY(W%, FCOL%, HCOL%)",
                              "",
                              "  RESTORE " + name + ".DISPLAYDATA",
                              "  READ FORMTR%, FORMLC%, FORMWIDE%, FORMROWS%, FORMBORDER%, DATEFORMAT%, JUNK%",
                              "  CALL MAKEWIND (W%,\"\", FORMTR%, FORMLC%, FORMWIDE%, FORMROWS%, FCOL%, FORMBORDER%)",
                              "  READ NUMTEXT%",
                              "  FOR X%=1 TO NUMTEXT%",
                              "     READ TEXTTR%, TEXTLC%, TEXT$, HOTPOS%, JUNK%",
                              "     IF HOTPOS% > 0 AND HCOL% > 0 THEN",
                              "        CALL PRINTWHOT (TEXT$, TEXTTR%-FORMTR% ,TEXTLC% - FORMLC%, HOTPOS%, HCOL%)",
                              "     ELSE",
                              "        CALL APRINT (1, TEXT$, TEXTTR% , TEXTLC%, FCOL%)",
                              "     END IF",
                              "  NEXT",
                              "",
                              "END SUB",
                          });
    return out;
}

std::string formFileText(const FormModel& form) {
    std::string text;
    // The last line gets its CR LF too. saveFormFile parses this same text before it replaces the
    // file.
    for (const std::string& line : formFileLines(form)) text += line + "\r\n";
    return text;
}

}  // namespace pavix
