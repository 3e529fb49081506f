// End-to-end helpers for the designer: a session of its binary, a new form made through the
// menus, the text and lines of a saved form file, screen cells and columns, option markers,
// and the form-file fixtures.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tmux.h"

#ifndef PAVIX_DESIGNER
#define PAVIX_DESIGNER "pavix"
#endif

namespace pavix::e2e {

// The designer in an 80x25 tmux pane; `env` extra variables ("A=1 B=2"), `interactive` as
// for TmuxSession (a shell with job control, for Ctrl+Z and fg).
class DesignerSession : public TmuxSession {
public:
    explicit DesignerSession(const std::string& env = "", bool interactive = false)
        : TmuxSession("", "tmux-256color", 80, 25, env, interactive, PAVIX_DESIGNER) {}
};

// A file's bytes ("" when it cannot be read).
inline std::string fileText(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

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

// The n cells of a screen row from column col (1-based), as UTF-8 text.
inline std::string cells(const TmuxSession& s, int row, int col, int n) {
    const std::string l = s.line(row);
    size_t i = 0;
    auto skip = [&](int k) {
        for (; k > 0 && i < l.size(); --k) {
            ++i;
            while (i < l.size() && (static_cast<unsigned char>(l[i]) & 0xC0) == 0x80) ++i;
        }
    };
    skip(col - 1);
    const size_t from = i;
    skip(n);
    return l.substr(from, i - from);
}

// The option markers on a row of an option dialog, left to right: "X" for "(X)", "-" for "( )".
inline std::string markers(const std::string& line) {
    std::string m;
    for (size_t p = 0; (p = line.find('(', p)) != std::string::npos; ++p) {
        if (line.compare(p, 3, "(X)") == 0) m += 'X';
        if (line.compare(p, 3, "( )") == 0) m += '-';
    }
    return m;
}

// From the start-up screen: File / Create new with `name`, until the new form stands
// selected on the canvas.
inline void newFormThroughTheMenu(const TmuxSession& s, const std::string& name = "orders") {
    ASSERT_TRUE(s.waitFor("Pavix Ver. 1.00 ( Unenhanced )"));
    s.sendKeys("M-f");
    ASSERT_TRUE(s.waitFor("Create a new form"));
    s.sendKeys("c");
    ASSERT_TRUE(s.waitFor("Enter the form's name. (.FRM )"));
    s.sendLiteral(name);
    s.sendKeys("Enter");
    ASSERT_TRUE(s.waitGone("Enter the form's name."));
    ASSERT_TRUE(s.waitForLine(6, "\u25a0\u2500\u2500\u2500"));  // the selected form's corner
}

// Objects / Label on the open form, until the new label stands selected at its place.
inline void addLabelThroughTheMenu(const TmuxSession& s) {
    s.sendKeys("M-o");
    ASSERT_TRUE(s.waitFor("Label ( text )."));
    s.sendKeys("l");
    ASSERT_TRUE(s.waitForLine(6, "\u25a0Label\u25a0"));
}

// File / Save, until the drop-down has gone.
inline void saveThroughTheMenu(const TmuxSession& s) {
    s.sendKeys("M-f");
    ASSERT_TRUE(s.waitFor("Save form ( .FRM ) file."));
    s.sendKeys("s");
    ASSERT_TRUE(s.waitGone("Save form ( .FRM ) file."));
}

// The scroll regions set ("ESC [ top ; bottom r") in what the program wrote.
inline int regionsSet(const std::string& bytes) {
    int n = 0;
    for (size_t p = bytes.find("\033["); p != std::string::npos; p = bytes.find("\033[", p + 1)) {
        size_t q = p + 2;
        while (q < bytes.size() && ((bytes[q] >= '0' && bytes[q] <= '9') || bytes[q] == ';')) ++q;
        n += q > p + 2 && q < bytes.size() && bytes[q] == 'r';
    }
    return n;
}

// A form-file fixture of the writer's tests (stored with LF) with the file's CR LF.
inline std::string formFixture(const std::string& name) {
    std::ifstream in(std::filesystem::path(__FILE__).parent_path().parent_path() / "forms" / "fixtures" /
                     (name + ".txt"));
    std::string text, line;
    while (std::getline(in, line)) text += line + "\r\n";
    return text;
}

// From the start-up screen: File / Open with a typed path, until the dialog has gone.
inline void openThroughTheMenu(const TmuxSession& s, const std::string& path) {
    ASSERT_TRUE(s.waitFor("Pavix Ver. 1.00 ( Unenhanced )"));
    s.sendKeys("M-f");
    ASSERT_TRUE(s.waitFor("Open an existing form ( .FRM ) file."));
    s.sendKeys("o");
    ASSERT_TRUE(s.waitForLine(3, "[ Open a File ]")) << s.screen();
    s.sendLiteral(path);
    s.sendKeys("Enter");
    // The dialog's title row is free again (the worked example has a label of the same text).
    ASSERT_TRUE(s.waitUntil([&] { return s.line(3).find("[ Open a File ]") == std::string::npos; })) << s.screen();
}

// Writes the worked example as SAMPLE.FRM into the session's folder and opens it with File /
// Open, until it stands on the canvas (its text field's placeholder on row 8).
inline void openSampleThroughTheMenu(const TmuxSession& s) {
    std::ofstream(s.dir() + "/SAMPLE.FRM", std::ios::binary) << formFixture("SAMPLE.FRM");
    ASSERT_NO_FATAL_FAILURE(openThroughTheMenu(s, "SAMPLE.FRM"));
    ASSERT_TRUE(s.waitForLine(8, std::string(20, 'T'))) << s.screen();
}

}  // namespace pavix::e2e
