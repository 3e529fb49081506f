// The designer's undo history: the form's content after every change since the form was
// opened or created, so that any change can be undone and redone, and the content last saved,
// so that the designer knows whether the form differs from its file. Plain data over the form
// model; nothing here draws.
//
// The content of a form is what a change can alter: the header, the labels and the fields
// with their counts. The form's directory and file name are not part of it (Save as renames
// the form, it does not change it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pavix/forms/form.h>

namespace pavix::history {

struct FormContent {
    FormHeader header;
    std::vector<LABELREC> labels;  // labels 1 .. NUMTEXT
    std::vector<FIELDREC> fields;  // fields 1 .. NUMINPT, in sequence order
    bool operator==(const FormContent&) const = default;
};

// The content of a model, and the model given that content: the tables hold exactly its
// records, every record above the counts blank; the form's identity is left as it is.
FormContent contentOf(const FormModel& m);
void applyContent(const FormContent& c, FormModel& m);
// The memory a content takes, its heap part included.
std::size_t contentBytes(const FormContent& c);

// What an undo or a redo gives back: the content and the object selected with it.
struct Restore {
    const FormContent* content = nullptr;
    int selected = 0;
    std::string what;  // the step's name, e.g. "move label 2"
};

// The limits: the oldest steps are dropped first when either is passed.
inline constexpr std::size_t kMaxSteps = 2000;
inline constexpr std::size_t kMaxBytes = 7u * 1024u * 1024u;

class History {
public:
    History() : History(kMaxSteps, kMaxBytes) {}
    History(std::size_t maxSteps, std::size_t maxBytes);

    // An empty history whose present state is `opened`. `saved` says whether that is the
    // content of the form's file (a form read from a file) or not (a new form, never saved).
    void reset(const FormContent& opened, bool saved);
    // The form's file now holds `saved` (the present state, unless a change escaped the
    // history).
    void markSaved(const FormContent& saved);
    // Whether `current` differs from what the form's file holds (always, before a first save
    // of a new form).
    bool changed(const FormContent& current) const;

    // A change named `what` made the present state `after`; selectedBefore was the object
    // selected when it began, selectedAfter the one selected when it ended. The steps that
    // could be redone are dropped. Nothing is recorded when `after` equals the present state.
    void record(const std::string& what, FormContent after, int selectedBefore, int selectedAfter);
    // The same for a change that moved or resized the form and left every label and field
    // where it stands relative to the form's top-left corner: only the header is new, and the
    // step shares the present state's tables, with no copy or comparison of them. Exact only
    // while the present state is the model's content before the change.
    void recordHeader(const std::string& what, const FormHeader& after, int selectedBefore, int selectedAfter);
    // Whether the model holds the present state in its header, its counts of labels and
    // fields, and its label `label` and field `field` (numbers from 1; 0: none), looked at in
    // a time that does not grow with the form: enough to tell that a change which could alter
    // only those records left the form as it was, and needs no step.
    bool presentHolds(const FormModel& m, int label, int field) const;
    // How many contents record() and reset() have taken in (each one's tables copied, shifted
    // and compared); recordHeader() takes none.
    std::uint64_t contentsTaken() const { return contentsTaken_; }

    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < steps_.size(); }
    // The state before the last step done, which becomes the present one; nothing (a null
    // content) when there is none.
    Restore undo();
    // The state after the next step undone, which becomes the present one again.
    Restore redo();

    // The present state.
    const FormContent& present() const;
    // Changes whenever the present state may have changed (a reset, a step recorded, an undo,
    // a redo), to a value no history has had before: what is worked out from the present state
    // can be kept with it and is still valid while this stays the same.
    std::uint64_t version() const { return version_; }
    std::size_t steps() const { return steps_.size(); }
    std::size_t stepsDone() const { return done_; }
    // The memory the history takes: the opened state, the steps and the saved copy.
    std::size_t bytes() const { return bytes_ + (saved_ ? contentBytes(*saved_) : 0); }

private:
    // A state as the history keeps it: the header, and the tables with every object's row and
    // column taken relative to the form's top-left corner. A form move or resize then leaves
    // the tables as they were, and the states share them (a step costs no copy of them).
    struct Stored {
        FormHeader header;
        std::shared_ptr<const std::vector<LABELREC>> labels;
        std::shared_ptr<const std::vector<FIELDREC>> fields;
    };
    struct Step {
        std::string what;
        Stored after;
        int selectedBefore = 0;
        int selectedAfter = 0;
    };
    // `c` as kept, sharing the tables of `like` where they are the same.
    static Stored store(FormContent c, const Stored* like);
    static FormContent contentOfStored(const Stored& s);
    // The memory a state takes beyond the tables it shares with `before`.
    static std::size_t storedBytes(const Stored& s, const Stored* before);
    std::size_t stepBytes(std::size_t i) const;
    const Stored& presentStored() const;
    void dropOldest();
    void push(const std::string& what, Stored s, int selectedBefore, int selectedAfter);

    std::size_t maxSteps_, maxBytes_;
    Stored base_;             // the state before the oldest step kept
    std::deque<Step> steps_;  // steps_[i] leads from the state before it to steps_[i].after
    std::size_t done_ = 0;    // steps 0 .. done_ - 1 are done; the present is after step done_ - 1
    std::size_t bytes_ = 0;   // base_ and every step
    std::optional<FormContent> saved_;
    std::uint64_t version_ = 0;
    std::uint64_t contentsTaken_ = 0;
    void nextVersion();
    // The present state as a content, made when asked for (an undo, a redo).
    mutable FormContent shown_;
    mutable std::uint64_t shownVersion_ = 0;
};

}  // namespace pavix::history
