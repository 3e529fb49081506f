// The designer on the headless screen, for tests: a fresh screen and toolkit, the designer's
// start-up with its form directory in a temporary folder, and the editing loop run until the
// input script is used up.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <pavix/forms/form.h>
#include <pavix/platform/headless.h>
#include <pavix/platform/kb.h>
#include <pavix/platform/screen.h>
#include <pavix/platform/stop.h>
#include <pavix/toolkit/toolkit.h>

#include "app/shell.h"
#include "designer/canvas.h"
#include "designer/designer.h"

namespace pavix {

class DesignerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir =
            std::filesystem::temp_directory_path() / ("pavix-designer-" + std::to_string(getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // A fresh screen and toolkit, then the designer's start-up.
    void startUp(const std::string& words = "") {
        hb = &useHeadless();
        hb->setIdleLimitMs(200);
        resetToolkit();
        designerStartUp(words);
        formModel().FORMPATH = dir.string() + "/";
    }
    // Runs the editing loop until the script is used up.
    void runLoop() {
        try {
            EDITLOOP();
        } catch (const ScriptExhausted&) {
        }
    }
    // File / Create new with a name, from the start-up bar.
    void scriptNewForm(const std::string& name) {
        hb->key(kEnter).wait(1).key('c').wait(1).type(name).key(kEnter).wait(1);
    }
    void newForm(const std::string& name = "ORDERS") {
        startUp();
        scriptNewForm(name);
        runLoop();
        ASSERT_EQ(designer().FORMOPEN, 1);
    }
    std::string fileText(const std::string& name) {
        std::ifstream f(dir / name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    }

    HeadlessBackend* hb = nullptr;
    std::filesystem::path dir;
};

// The screen as text, for failure messages.
inline std::string screenText() {
    std::string s;
    for (int r = 1; r <= 25; ++r) {
        for (int c = 1; c <= 80; ++c) {
            unsigned char ch = cellAt(r, c).ch;
            s.push_back(ch >= 32 && ch < 127 ? static_cast<char>(ch) : ch == 178 ? ':' : '#');
        }
        s.push_back('\n');
    }
    return s;
}

}  // namespace pavix
