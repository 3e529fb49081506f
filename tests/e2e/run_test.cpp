// pavix-run in a real terminal: the worked example run with its output going to a file (as
// in eval "$(pavix-run ...)"), ended with the OK button's go-to key, a click on it, Enter
// and Esc; the JSON output read back.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "tmux.h"

namespace pavix::e2e {
namespace {

struct Ran {
    int status = -1;
    std::string out;
};

class PavixRun : public ::testing::Test {
protected:
    std::unique_ptr<TmuxSession> s;
    void start(const std::string& options = "") {
        s = std::make_unique<TmuxSession>(options + " " + shellQuote(PAVIX_SAMPLE_FORM) + " > out.txt", "tmux-256color",
                                          80, 25, "", false, PAVIX_RUN);
        ASSERT_TRUE(s->waitForLine(8, "Name")) << s->screen();
        ASSERT_TRUE(s->waitForLine(12, "< OK >")) << s->screen();
    }
    Ran finish() {
        Ran r;
        EXPECT_TRUE(s->waitExit()) << s->screen();
        r.status = s->exitStatus();
        std::ifstream in(s->dir() + "/out.txt", std::ios::binary);
        r.out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return r;
    }
    // Types a name into CUSTNAME (the field is upper case) and waits until it shows.
    void typeName() {
        s->sendLiteral("Smith");
        ASSERT_TRUE(s->waitForLine(8, "SMITH")) << s->screen();
    }
};

TEST_F(PavixRun, OkByGoToKeyAndByClick) {
    const std::string expected = "CUSTNAME='SMITH'\nPAVIX_BUTTON='OK'\n";
    start();
    typeName();
    s->sendKeys("M-o");
    Ran r = finish();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, expected);

    start();
    typeName();
    s->click(12, 32);  // the button covers columns 30-35
    r = finish();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, expected);
}

TEST_F(PavixRun, EscAndStartingValue) {
    start("--set CUSTNAME=\"O'Neil\"");
    ASSERT_TRUE(s->waitForLine(8, "O'NEIL"));
    s->sendKeys("Escape");
    const Ran r = finish();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "CUSTNAME='O'\\''NEIL'\nPAVIX_BUTTON=''\n");
}

// A small reader of the output's JSON: an object of strings and objects.
struct Json {
    std::string text;
    std::map<std::string, Json> members;
};
bool readJson(const std::string& s, std::size_t& i, Json& out);
void blanks(const std::string& s, std::size_t& i) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
}
bool readString(const std::string& s, std::size_t& i, std::string& out) {
    blanks(s, i);
    if (i >= s.size() || s[i] != '"') return false;
    for (++i; i < s.size() && s[i] != '"'; ++i) {
        if (s[i] == '\\') {
            if (++i >= s.size()) return false;
            const char c = s[i];
            if (c == 'u') {
                out += static_cast<char>(std::stoi(s.substr(i + 1, 4), nullptr, 16));
                i += 4;
            } else out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
        } else out += s[i];
    }
    return i++ < s.size();
}
bool readJson(const std::string& s, std::size_t& i, Json& out) {
    blanks(s, i);
    if (i < s.size() && s[i] == '"') return readString(s, i, out.text);
    if (i >= s.size() || s[i] != '{') return false;
    ++i;
    for (;;) {
        blanks(s, i);
        if (i < s.size() && s[i] == '}') return ++i, true;
        std::string key;
        if (!readString(s, i, key)) return false;
        blanks(s, i);
        if (i >= s.size() || s[i++] != ':') return false;
        if (!readJson(s, i, out.members[key])) return false;
        blanks(s, i);
        if (i < s.size() && s[i] == ',') ++i;
    }
}

TEST_F(PavixRun, JsonEndedWithEnter) {
    start("--json");
    typeName();
    s->sendKeys("Enter");  // CUSTNAME ends the input when it is left
    const Ran r = finish();
    EXPECT_EQ(r.status, 0);
    Json j;
    std::size_t i = 0;
    ASSERT_TRUE(readJson(r.out, i, j)) << r.out;
    EXPECT_EQ(j.members["button"].text, "");
    EXPECT_EQ(j.members["values"].members.size(), 1u);
    EXPECT_EQ(j.members["values"].members["CUSTNAME"].text, "SMITH");
}

TEST_F(PavixRun, BadFileAndArguments) {
    int status = 0;
    const std::string out = run(shellQuote(PAVIX_RUN) + " /nonexistent.FRM 2>&1", &status);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(out.find("/nonexistent.FRM: cannot be opened"), std::string::npos) << out;
    run(shellQuote(PAVIX_RUN) + " --frobnicate 2>&1", &status);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    const std::string help = run(shellQuote(PAVIX_RUN) + " --help", &status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(help.find("--check"), std::string::npos);
}

}  // namespace
}  // namespace pavix::e2e
