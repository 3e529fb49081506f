// The worked example SAMPLE.FRM built in the real designer through its menus, dialogs, arrow
// keys and a mouse drag, and saved byte for byte; the refusals of an eleventh label, a
// sixteenth field, a date field without a date format and a shadow that does not fit; Esc in
// every dialog leaving the form as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "designer_session.h"

namespace pavix::e2e {
namespace {

namespace fs = std::filesystem;

const std::string kMark = "\u25a0";  // the selection mark beside the selected object

// The worked example's lines as stored in the fixture (LF line ends).
std::vector<std::string> sampleLines() {
    std::ifstream in(fs::path(__FILE__).parent_path().parent_path() / "forms" / "fixtures" / "SAMPLE.FRM.txt",
                     std::ios::binary);
    std::vector<std::string> v;
    std::string l;
    while (std::getline(in, l)) v.push_back(l);
    return v;
}

std::string withCrLf(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

std::vector<std::string> splitCrLf(const std::string& text) {
    std::vector<std::string> v;
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        v.push_back(l);
    }
    return v;
}

// The lines where two files differ, numbered from 1, for failure messages.
std::string differences(const std::string& got, const std::string& want) {
    const std::vector<std::string> a = splitCrLf(got), b = splitCrLf(want);
    std::string out;
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string x = i < a.size() ? a[i] : "(none)", y = i < b.size() ? b[i] : "(none)";
        if (x != y) out += "line " + std::to_string(i + 1) + ": got [" + x + "] want [" + y + "]\n";
    }
    return out.empty() ? "the line ends differ\n" : out;
}

std::string countLine(int n) {
    return "DATA " + std::to_string(n) + " " + std::string(18, ' ') + ":REM NUMBER OF INPUT FIELDS";
}

// The SAMPLE.FRM file with other field and label lines (each entry its lines, blank included).
std::string sampleWith(const std::vector<std::vector<std::string>>& fields,
                       const std::vector<std::vector<std::string>>& labels, const std::string& windowLine) {
    const std::vector<std::string> in = sampleLines();
    std::vector<std::string> out;
    int counts = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        const std::string& l = in[i];
        if (l == countLine(2)) {
            out.push_back(countLine(counts++ == 0 ? static_cast<int>(fields.size()) : static_cast<int>(labels.size())));
        } else if (l == "REM-FIELD NAME, CUSTNAME    ") {
            for (const auto& f : fields) out.insert(out.end(), f.begin(), f.end());
            i += 5;
        } else if (l == "DATA 8,14,\"Name\",1,9999") {
            for (const auto& t : labels) out.insert(out.end(), t.begin(), t.end());
            i += 3;
        } else if (l == "DATA 6,11,60,15,11,10,9999") {
            out.push_back(windowLine);
        } else {
            out.push_back(l);
        }
    }
    return withCrLf(out);
}

class WorkedExample : public ::testing::Test {
protected:
    std::unique_ptr<TmuxSession> s;
    void SetUp() override {
        s = std::make_unique<DesignerSession>();
        ASSERT_TRUE(s->waitFor("Pavix Ver. 1.00 ( Unenhanced )"));
    }

    std::string path(const std::string& name = "SAMPLE.FRM") const { return s->dir() + "/" + name; }
    std::string file(const std::string& name = "SAMPLE.FRM") const { return fileText(path(name)); }
    void write(const std::string& text) const { std::ofstream(path(), std::ios::binary) << text; }

    // The n cells of a screen row from column col, as UTF-8 text.
    std::string cells(int row, int col, int n) const { return pavix::e2e::cells(*s, row, col, n); }
    static int cellCount(const std::string& text) {
        int n = 0;
        for (unsigned char c : text) n += (c & 0xC0) != 0x80;
        return n;
    }
    bool waitCells(int row, int col, const std::string& text) const {
        return s->waitUntil([&] { return cells(row, col, cellCount(text)) == text; });
    }
    // The selected object `shown` at (row, col), between its two marks.
    bool waitSelected(int row, int col, const std::string& shown) const {
        return waitCells(row, col - 1, kMark + shown + kMark);
    }
    bool waitCursor(int row, int col) const {
        const std::string want = std::to_string(row - 1) + " " + std::to_string(col - 1);
        return s->waitUntil([&] { return s->format("#{cursor_y} #{cursor_x}") == want; });
    }

    // Alt+letter opens a menu; the item's hot letter runs it once the drop-down shows `item`.
    void menu(const char* alt, const std::string& item, const char* letter) const {
        s->sendKeys(alt);
        ASSERT_TRUE(s->waitFor(item)) << s->screen();
        s->sendKeys(letter);
    }
    void newForm(const std::string& name) const {
        menu("M-f", "Create a new form", "c");
        ASSERT_TRUE(s->waitFor("Enter the form's name. (.FRM )"));
        s->sendLiteral(name);
        s->sendKeys("Enter");
        ASSERT_TRUE(s->waitGone("Enter the form's name."));
        ASSERT_TRUE(waitCells(6, 11, kMark + "\u2500\u2500\u2500")) << s->screen();  // the selected form
    }
    // Opens SAMPLE.FRM of the session's folder through File / Open.
    void openSample() const {
        menu("M-f", "Open an existing form", "o");
        ASSERT_TRUE(s->waitForLine(3, "[ Open a File ]"));
        ASSERT_TRUE(s->waitForLine(25, " Enter a file name or file spec."));
        s->sendLiteral("sample.frm");
        s->sendKeys("Enter");
        ASSERT_TRUE(s->waitGone("Dirs/Drives")) << s->screen();
        ASSERT_TRUE(waitCells(6, 11, kMark + "\u2500\u2500\u2500")) << s->screen();
    }
    // File / Save onto a removed file, then waits until the whole file (ending in END SUB) is there.
    void save() const {
        fs::remove(path());
        menu("M-f", "Save form ( .FRM ) file.", "s");
        ASSERT_TRUE(s->waitUntil([&] {
            const std::string f = file();
            return f.size() >= 9 && f.compare(f.size() - 9, 9, "END SUB\r\n") == 0;
        })) << s->screen();
    }
    // One arrow key, and the selected object at its next place (a move empties the keyboard).
    void step(const char* key, int row, int col, const std::string& shown) const {
        s->sendKeys(key);
        ASSERT_TRUE(waitSelected(row, col, shown)) << key << " to " << row << "," << col << "\n" << s->screen();
    }
};

// The Field Details dialog's row r has its input field on screen row r + 5 from column 30.
constexpr int kDetailsColumn = 30;
int detailsRow(int row) {
    return row + 5;
}

TEST_F(WorkedExample, IsBuiltThroughTheDialogsAndSavedByteForByte) {
    newForm("sample");

    // Objects / Set date format: the full year, the box's first button.
    menu("M-o", "Set date format.", "s");
    ASSERT_TRUE(s->waitFor("< Full year format >"));
    s->sendKeys("Enter");
    ASSERT_TRUE(s->waitGone("Select date format."));

    // Label 1: added on the top border at column 12, moved to (8, 14), then "Name" with key
    // character 1.
    menu("M-o", "Label ( text ).", "l");
    ASSERT_TRUE(waitSelected(6, 12, "Label")) << s->screen();
    step("Down", 7, 12, "Label");
    step("Down", 8, 12, "Label");
    step("Right", 8, 13, "Label");
    step("Right", 8, 14, "Label");
    s->sendKeys("Enter");
    ASSERT_TRUE(s->waitForLine(25, " Enter text.  Press ENTER to accept."));
    s->sendLiteral("Name");
    ASSERT_TRUE(waitCells(8, 14, "Name ")) << s->screen();
    s->sendKeys("Enter");
    ASSERT_TRUE(s->waitFor("Enter KEY CHARACTER POSITION."));
    ASSERT_TRUE(s->waitForLine(25, "( 0 to 4 )"));
    s->sendLiteral("1");
    ASSERT_TRUE(s->waitFor("\u25021\u2502")) << s->screen();
    s->sendKeys("Enter");
    ASSERT_TRUE(s->waitGone("Enter KEY CHARACTER POSITION."));
    ASSERT_TRUE(waitSelected(8, 14, "Name"));

    // Label 2: "[ Open a File ]" without key character, dragged along the top border by its
    // first character from column 12 to column 30.
    menu("M-o", "Label ( text ).", "l");
    ASSERT_TRUE(waitSelected(6, 12, "Label")) << s->screen();
    s->sendKeys("Enter");
    ASSERT_TRUE(s->waitForLine(25, " Enter text.  Press ENTER to accept."));
    s->sendLiteral("[ Open a File ]");
    ASSERT_TRUE(waitCells(6, 12, "[ Open a File ]")) << s->screen();
    s->sendKeys("Enter");
    ASSERT_TRUE(s->waitFor("Enter KEY CHARACTER POSITION."));
    ASSERT_TRUE(s->waitForLine(25, "( 0 to 15 )"));
    s->sendKeys("Enter");  // the offered 0
    ASSERT_TRUE(s->waitGone("Enter KEY CHARACTER POSITION."));
    ASSERT_TRUE(waitSelected(6, 12, "[ Open a File ]"));
    // The designer polls the button and the pointer: each report goes once the placeholder
    // shows the one before, or a press and the next motion would be read as one.
    const std::string placeholder(15, '-');
    s->press(6, 12);
    ASSERT_TRUE(waitCells(6, 12, placeholder)) << s->screen();
    for (int col : {20, 30}) {
        s->drag(6, col);
        ASSERT_TRUE(waitCells(6, col, placeholder)) << col << "\n" << s->screen();
    }
    s->release(6, 30);
    ASSERT_TRUE(waitSelected(6, 30, "[ Open a File ]")) << s->screen();

    // Field 1: the text field CUSTNAME, upper case with auto exit, 20 wide, go-to N.
    auto tabTo = [&](int row) {
        s->sendKeys("Tab");
        return waitCursor(detailsRow(row), kDetailsColumn);
    };
    menu("M-o", "Text input field.", "t");
    ASSERT_TRUE(s->waitForLine(3, "Text Field Details")) << s->screen();
    ASSERT_TRUE(s->waitForLine(25, " Press SPACE bar to select field type."));
    ASSERT_TRUE(waitCursor(detailsRow(1), kDetailsColumn));
    s->sendKeys("Space");
    ASSERT_TRUE(waitCells(detailsRow(1), kDetailsColumn, "Upper case ")) << s->screen();
    ASSERT_TRUE(tabTo(2));
    s->sendLiteral("custname");
    ASSERT_TRUE(waitCells(detailsRow(2), kDetailsColumn, "CUSTNAME "));
    for (int row = 3; row <= 7; ++row) ASSERT_TRUE(tabTo(row)) << row << "\n" << s->screen();
    s->sendLiteral("20");
    ASSERT_TRUE(waitCells(detailsRow(7), kDetailsColumn, "20"));
    ASSERT_TRUE(tabTo(8));
    ASSERT_TRUE(tabTo(9));
    s->sendLiteral("n");
    ASSERT_TRUE(waitCells(detailsRow(9), kDetailsColumn, "N"));
    s->sendKeys("Enter");
    ASSERT_TRUE(s->waitGone("Field Details")) << s->screen();
    const std::string text(20, 'T');
    ASSERT_TRUE(waitSelected(6, 12, text)) << s->screen();
    step("Down", 7, 12, text);
    step("Down", 8, 12, text);
    for (int col = 13; col <= 24; ++col) ASSERT_NO_FATAL_FAILURE(step("Right", 8, col, text));

    // Field 2: the button OK, 6 wide, go-to O, key character 3, cursor 3, hot brackets (the
    // offered Yes). A button's rows start at the name and skip the rows it does not use.
    menu("M-o", "Button field.", "b");
    ASSERT_TRUE(s->waitForLine(3, "Button Field Details")) << s->screen();
    ASSERT_TRUE(waitCursor(detailsRow(2), kDetailsColumn));
    s->sendLiteral("ok");
    ASSERT_TRUE(waitCells(detailsRow(2), kDetailsColumn, "OK "));
    ASSERT_TRUE(tabTo(3));
    ASSERT_TRUE(tabTo(7));
    s->sendLiteral("6");
    ASSERT_TRUE(waitCells(detailsRow(7), kDetailsColumn, "6 "));
    ASSERT_TRUE(tabTo(9));
    s->sendLiteral("o");
    ASSERT_TRUE(waitCells(detailsRow(9), kDetailsColumn, "O"));
    ASSERT_TRUE(tabTo(10));
    s->sendLiteral("3");
    ASSERT_TRUE(waitCells(detailsRow(10), kDetailsColumn, "3 "));
    ASSERT_TRUE(tabTo(11));
    s->sendLiteral("3");
    ASSERT_TRUE(waitCells(detailsRow(11), kDetailsColumn, "3 "));
    ASSERT_TRUE(tabTo(12));
    EXPECT_EQ(cells(detailsRow(12), kDetailsColumn, 3), "Yes");
    s->sendKeys("Enter");
    ASSERT_TRUE(s->waitGone("Field Details")) << s->screen();
    const std::string button(6, 'B');
    ASSERT_TRUE(waitSelected(6, 12, button)) << s->screen();
    for (int row = 7; row <= 12; ++row) ASSERT_NO_FATAL_FAILURE(step("Down", row, 12, button));
    for (int col = 13; col <= 30; ++col) ASSERT_NO_FATAL_FAILURE(step("Right", 12, col, button));

    // The canvas as the file will have it.
    EXPECT_EQ(cells(8, 14, 4), "Name");
    EXPECT_EQ(cells(8, 24, 20), text);
    EXPECT_EQ(cells(6, 30, 15), "[ Open a File ]");

    save();
    const std::string want = withCrLf(sampleLines());
    ASSERT_EQ(sampleLines().size(), 89u);
    EXPECT_TRUE(file() == want) << differences(file(), want);
}

// A form at both limits: ten labels and fifteen fields, without a date format.
std::string fullForm() {
    std::vector<std::vector<std::string>> fields, labels;
    for (int i = 1; i <= 15; ++i) {
        std::string name = "F" + std::to_string(i);
        name.resize(12, ' ');
        const int row = 7 + (i - 1) / 3, col = 14 + (i - 1) % 3 * 8;
        fields.push_back({"REM-FIELD NAME, " + name,
                          "DATA 1,10007," + std::to_string(row) + "," + std::to_string(col) + ",5,\"\",\"\",0,0,0",
                          ""});
    }
    for (int j = 1; j <= 10; ++j) {
        const int row = 13 + (j - 1) / 2, col = 14 + (j - 1) % 2 * 10;
        labels.push_back(
            {"DATA " + std::to_string(row) + "," + std::to_string(col) + ",\"L" + std::to_string(j) + "\",0,9999", ""});
    }
    return sampleWith(fields, labels, "DATA 6,11,60,15,11,0,9999");
}

TEST_F(WorkedExample, TheEleventhLabelAndTheSixteenthFieldAreRefused) {
    const std::string full = fullForm();
    write(full);
    openSample();
    struct Refusal {
        const char* item;
        const char* letter;
        std::string title;
    };
    const std::string labels = "  Attempt to exceed maximum of 10 labels.  ";
    const std::string fields = "  Attempt to exceed maximum of 15 fields. ";
    // The field limit comes before the date format check.
    for (const Refusal& r : {Refusal{"Label ( text ).", "l", labels}, Refusal{"Text input field.", "t", fields},
                             Refusal{"Numeric input field.", "n", fields}, Refusal{"Date input field.", "d", fields},
                             Refusal{"Button field.", "b", fields}, Refusal{"Mouse select field.", "m", fields}}) {
        SCOPED_TRACE(r.item);
        menu("M-o", r.item, r.letter);
        ASSERT_TRUE(s->waitFor(r.title)) << s->screen();
        EXPECT_TRUE(s->waitFor("< OK >"));
        EXPECT_EQ(s->screen().find("Field Details"), std::string::npos);
        s->sendKeys("Enter");
        ASSERT_TRUE(s->waitGone(r.title)) << s->screen();
    }
    save();
    EXPECT_TRUE(file() == full) << differences(file(), full);
}

TEST_F(WorkedExample, ADateFieldWaitsForTheDateFormat) {
    newForm("sample");
    menu("M-o", "Date input field.", "d");
    ASSERT_TRUE(s->waitFor("** Date format is not set. **")) << s->screen();
    EXPECT_TRUE(s->waitFor("Set the date format before adding a date field!!"));
    EXPECT_EQ(s->screen().find("Field Details"), std::string::npos);
    s->sendKeys("Enter");
    ASSERT_TRUE(s->waitGone("Date format is not set.")) << s->screen();

    // With the date format set the dialog opens; Esc leaves it without a field.
    menu("M-o", "Set date format.", "s");
    ASSERT_TRUE(s->waitFor("< Full year format >"));
    s->sendKeys("Enter");
    ASSERT_TRUE(s->waitGone("Select date format."));
    menu("M-o", "Date input field.", "d");
    ASSERT_TRUE(s->waitForLine(3, "Date Field Details")) << s->screen();
    s->sendKeys("Escape");
    ASSERT_TRUE(s->waitGone("Field Details"));
    save();
    const std::string empty = sampleWith({}, {}, "DATA 6,11,60,15,11,10,9999");
    EXPECT_TRUE(file() == empty) << differences(file(), empty);
}

struct ShadowCase {
    const char* name;
    bool noShadowFirst;        // take the shadow off (option 1) before moving the form
    const char* key;           // the arrow that moves the form
    int moves;                 // how often
    std::vector<int> refused;  // shadow options (1 .. 5) that must not fit there
    const char* windowLine;    // the saved window line: the form as it was
};

void PrintTo(const ShadowCase& c, std::ostream* os) {
    *os << c.name;
}

class ShadowRefused : public WorkedExample, public ::testing::WithParamInterface<ShadowCase> {
protected:
    // Window/Form / Shadow, option `option` marked with its number key, then Enter.
    void chooseShadow(int option) const {
        menu("M-w", "Shadow", "s");
        ASSERT_TRUE(s->waitFor("Select a shadow type.")) << s->screen();
        ASSERT_TRUE(s->waitForLine(25, "SPACE BAR, MOUSE or number ( 1 to 5 ) selects."));
        s->sendKeys(std::to_string(option));
        const int row = option <= 3 ? 8 : 18;
        std::string want = option <= 3 ? "---" : "--";
        want[static_cast<size_t>((option - 1) % 3)] = 'X';
        ASSERT_TRUE(s->waitUntil([&] { return markers(s->line(row)) == want; })) << s->screen();
        s->sendKeys("Enter");
        ASSERT_TRUE(s->waitGone("Select a shadow type.")) << s->screen();
    }
};

TEST_P(ShadowRefused, WithTheErrorBoxAndTheFormKeepsItsShadow) {
    const ShadowCase& c = GetParam();
    newForm("sample");
    if (c.noShadowFirst) {
        ASSERT_NO_FATAL_FAILURE(chooseShadow(1));
    }
    int row = 6, col = 11;
    for (int i = 0; i < c.moves; ++i) {
        const std::string k = c.key;
        row += k == "Down" ? 1 : k == "Up" ? -1 : 0;
        col += k == "Right" ? 1 : k == "Left" ? -1 : 0;
        s->sendKeys(c.key);
        ASSERT_TRUE(waitCells(row, col, kMark + "\u2500")) << row << "," << col << "\n" << s->screen();
    }
    for (int option : c.refused) {
        SCOPED_TRACE(option);
        ASSERT_NO_FATAL_FAILURE(chooseShadow(option));
        ASSERT_TRUE(s->waitFor("  Present form position/size will not accomadate selected shadow  ")) << s->screen();
        EXPECT_TRUE(s->waitFor("ERROR !"));
        s->sendKeys("Enter");
        ASSERT_TRUE(s->waitGone("will not accomadate")) << s->screen();
        ASSERT_TRUE(waitCells(row, col, kMark + "\u2500")) << s->screen();
    }
    save();
    EXPECT_EQ(splitCrLf(file())[27], c.windowLine);
}

INSTANTIATE_TEST_SUITE_P(WorkedExample, ShadowRefused,
                         ::testing::Values(
                             // Lower left and upper left need two columns left of the form.
                             ShadowCase{"FormAtColumn2", false, "Left", 9, {3, 4}, "DATA 6,2,60,15,11,0,9999"},
                             // Upper left and upper right need a row above it.
                             ShadowCase{"FormAtRow1", false, "Up", 5, {4, 5}, "DATA 1,11,60,15,11,0,9999"},
                             // Lower right and upper right need two columns right of it.
                             ShadowCase{"RightBorderAtColumn79", true, "Right", 9, {2, 5}, "DATA 6,20,60,15,1,0,9999"},
                             // Lower right and lower left need a row below it.
                             ShadowCase{
                                 "BottomBorderOnTheLastRow", true, "Down", 5, {2, 3}, "DATA 11,11,60,15,1,0,9999"}),
                         [](const ::testing::TestParamInfo<ShadowCase>& i) { return std::string(i.param.name); });

// Esc in a dialog: the keys that open it and change something in it, each sent once the
// screen shows its effect (dialogs empty the keyboard when they take over), then Esc.
struct Act {
    const char* keys = nullptr;     // tmux key names
    const char* literal = nullptr;  // typed text
    std::function<bool(const TmuxSession&)> until;
};
struct EscCase {
    const char* name;
    std::vector<Act> acts;
    size_t sameScreenAfter;  // the screen after this many acts is the one the last act gives back
};

std::function<bool(const TmuxSession&)> shows(const std::string& text) {
    return [text](const TmuxSession& t) { return t.screen().find(text) != std::string::npos; };
}
std::function<bool(const TmuxSession&)> hides(const std::string& text) {
    return [text](const TmuxSession& t) { return t.screen().find(text) == std::string::npos; };
}
std::function<bool(const TmuxSession&)> marked(int row, const std::string& want) {
    return [row, want](const TmuxSession& t) { return markers(t.line(row)) == want; };
}

const std::string kName = kMark + "Name" + kMark;
const std::string kKeyCharTitle = "Enter KEY CHARACTER POSITION.";

// The save prompt of a File item, asked after a change (the form moved down one row), left
// with Esc; the change is then undone, which gives the screen back as it was before it (the
// form selected again by Shift+Tab and Tab, so that the key line is the canvas's own).
EscCase savePrompt(const char* name, const char* letter) {
    return {
        name,
        {{"BTab", nullptr, shows("ENTER  /  DELETE")},
         {"Tab", nullptr, shows("ARROW KEYS  /  SHIFT+ARROW KEYS")},
         {"Down", nullptr, [](const TmuxSession& t) { return t.line(7).find("\u25a0\u2500") != std::string::npos; }},
         {"M-f", nullptr, shows("Create a new form")},
         {letter, nullptr, shows("Existing form file is open.  Save it now?")},
         {"Escape", nullptr, hides("Save it now?")},
         {"C-u", nullptr, shows(" Undo: move form")}},
        2};
}

void PrintTo(const EscCase& c, std::ostream* os) {
    *os << c.name;
}

class EscChangesNothing : public WorkedExample, public ::testing::WithParamInterface<EscCase> {};

TEST_P(EscChangesNothing, AndTheFormSavesAsItWasOpened) {
    const std::string sample = withCrLf(sampleLines());
    write(sample);
    openSample();
    fs::remove(path());  // Esc must not save either
    const std::vector<Act>& acts = GetParam().acts;
    std::string before = s->screen();
    for (size_t i = 0; i < acts.size(); ++i) {
        if (acts[i].keys) s->sendKeys(acts[i].keys);
        if (acts[i].literal) s->sendLiteral(acts[i].literal);
        ASSERT_TRUE(s->waitUntil([&] { return acts[i].until(*s); })) << "act " << i << "\n" << s->screen();
        if (i + 1 == GetParam().sameScreenAfter) before = s->screen();
    }
    EXPECT_TRUE(s->waitUntil([&] { return s->screen() == before; })) << before << "\n" << s->screen();
    EXPECT_FALSE(s->dead());
    EXPECT_FALSE(fs::exists(path()));
    EXPECT_FALSE(fs::exists(path("OTHER.FRM")));
    save();
    EXPECT_TRUE(file() == sample) << differences(file(), sample);
}

INSTANTIATE_TEST_SUITE_P(WorkedExample, EscChangesNothing,
                         ::testing::Values(
                             // Esc in the text entry keeps the old text; the key character prompt follows and
                             // offers the label's position, which Enter keeps.
                             EscCase{"LabelTextEntry",
                                     {{"Tab", nullptr, shows(kName)},
                                      {"Enter", nullptr, shows(" Enter text.  Press ENTER to accept.")},
                                      {nullptr, "Other", shows("Other")},
                                      {"Escape", nullptr, shows(kKeyCharTitle)},
                                      {nullptr, nullptr, shows("\u25021\u2502")},
                                      {"Enter", nullptr, hides(kKeyCharTitle)}},
                                     1},
                             // Esc in the key character prompt gives back the offered position.
                             EscCase{"KeyCharacterPrompt",
                                     {{"Tab", nullptr, shows(kName)},
                                      {"Enter", nullptr, shows(" Enter text.  Press ENTER to accept.")},
                                      {"Enter", nullptr, shows(kKeyCharTitle)},
                                      {nullptr, "3", shows("\u25023\u2502")},
                                      {"Escape", nullptr, shows("\u25021\u2502")},
                                      {"Enter", nullptr, hides(kKeyCharTitle)}},
                                     1},
                             // Field 1 (after the form and the two labels) with another case chosen.
                             EscCase{"FieldDetails",
                                     {{"Tab", nullptr, shows(kName)},
                                      {"Tab", nullptr, shows(kMark + "[ Open a File ]" + kMark)},
                                      {"Tab", nullptr, shows(kMark + std::string(20, 'T') + kMark)},
                                      {"Enter", nullptr, shows(" Press SPACE bar to select field type.")},
                                      {"Space", nullptr, shows("Lower case")},
                                      {"Escape", nullptr, hides("Field Details")}},
                                     3},
                             EscCase{"Border",
                                     {{"M-w", nullptr, shows("Shadow")},
                                      {"b", nullptr, marked(12, "-X-")},
                                      {"3", nullptr, marked(12, "--X")},
                                      {"Escape", nullptr, hides("Select the form's border type.")}},
                                     0},
                             EscCase{"Shadow",
                                     {{"M-w", nullptr, shows("Shadow")},
                                      {"s", nullptr, marked(8, "-X-")},
                                      {"1", nullptr, marked(8, "X--")},
                                      {"Escape", nullptr, hides("Select a shadow type.")}},
                                     0},
                             EscCase{"DateFormat",
                                     {{"M-o", nullptr, shows("Set date format.")},
                                      {"s", nullptr, shows("< Partial year format >")},
                                      {"Escape", nullptr, hides("Select date format.")}},
                                     0},
                             EscCase{"SaveAs",
                                     {{"M-f", nullptr, shows("Save as")},
                                      {"a", nullptr, shows("Save as (.FRM).....")},
                                      {nullptr, "other", shows("OTHER")},
                                      {"Escape", nullptr, hides("Save as (.FRM).....")}},
                                     0},
                             savePrompt("SavePromptOfCreate", "c"), savePrompt("SavePromptOfOpen", "o"),
                             savePrompt("SavePromptOfExit", "x")),
                         [](const ::testing::TestParamInfo<EscCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace pavix::e2e
