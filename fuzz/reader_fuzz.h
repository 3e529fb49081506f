// The checks the reader's fuzz target makes on one input, shared with the test that replays
// the fuzz corpus in the ordinary build (tests/forms/reader_corpus_test.cpp).
//
// For any bytes: the item scanner ends, its items never grow beyond the text and their line
// numbers never go back; parseFormText returns (it never throws); a refused text leaves blank
// tables with counts 0; an accepted one has counts within the tables and blank records above
// them. When every text of the form read can be written back (see writable()), the writer's
// text of that form reads back into the same form.
#pragma once

#include <string>
#include <string_view>

#include <pavix/forms/filtools.h>
#include <pavix/forms/filtools_reader.h>
#include <pavix/forms/form.h>

namespace pavix::fuzzing {

// Whether the writer's text carries the form's texts back unchanged: no double quote in a
// quoted text (label texts, restrict strings, go-to characters), and field names, which are
// written without quotes, free of commas and of leading blanks.
inline bool writable(const FormModel& m) {
    for (int i = 1; i <= m.NUMTEXT; ++i)
        if (m.LABELS[static_cast<size_t>(i)].TEXT.full().find('"') != std::string::npos) return false;
    for (int i = 1; i <= m.NUMINPT; ++i) {
        const FIELDREC& f = m.FIELDS[static_cast<size_t>(i)];
        if (f.RESTRICT.full().find('"') != std::string::npos || f.GOTO.full() == "\"") return false;
        const std::string name = f.NAME.full();
        if (name.find(',') != std::string::npos || name[0] == ' ') return false;
    }
    return true;
}

inline bool sameForm(const FormModel& a, const FormModel& b) {
    return a.FORMHEADER == b.FORMHEADER && a.NUMTEXT == b.NUMTEXT && a.NUMINPT == b.NUMINPT && a.LABELS == b.LABELS &&
           a.FIELDS == b.FIELDS;
}

// What is wrong with the reader's handling of text; "" when nothing is.
inline std::string checkFormReader(std::string_view text) {
    FormItemScanner scan(text);
    std::size_t count = 0;
    int line = 1;
    for (FormItem item; scan.next(item);) {
        if (++count > text.size() + 1) return "the scanner does not end";
        if (item.text.size() > text.size()) return "an item longer than the text";
        if (item.line < line) return "an item's line number goes back";
        line = item.line;
    }

    const FormParse p = parseFormText(text);
    const FormModel& m = p.form;
    const FormModel blank;
    if (!p.ok()) {
        if (m.NUMTEXT != 0 || m.NUMINPT != 0 || m.LABELS != blank.LABELS || m.FIELDS != blank.FIELDS)
            return "a refused text left records behind";
        return "";
    }
    if (m.NUMTEXT < 0 || m.NUMTEXT >= kLabelRecords || m.NUMINPT < 0 || m.NUMINPT >= kFieldRecords)
        return "a count outside its table";
    for (int i = m.NUMTEXT + 1; i < kLabelRecords; ++i)
        if (!(m.LABELS[static_cast<size_t>(i)] == blank.LABELS[0])) return "a label above the count";
    for (int i = m.NUMINPT + 1; i < kFieldRecords; ++i)
        if (!(m.FIELDS[static_cast<size_t>(i)] == blank.FIELDS[0])) return "a field above the count";
    if (m.LABELS[0] != blank.LABELS[0] || m.FIELDS[0] != blank.FIELDS[0]) return "record 0 is not blank";

    if (writable(m)) {
        const FormParse again = parseFormText(formFileText(m));
        if (!again.ok()) return "the writer's text of a form read is refused: " + again.detail;
        if (!sameForm(again.form, m)) return "the writer's text of a form read reads back differently";
    }
    return "";
}

}  // namespace pavix::fuzzing
