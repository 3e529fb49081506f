// File / Open on the headless designer: the worked example read through the file dialog and
// shown on the canvas, saved again byte for byte; damaged files and forms that do not fit the
// screen refused with the reader's message; Esc changing nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <pavix/forms/filtools_reader.h>
#include <pavix/forms/form.h>

#include "app/designer_fixture.h"
#include "designer/canvas.h"
#include "designer/designer.h"
#include "designer/menu_rules.h"
#include "dialogs/filtools_open.h"
#include "filesel/filewind.h"
#include "platform/faulty_files.h"

namespace pavix {
namespace {

namespace fs = std::filesystem;

// The worked example with the CR LF line ends of a form file.
std::string sampleFile() {
    std::ifstream in(fs::path(__FILE__).parent_path().parent_path() / "forms" / "fixtures" / "SAMPLE.FRM.txt", std::ios::binary);
    std::string out;
    for (char ch : std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()))
        out += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    return out;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

class OpenFormTest : public DesignerTest {
protected:
    void SetUp() override {
        DesignerTest::SetUp();
        resetFileDialog();
    }
    void write(const std::string& name, const std::string& text) {
        fs::create_directories((dir / name).parent_path());
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    // READFORM over the script; false when the script ran out first.
    bool readForm() {
        try {
            READFORM();
            return true;
        } catch (const ScriptExhausted&) {
            return false;
        }
    }
    // Types a name into the dialog's path field.
    void chooseFile(const std::string& name) { hb->wait(1).type(name).key(kEnter); }
};

TEST_F(OpenFormTest, TheWorkedExampleIsShownOnTheCanvasAndSavesBackByteForByte) {
    write("SAMPLE.FRM", sampleFile());
    startUp();
    chooseFile("sample.frm");
    ASSERT_TRUE(readForm()) << screenText();

    const FormModel& m = formModel();
    EXPECT_EQ(designer().FORMOPEN, 1);
    EXPECT_EQ(m.FORMPATH, dir.string() + "/");
    EXPECT_EQ(m.FORMFILE, "SAMPLE.FRM");
    EXPECT_EQ(m.FORMSPEC, dir.string() + "/SAMPLE.FRM");
    const FormParse want = parseFormText(sampleFile());
    ASSERT_TRUE(want.ok());
    EXPECT_EQ(m.FORMHEADER, want.form.FORMHEADER);
    EXPECT_EQ(m.NUMTEXT, 2);
    EXPECT_EQ(m.NUMINPT, 2);
    EXPECT_EQ(m.LABELS, want.form.LABELS);
    EXPECT_EQ(m.FIELDS, want.form.FIELDS);

    // The form at row 6, column 11, 60 x 15, its labels and placeholders, the form selected.
    EXPECT_FALSE(windowOpen(menu::kTitleWindow));
    EXPECT_EQ(OBJECTAT(6, 11), canvas::kFormCode);
    EXPECT_EQ(OBJECTAT(20, 70), canvas::kFormCode);
    EXPECT_EQ(OBJECTAT(8, 14), 1);
    EXPECT_EQ(OBJECTAT(8, 24), 101);
    EXPECT_EQ(rowText(8, 14, 4), "Name");
    EXPECT_EQ(rowText(8, 24, 20), std::string(20, 'T'));
    EXPECT_EQ(rowText(12, 30, 6), std::string(6, 'B'));
    EXPECT_EQ(rowText(6, 30, 15), "[ Open a File ]");
    EXPECT_EQ(designer().tables.selected(), canvas::kFormCode);
    EXPECT_EQ(designer().tables.OBJPOS, 1);
    EXPECT_NE(rowText(25).find("ALT=MENU"), std::string::npos) << rowText(25);
    EXPECT_EQ(cellAt(7, 12).attr, designer().colours.FORMCOLOR);

    EXPECT_EQ(SAVEFORM(), 0);
    EXPECT_EQ(fileText("SAMPLE.FRM"), sampleFile());
}

// Opening a typed name reads no directory after the dialog's first listing when the name is
// spelled as on disk, and one more pass when it is spelled otherwise; the size check is a
// stat.
TEST_F(OpenFormTest, ATypedNameIsOpenedWithoutListingItsDirectoryAgain) {
    for (int i = 0; i < 50; ++i) write("F" + std::to_string(i) + ".FRM", "");
    for (const auto& [onDisk, reads] : {std::pair<std::string, size_t>{"SAMPLE.FRM", 1}, {"Sample.Frm", 2}}) {
        SCOPED_TRACE(onDisk);
        fs::remove(dir / "SAMPLE.FRM");
        fs::remove(dir / "Sample.Frm");
        write(onDisk, sampleFile());
        auto counting = std::make_unique<testing_files::CountingFiles>();
        const testing_files::CountingFiles& c = *counting;
        installFileSystem(std::move(counting));
        startUp();
        chooseFile("SAMPLE.FRM");
        ASSERT_TRUE(readForm()) << screenText();
        EXPECT_EQ(formModel().FORMFILE, onDisk);
        EXPECT_EQ(designer().FORMOPEN, 1);
        EXPECT_EQ(c.read.size(), reads);
        EXPECT_LE(std::count(c.statted.begin(), c.statted.end(), dir.string() + "/" + onDisk), 2);
        installFileSystem(nullptr);
    }
}

TEST_F(OpenFormTest, ABadFileIsRefusedAndLeavesNoFormOpen) {
    const std::string sample = sampleFile();
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"a check value that is not 9999",
         replaced(sample, "DATA 6,11,60,15,11,10,9999", "DATA 6,11,60,15,11,10,9998")},
        {"cut off inside the labels", sample.substr(0, sample.find("DATA 6,30,"))},
        {"a number beyond 16 bits", replaced(sample, "DATA 1,10017,8", "DATA 1,70017,8")},
        {"a window below the screen", replaced(sample, "DATA 6,11,60,15,11,10,9999", "DATA 16,11,60,15,11,10,9999")},
        {"a window left of the screen", replaced(sample, "DATA 6,11,60,15,11,10,9999", "DATA 6,0,60,15,11,10,9999")},
        {"a border code no window has", replaced(sample, "DATA 6,11,60,15,11,10,9999", "DATA 6,11,60,15,55,10,9999")},
        {"a window of two rows", replaced(sample, "DATA 6,11,60,15,11,10,9999", "DATA 6,11,60,2,11,10,9999")},
        {"an empty file", ""},
        {"a file above 1 MiB", sample + std::string(1 << 20, ' ')},
        // Read without fault, but the toolkit could not draw them or the canvas not edit them.
        {"a label below the screen", replaced(sample, "DATA 8,14,\"Name\",1,9999", "DATA 30,14,\"Name\",0,9999")},
        {"a 78-character label on the border of a whole-screen window",
         replaced(replaced(sample, "DATA 6,11,60,15,11,10,9999", "DATA 1,1,80,25,0,10,9999"),
                  "DATA 8,14,\"Name\",1,9999", "DATA 1,1,\"" + std::string(78, 'L') + "\",0,9999")},
        {"a field at the far corner of 16 bits",
         replaced(sample, "DATA 1,10017,8,24,20,", "DATA 1,10017,-32768,-32768,20,")},
        {"a field over the right border", replaced(sample, "DATA 1,10017,8,24,20,", "DATA 1,10017,8,60,20,")},
        {"a key character label outside the window", replaced(sample, "DATA 8,14,", "DATA 8,2,")},
    };
    write("SUB/BAD.FRM", cases[0].text);
    startUp();
    chooseFile("SUB/BAD.FRM");
    EXPECT_FALSE(readForm());  // the message box waits
    EXPECT_NE(screenText().find(kReadErrorTitle), std::string::npos) << screenText();

    for (const Case& c : cases) {
        write("SUB/BAD.FRM", c.text);
        startUp();
        FormModel& m = formModel();
        const FormHeader before = m.FORMHEADER;
        chooseFile("SUB/BAD.FRM");
        hb->wait(1).key(kEnter);  // OK
        ASSERT_TRUE(readForm()) << c.what << "\n" << screenText();
        EXPECT_EQ(designer().FORMOPEN, 0) << c.what;
        EXPECT_EQ(m.FORMFILE, "") << c.what;
        EXPECT_EQ(m.FORMPATH, dir.string() + "/") << c.what;
        EXPECT_EQ(m.FORMSPEC, dir.string() + "/SUB/BAD.FRM") << c.what;
        EXPECT_EQ(m.NUMTEXT, 0) << c.what;
        EXPECT_EQ(m.NUMINPT, 0) << c.what;
        EXPECT_EQ(m.FORMHEADER, before) << c.what;
        EXPECT_EQ(screenText().find(kReadErrorTitle), std::string::npos) << c.what;
        for (int w = 1; w <= 20; ++w) EXPECT_FALSE(windowOpen(w)) << c.what << " window " << w;
    }
}

TEST_F(OpenFormTest, AProcFileOrAHugeFileIsRefusedSayingWhy) {
    fs::create_directories(dir / "SUB");
    fs::create_symlink("/proc/self/pagemap", dir / "SUB/PAGEMAP.FRM");
    fs::create_symlink("/proc/self/status", dir / "SUB/STATUS.FRM");
    write("SUB/BIG.FRM", sampleFile() + std::string(1 << 20, ' '));
    const struct {
        const char* name;
        const char* why;
    } cases[] = {
        {"SUB/STATUS.FRM", ""},  // small: read, and refused as no form file
        {"SUB/BIG.FRM", "BIG.FRM: larger than 1 MiB"},
        {"SUB/PAGEMAP.FRM", "PAGEMAP.FRM: larger than 1048576 bytes"},  // its size says 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startUp();
        chooseFile(c.name);
        EXPECT_FALSE(readForm());  // the message box waits
        EXPECT_NE(screenText().find(kReadErrorTitle), std::string::npos) << screenText();
        EXPECT_NE(screenText().find(c.why), std::string::npos) << screenText();
        EXPECT_EQ(designer().FORMOPEN, 0);
    }
}

TEST_F(OpenFormTest, EscInTheFileDialogChangesNothing) {
    write("SAMPLE.FRM", sampleFile());
    startUp();
    FormModel& m = formModel();
    m.FORMFILE = "KEEP.FRM";
    m.FORMSPEC = m.FORMPATH + m.FORMFILE;
    m.appendLabel({"Kept", 8, 14, 0});
    const FormModel before = m;
    const std::string screen = screenText();
    hb->wait(1).key(kEsc);
    ASSERT_TRUE(readForm());
    EXPECT_EQ(designer().FORMOPEN, 0);
    EXPECT_EQ(m.FORMPATH, before.FORMPATH);
    EXPECT_EQ(m.FORMFILE, before.FORMFILE);
    EXPECT_EQ(m.FORMSPEC, before.FORMSPEC);
    EXPECT_EQ(m.FORMHEADER, before.FORMHEADER);
    EXPECT_EQ(m.NUMTEXT, 1);
    EXPECT_EQ(m.LABELS, before.LABELS);
    EXPECT_EQ(screenText().substr(0, 24 * 81), screen.substr(0, 24 * 81));
}

TEST(FormWindowFitsTest, TheWindowWithItsShadowOnTheScreen) {
    struct Case {
        FormHeader h;
        bool fits;
    };
    const Case cases[] = {
        {{6, 11, 60, 15, 11, 0}, true},
        {{1, 1, 78, 24, 11, 0}, true},   // the lower-right shadow takes the last row and columns
        {{1, 1, 79, 24, 11, 0}, false},  // its shadow leaves the screen
        {{1, 1, 80, 25, 2, 0}, true},    // no shadow: the whole screen
        {{2, 3, 60, 15, 31, 0}, true},   // upper left: one row above, two columns left
        {{1, 3, 60, 15, 31, 0}, false},
        {{6, 11, 3, 3, 0, 0}, true},
        {{6, 11, 2, 15, 11, 0}, false},
        {{6, 11, 60, 15, 13, 0}, false},   // line kind 3
        {{6, 11, 60, 15, 51, 0}, false},   // shadow kind 50
        {{6, 11, 60, 15, 111, 0}, false},  // a title line
        {{6, 11, 60, 15, -1, 0}, false},
        {{0, 11, 60, 15, 0, 0}, false},
        {{100, 100, 20, 5, 0, 0}, false},  // not centred: the header says where the form is
    };
    for (const Case& c : cases)
        EXPECT_EQ(formWindowFits(c.h, 25), c.fits)
            << c.h.TOP_ROW << "," << c.h.LEFT_COLUMN << " " << c.h.WIDTH << "x" << c.h.ROWS << " border " << c.h.BORDER;
}

}  // namespace
}  // namespace pavix
