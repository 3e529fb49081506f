// The form model's table operations.
#include "form.h"

namespace pavix {

void FormModel::reset() {
    clearTables();
    FORMHEADER = FormHeader::newForm();
}

// Fills whole tables, not just the records up to the counts, so nothing old stays above a count of
// 0.
void FormModel::clearTables() {
    LABELS.fill(LABELREC{});
    FIELDS.fill(FIELDREC{});
    NUMTEXT = 0;
    NUMINPT = 0;
}

// The parts are joined without a separator, so FORMPATH must already be set and end in "/".
void FormModel::setFormFile(const std::string& name) {
    FORMFILE = name + ".FRM";
    FORMSPEC = FORMPATH + FORMFILE;
}

bool FormModel::appendLabel(const LABELREC& rec) {
    // A form read from a file may hold more than MAXLABELS labels; it is kept but takes no more.
    if (NUMTEXT < 0 || NUMTEXT >= MAXLABELS) return false;
    LABELS[++NUMTEXT] = rec;
    return true;
}

bool FormModel::addField(int s, const FIELDREC& rec) {
    if (NUMINPT < 0 || NUMINPT >= MAXFIELDS || s < 1 || s > NUMINPT + 1) return false;
    // The count grows first, so the blank record at the end is the gap to fill. With 3 fields and
    // s = 2, records 3 and 2 move to 4 and 3.
    ++NUMINPT;
    moveField(NUMINPT, s, rec, true);
    return true;
}

bool FormModel::updateField(int o, int s, const FIELDREC& rec) {
    // Checks the table's capacity, not MAXFIELDS, so a form with more fields than that can still
    // be edited.
    if (NUMINPT >= kFieldRecords || o < 1 || o > NUMINPT || s < 1 || s > NUMINPT) return false;
    moveField(o, s, rec, false);
    return true;
}

// Moves the records between o and s one place towards o and writes rec at s, with the
// screen position of record o (an edited field) or the new-field position.
void FormModel::moveField(int o, int s, const FIELDREC& rec, bool isNew) {
    // Taken before the shift, which overwrites record o.
    const int row = FIELDS[o].ROW, column = FIELDS[o].COLUMN;
    // At most one of the two loops runs. Both start at o, so each record is copied before it is
    // overwritten: for o = 2 and s = 4, record 3 goes to 2, then 4 to 3.
    for (int i = o; i > s; --i) FIELDS[i] = FIELDS[i - 1];
    for (int i = o; i < s; ++i) FIELDS[i] = FIELDS[i + 1];
    FIELDS[s] = rec;
    FIELDS[s].ROW = isNew ? FORMHEADER.TOP_ROW : row;
    FIELDS[s].COLUMN = isNew ? FORMHEADER.LEFT_COLUMN + 1 : column;
}

namespace {

template <typename Table>
bool deleteRecord(Table& table, int& count, int n) {
    // The count must be below the table size because record count itself is accessed.
    if (n < 1 || n > count || count >= static_cast<int>(table.size())) return false;
    for (int i = n; i < count; ++i) table[i] = table[i + 1];
    table[count] = typename Table::value_type{};  // blank, as record 0
    --count;
    return true;
}

}  // namespace

bool FormModel::deleteLabel(int n) {
    return deleteRecord(LABELS, NUMTEXT, n);
}

bool FormModel::deleteField(int n) {
    return deleteRecord(FIELDS, NUMINPT, n);
}

int FormModel::findFieldName(const std::string& name, int except) const {
    // Cut to 12 characters like a stored name, so a longer name still finds its field.
    const std::string wanted = FixedText<12>(name).trimmed();
    for (int i = 1; i <= NUMINPT && i < kFieldRecords; ++i)
        if (i != except && FIELDS[i].NAME.trimmed() == wanted) return i;
    return 0;
}

FormModel& formModel() {
    static FormModel model;
    return model;
}

}  // namespace pavix
