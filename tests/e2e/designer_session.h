// End-to-end helpers for the designer: its binary, a new form made through the menus, a save,
// the lines of a saved form file, a screen column, and the form-file fixtures.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tmux.h"

#ifndef PAVIX_DESIGNER
#define PAVIX_DESIGNER "pavix"
#endif

namespace pavix::e2e {

// The lines of a file, without their CR LF.
inline std::vector<std::string> fileLines(const std::string& path) {
    std::vector<std::string> v;
    std::ifstream in(path, std::ios::binary);
    std::string l;
    while (std::getline(in, l)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        v.push_back(l);
    }
    return v;
}

// The 1-based screen column where `text` first stands in `row` (0 when absent).
inline int columnOf(const TmuxSession& s, int row, const std::string& text) {
    std::string l = s.line(row);
    size_t p = l.find(text);
    if (p == std::string::npos) return 0;
    int col = 1;
    for (size_t i = 0; i < p; ++i)
        if ((static_cast<unsigned char>(l[i]) & 0xC0) != 0x80) ++col;
    return col;
}

// From the start-up screen: File / Create new with `name`, until the new form stands
// selected on the canvas.
inline void newFormThroughTheMenu(const TmuxSession& s, const std::string& name = "orders") {
    ASSERT_TRUE(s.waitFor("Pavix Ver. 1.00 ( Unenhanced )"));
    s.sendKeys("M-f");
    ASSERT_TRUE(s.waitFor("Create a new form"));
    s.sendKeys("c");
    ASSERT_TRUE(s.waitFor("Enter the form's name."));
    s.sendLiteral(name);
    s.sendKeys("Enter");
    ASSERT_TRUE(s.waitForLine(6, "\u25a0\u2500"));
}

// A form-file fixture of the writer's tests (stored with LF) with the file's CR LF.
inline std::string formFixture(const std::string& name) {
    std::ifstream in(std::filesystem::path(__FILE__).parent_path().parent_path() / "forms" / "fixtures" /
                     (name + ".txt"));
    std::string text, line;
    while (std::getline(in, line)) text += line + "\r\n";
    return text;
}

}  // namespace pavix::e2e
