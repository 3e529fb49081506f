// The designer's undo history.
#include "app/history.h"

#include <algorithm>
#include <utility>

namespace pavix::history {

// Keeps whole copies of the form's content for undo and redo: base_ is the oldest state, and each
// step holds the state after it. done_ counts the steps in effect; those beyond it wait for redo
// until record drops them and adds a new one. contentOf and applyContent carry the content out of
// and into the model, whose records start at slot 1.
FormContent contentOf(const FormModel& m) {
    FormContent c;
    c.header = m.FORMHEADER;
    const int labels = std::clamp(m.NUMTEXT, 0, kLabelRecords - 1);
    const int fields = std::clamp(m.NUMINPT, 0, kFieldRecords - 1);
    c.labels.assign(m.LABELS.begin() + 1, m.LABELS.begin() + 1 + labels);
    c.fields.assign(m.FIELDS.begin() + 1, m.FIELDS.begin() + 1 + fields);
    return c;
}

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

History::History(std::size_t maxSteps, std::size_t maxBytes)
    : maxSteps_(std::max<std::size_t>(1, maxSteps)), maxBytes_(maxBytes) {
    bytes_ = contentBytes(base_);
    nextVersion();
}

void History::nextVersion() {
    // One count for all histories: a new history never repeats an older one's version.
    static std::uint64_t last = 0;
    version_ = ++last;
}

std::size_t History::stepBytes(const Step& s) {
    // contentBytes counts the FormContent that already sits inside Step, so it is taken off once.
    return sizeof(Step) + s.what.capacity() + contentBytes(s.after) - sizeof(FormContent);
}

void History::reset(const FormContent& opened, bool saved) {
    base_ = opened;
    steps_.clear();
    done_ = 0;
    bytes_ = contentBytes(base_);
    nextVersion();
    if (saved) saved_ = opened;
    else saved_.reset();
}

void History::markSaved(const FormContent& saved) {
    saved_ = saved;
}

bool History::changed(const FormContent& current) const {
    // Contents are compared, not positions, so undoing back to the saved form reads as unchanged.
    return !saved_ || !(*saved_ == current);
}

const FormContent& History::present() const {
    return done_ == 0 ? base_ : steps_[done_ - 1].after;
}

void History::record(const std::string& what, FormContent after, int selectedBefore, int selectedAfter) {
    if (after == present()) return;
    // With 5 steps and 3 done, steps 5 and 4 go and the new one becomes step 4.
    while (steps_.size() > done_) {
        bytes_ -= stepBytes(steps_.back());
        steps_.pop_back();
    }
    steps_.push_back(Step{what, std::move(after), selectedBefore, selectedAfter});
    // Sizes go by capacity, so spare room is released before the step is added to bytes_.
    steps_.back().after.labels.shrink_to_fit();
    steps_.back().after.fields.shrink_to_fit();
    bytes_ += stepBytes(steps_.back());
    ++done_;
    nextVersion();
    while (steps_.size() > maxSteps_ || (bytes() > maxBytes_ && steps_.size() > 1)) dropOldest();
}

void History::dropOldest() {
    bytes_ -= contentBytes(base_);
    // Both sizes come off before the move below, which empties the step's vectors and would change
    // what stepBytes gives.
    bytes_ -= stepBytes(steps_.front());
    base_ = std::move(steps_.front().after);
    bytes_ += contentBytes(base_);
    steps_.pop_front();
    --done_;
}

Restore History::undo() {
    if (done_ == 0) return {};
    // With done_ at 3 this takes steps_[2], and present() then gives steps_[1].after, the state
    // before that step.
    const Step& s = steps_[--done_];
    nextVersion();
    return Restore{&present(), s.selectedBefore, s.what};
}

Restore History::redo() {
    if (done_ == steps_.size()) return {};
    const Step& s = steps_[done_++];
    nextVersion();
    return Restore{&s.after, s.selectedAfter, s.what};
}

}  // namespace pavix::history
