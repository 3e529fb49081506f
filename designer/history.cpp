// The designer's undo history.
#include "designer/history.h"

#include <algorithm>
#include <utility>

namespace pavix::history {

// Slot 0 of each table is never taken, so label n of the model lands at c.labels[n - 1]; with
// NUMTEXT 3, LABELS[1] to LABELS[3] are copied. The clamp keeps a negative or oversized count from
// taking the copy beyond slots 1 to kLabelRecords - 1.
FormContent contentOf(const FormModel& m) {
    FormContent c;
    c.header = m.FORMHEADER;
    const int labels = std::clamp(m.NUMTEXT, 0, kLabelRecords - 1);
    const int fields = std::clamp(m.NUMINPT, 0, kFieldRecords - 1);
    c.labels.assign(m.LABELS.begin() + 1, m.LABELS.begin() + 1 + labels);
    c.fields.assign(m.FIELDS.begin() + 1, m.FIELDS.begin() + 1 + fields);
    return c;
}

// Writes back from slot 1, the reverse of contentOf(). The counts are not clamped here, so `c`
// must hold no more than kLabelRecords - 1 labels and kFieldRecords - 1 fields, as a content made
// by contentOf() does.
void applyContent(const FormContent& c, FormModel& m) {
    m.FORMHEADER = c.header;
    m.clearTables();
    m.NUMTEXT = static_cast<int>(c.labels.size());
    m.NUMINPT = static_cast<int>(c.fields.size());
    std::copy(c.labels.begin(), c.labels.end(), m.LABELS.begin() + 1);
    std::copy(c.fields.begin(), c.fields.end(), m.FIELDS.begin() + 1);
}

std::size_t contentBytes(const FormContent& c) {
    return sizeof(FormContent) + c.labels.capacity() * sizeof(LABELREC) + c.fields.capacity() * sizeof(FIELDREC);
}

namespace {

// store() passes the negated corner of the form and contentOfStored() the corner itself, so the
// two cancel out: with TOP_ROW 5, an object on row 8 is kept as 3 and comes back as 8.
template <class Rec>
void moveObjects(std::vector<Rec>& v, int rows, int columns) {
    for (Rec& r : v) {
        r.ROW += rows;
        r.COLUMN += columns;
    }
}

template <class Rec>
std::size_t tableBytes(const std::shared_ptr<const std::vector<Rec>>& t) {
    return t ? t->capacity() * sizeof(Rec) : 0;
}

}  // namespace

// The shift comes before the comparison because the tables of `like` are already relative;
// absolute rows would differ after a mere form move and nothing would be shared.
History::Stored History::store(FormContent c, const Stored* like) {
    Stored s;
    s.header = c.header;
    moveObjects(c.labels, -c.header.TOP_ROW, -c.header.LEFT_COLUMN);
    moveObjects(c.fields, -c.header.TOP_ROW, -c.header.LEFT_COLUMN);
    if (like && like->labels && *like->labels == c.labels) s.labels = like->labels;
    else s.labels = std::make_shared<const std::vector<LABELREC>>(std::move(c.labels));
    if (like && like->fields && *like->fields == c.fields) s.fields = like->fields;
    else s.fields = std::make_shared<const std::vector<FIELDREC>>(std::move(c.fields));
    return s;
}

FormContent History::contentOfStored(const Stored& s) {
    FormContent c;
    c.header = s.header;
    if (s.labels) c.labels = *s.labels;
    if (s.fields) c.fields = *s.fields;
    moveObjects(c.labels, s.header.TOP_ROW, s.header.LEFT_COLUMN);
    moveObjects(c.fields, s.header.TOP_ROW, s.header.LEFT_COLUMN);
    return c;
}

std::size_t History::storedBytes(const Stored& s, const Stored* before) {
    std::size_t n = sizeof(Stored);
    if (!before || before->labels != s.labels) n += tableBytes(s.labels);
    if (!before || before->fields != s.fields) n += tableBytes(s.fields);
    return n;
}

// sizeof(Step) already contains a Stored, which storedBytes() counts again, hence the subtraction.
// The figure depends on the state before step i, so that state must still be in place when a step
// is added to or taken off bytes_.
std::size_t History::stepBytes(std::size_t i) const {
    const Step& s = steps_[i];
    const Stored& before = i == 0 ? base_ : steps_[i - 1].after;
    return sizeof(Step) - sizeof(Stored) + s.what.capacity() + storedBytes(s.after, &before);
}

History::History(std::size_t maxSteps, std::size_t maxBytes)
    : maxSteps_(std::max<std::size_t>(1, maxSteps)), maxBytes_(maxBytes) {
    base_ = store(FormContent{}, nullptr);
    bytes_ = storedBytes(base_, nullptr);
    nextVersion();
}

void History::nextVersion() {
    // One count for all histories: a new history never repeats an older one's version.
    static std::uint64_t last = 0;
    version_ = ++last;
}

void History::reset(const FormContent& opened, bool saved) {
    ++contentsTaken_;
    base_ = store(opened, nullptr);
    steps_.clear();
    done_ = 0;
    bytes_ = storedBytes(base_, nullptr);
    nextVersion();
    if (saved) saved_ = opened;
    else saved_.reset();
}

void History::markSaved(const FormContent& saved) {
    saved_ = saved;
}

bool History::changed(const FormContent& current) const {
    return !saved_ || !(*saved_ == current);
}

const History::Stored& History::presentStored() const {
    return done_ == 0 ? base_ : steps_[done_ - 1].after;
}

// undo() and redo() hand out a pointer to shown_, so the content behind it is overwritten when
// present() is next called after a version change.
const FormContent& History::present() const {
    if (shownVersion_ != version_) {
        shown_ = contentOfStored(presentStored());
        shownVersion_ = version_;
    }
    return shown_;
}

bool History::presentHolds(const FormModel& m, int label, int field) const {
    const Stored& p = presentStored();
    const int labels = std::clamp(m.NUMTEXT, 0, kLabelRecords - 1);
    const int fields = std::clamp(m.NUMINPT, 0, kFieldRecords - 1);
    if (!(m.FORMHEADER == p.header) || !p.labels || !p.fields || p.labels->size() != static_cast<std::size_t>(labels) ||
        p.fields->size() != static_cast<std::size_t>(fields))
        return false;
    // A record of the model as the history keeps it: relative to the form's top-left corner.
    auto holds = [&](auto rec, const auto& stored) {
        rec.ROW += -p.header.TOP_ROW;
        rec.COLUMN += -p.header.LEFT_COLUMN;
        return rec == stored;
    };
    // Model records count from 1, the kept tables from 0. The test against the count runs first
    // and keeps both lookups in range.
    if (label > 0 && (label > labels || !holds(m.LABELS[static_cast<std::size_t>(label)],
                                               (*p.labels)[static_cast<std::size_t>(label - 1)])))
        return false;
    if (field > 0 && (field > fields || !holds(m.FIELDS[static_cast<std::size_t>(field)],
                                               (*p.fields)[static_cast<std::size_t>(field - 1)])))
        return false;
    return true;
}

void History::record(const std::string& what, FormContent after, int selectedBefore, int selectedAfter) {
    ++contentsTaken_;
    push(what, store(std::move(after), &presentStored()), selectedBefore, selectedAfter);
}

void History::recordHeader(const std::string& what, const FormHeader& after, int selectedBefore, int selectedAfter) {
    // This copies the header and two pointers, so push() finds the tables equal and the header
    // alone decides whether there is a step.
    Stored s = presentStored();
    s.header = after;
    push(what, std::move(s), selectedBefore, selectedAfter);
}

// Redo steps are removed from the back, so each is sized while its predecessor still exists. At
// the end the oldest steps go until the limits are met, but one step stays even if it alone
// exceeds maxBytes_.
void History::push(const std::string& what, Stored s, int selectedBefore, int selectedAfter) {
    const Stored& p = presentStored();
    // store() shares a table that is the same, so the same tables are the same pointers.
    if (s.header == p.header && s.labels == p.labels && s.fields == p.fields) return;
    while (steps_.size() > done_) {
        bytes_ -= stepBytes(steps_.size() - 1);
        steps_.pop_back();
    }
    steps_.push_back(Step{what, std::move(s), selectedBefore, selectedAfter});
    bytes_ += stepBytes(steps_.size() - 1);
    ++done_;
    nextVersion();
    while (steps_.size() > maxSteps_ || (bytes() > maxBytes_ && steps_.size() > 1)) dropOldest();
}

// Step 0 is sized against base_, so its bytes come off before base_ is replaced. The next step
// keeps its figure, as the state before it only moves from steps_ into base_.
void History::dropOldest() {
    bytes_ -= storedBytes(base_, nullptr);
    bytes_ -= stepBytes(0);
    base_ = std::move(steps_.front().after);
    bytes_ += storedBytes(base_, nullptr);
    steps_.pop_front();
    --done_;
}

Restore History::undo() {
    if (done_ == 0) return {};
    // With done_ at 3 this picks steps_[2] and leaves done_ at 2, so present() gives
    // steps_[1].after. The step stays in steps_ for redo().
    const Step& s = steps_[--done_];
    nextVersion();
    return Restore{&present(), s.selectedBefore, s.what};
}

Restore History::redo() {
    if (done_ == steps_.size()) return {};
    const Step& s = steps_[done_++];
    // The version must change before present() is called, or the cached content of the state just
    // left would be returned.
    nextVersion();
    return Restore{&present(), s.selectedAfter, s.what};
}

}  // namespace pavix::history
