// The designer on the headless screen, for tests: a fresh screen and toolkit, the designer's
// start-up with its form directory in a temporary folder, and the editing loop run until the
// input script is used up; the worked example opened; the canvas's key codes and the screen
// readers the tests share.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <pavix/forms/filtools.h>
#include <pavix/forms/form.h>
#include <pavix/platform/headless.h>
#include <pavix/platform/kb.h>
#include <pavix/platform/screen.h>
#include <pavix/platform/stop.h>
#include <pavix/toolkit/toolkit.h>

#include "app/shell.h"
#include "designer/canvas.h"
#include "designer/designer.h"
#include "forms/form_fixtures.h"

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

// The canvas's keys that have no name in the platform: Ctrl+D, Ctrl+U and Ctrl+Y.
inline constexpr int kCtrlD = 4, kCtrlU = 21, kCtrlY = 25;

// Screen rows first to last as characters and attributes, cell by cell: two screens compare
// equal only when they look the same.
inline std::string screenCells(int first, int last) {
    std::string s;
    for (int r = first; r <= last; ++r)
        for (int c = 1; c <= 80; ++c) {
            const Cell cell = cellAt(r, c);
            s.push_back(static_cast<char>(cell.ch));
            s.push_back(static_cast<char>(cell.attr));
        }
    return s;
}
// The rows above the information line.
inline std::string canvasCells() {
    return screenCells(1, 24);
}
// The information line's text, without its trailing blanks.
inline std::string infoLine() {
    std::string s;
    for (int c = 1; c <= 80; ++c) s.push_back(static_cast<char>(cellAt(25, c).ch));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The designer with the worked example open from its file.
class SampleFormTest : public DesignerTest {
protected:
    // The worked example, opened from its file.
    void openSample() {
        std::filesystem::remove(dir / "SAMPLE.FRM");
        newForm("SAMPLE");
        const std::string spec = formModel().FORMSPEC;
        formModel() = testing_forms::sampleForm();
        formModel().FORMPATH = dir.string() + "/";
        formModel().setFormFile("SAMPLE");
        std::ofstream(dir / "SAMPLE.FRM", std::ios::binary) << formFileText(formModel());
        PRESENTCANVAS(true);
    }
    std::string text() { return formFileText(formModel()); }
};

}  // namespace pavix
