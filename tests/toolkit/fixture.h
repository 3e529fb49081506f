// Common set-up of toolkit tests: a fresh headless screen, every toolkit module as at
// program start, and an initialised window manager.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include <pavix/platform/headless.h>
#include <pavix/platform/stop.h>
#include <pavix/toolkit/toolkit.h>

namespace pavix {

class ToolkitTest : public ::testing::Test {
protected:
    void SetUp() override {
        hb = &useHeadless();
        resetToolkit();
        INITWIND(1, 1, 8, 0, 15);
    }
    HeadlessBackend* hb = nullptr;
};

// The toolkit error number that `fn` stops the program with, or 0 when it returns.
inline int toolErrOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const ProgramStop& s) {
        return s.error;
    }
    return 0;
}

}  // namespace pavix
