// Small helpers every toolkit module shares, and application programs may use too: the
// guard that saves and restores toolkit state, blank trimming, the function key number.
#pragma once

#include <string>
#include <tuple>

#include "../export.h"

PAVIX_API_BEGIN
namespace pavix {

// Saves one or more variables (pieces of toolkit state such as the caller context or the
// active window's geometry) and puts the saved values back when the scope ends, however it
// ends: a normal return, a toolkit error or any other exception. The caller sets the new
// values after making the guard:
//   SavedState keep(settings.mode);
//   settings.mode = kQuiet;
template <typename... T>
class SavedState {
public:
    explicit SavedState(T&... slots) : slots_(slots...), saved_(slots...) {}
    ~SavedState() {
        if (armed_) slots_ = saved_;
    }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

    // The values found when the guard was made, in the order given.
    const std::tuple<T...>& saved() const { return saved_; }
    // Gives up the restore, for a scope that puts the state back another way on its normal
    // way out.
    void dismiss() { armed_ = false; }

private:
    std::tuple<T&...> slots_;
    std::tuple<T...> saved_;
    bool armed_ = true;
};

// Text with the blanks (spaces) removed at the start, at the end, or at both ends.
std::string trimLeft(const std::string& text);
std::string trimRight(const std::string& text);
std::string trimBlanks(const std::string& text);

// The number 1-10 of a function key code F1-F10 (pavix::kF1 .. kF10), 0 for any other key.
int functionKeyNumber(int key);

}  // namespace pavix
PAVIX_API_END
