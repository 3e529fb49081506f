// Saving a form: the file gets the writer's text, a failure reports flag 1 with the error
// message and leaves both the model and the old file alone.
#include <gtest/gtest.h>

#include <pavix/forms/filtools.h>
#include <pavix/forms/form.h>

#include "platform/faulty_files.h"

namespace pavix {
namespace {

using namespace testing_files;

// Builds a small valid form whose FORMSPEC leads to ORDERS.FRM in dir. Its one label lands in
// LABELS[1], the record that later tests change.
FormModel formIn(const std::string& dir) {
    FormModel m;
    m.reset();
    m.FORMPATH = dir;
    m.setFormFile("ORDERS");
    m.appendLabel({"Order", 7, 13, 1});
    return m;
}

TEST(FormSaveTest, WritesTheWholeTextToFormspec) {
    ScratchDir dir;
    const FormModel m = formIn(dir.path());
    const SaveResult r = saveFormFile(m);
    EXPECT_EQ(r.flag, 0);
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.message, "");
    EXPECT_EQ(readBytes(dir / "ORDERS.FRM"), formFileText(m));
    // The directory must hold this one file, so a temporary file left behind by the save would
    // fail the test.
    EXPECT_EQ(dir.entries(), std::set<std::string>{"ORDERS.FRM"});
}

TEST(FormSaveTest, FailuresReportFlagOneAndTheMessage) {
    ScratchDir dir;
    writeBytes(dir / "ORDERS.FRM", "old form\r\n");
    writeBytes(dir / "plain", "");
    struct Case {
        const char* what;
        std::string formpath;
        std::size_t writeLimit;
        int error;
    };
    // Converting -1 to size_t gives the largest value, which in practice means no write limit. The
    // limit of 100 makes the write fail after it has begun.
    const Case cases[] = {
        {"directory missing", dir / "nowhere/", static_cast<std::size_t>(-1), 76},
        {"parent is a regular file", dir / "plain/", static_cast<std::size_t>(-1), 76},
        {"disk full part-way", dir.path(), 100, 61},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FaultyFiles fs;
        fs.writeLimit = c.writeLimit;
        FormModel m = formIn(c.formpath);
        const FormModel before = m;
        const SaveResult r = saveFormFile(m, fs);
        EXPECT_EQ(r.flag, 1);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.message, "  ** Error saving file - file not saved! **  ");
        EXPECT_EQ(m.FORMSPEC, before.FORMSPEC);
        EXPECT_EQ(m.FORMFILE, before.FORMFILE);
        EXPECT_EQ(readBytes(dir / "ORDERS.FRM"), "old form\r\n");
        // The disk-full case saves over the existing ORDERS.FRM, so the old bytes must survive a
        // write that stopped half-way, and no partly written file may stay under another name.
        EXPECT_EQ(dir.entries(), (std::set<std::string>{"ORDERS.FRM", "plain"}));
    }
}

TEST(FormSaveTest, AModelTheReaderWouldRefuseIsNotWritten) {
    // Values one step past 16 bits, as a move of an object lying far outside the window
    // would make them.
    struct Case {
        const char* what;
        // The lambdas capture nothing, so they convert to plain function pointers. Each one spoils
        // a single value of an otherwise valid form, which ties the refusal to that value.
        void (*spoil)(FormModel&);
    };
    const Case cases[] = {
        {"a label column of -32769", [](FormModel& m) { m.LABELS[1].COLUMN = -32769; }},
        {"a label row of 32768", [](FormModel& m) { m.LABELS[1].ROW = 32768; }},
        {"a window width of 40000", [](FormModel& m) { m.FORMHEADER.WIDTH = 40000; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new directory for each case, so the old file and the listing checked below cannot be
        // affected by an earlier case.
        ScratchDir dir;
        writeBytes(dir / "ORDERS.FRM", "old form\r\n");
        FormModel m = formIn(dir.path());
        c.spoil(m);
        const SaveResult r = saveFormFile(m);
        EXPECT_EQ(r.flag, 1);
        EXPECT_EQ(r.message, "  ** Error saving file - file not saved! **  ");
        EXPECT_EQ(readBytes(dir / "ORDERS.FRM"), "old form\r\n");
        EXPECT_EQ(dir.entries(), std::set<std::string>{"ORDERS.FRM"});
    }
    // The far corner itself is a value a form file holds.
    ScratchDir dir;
    FormModel m = formIn(dir.path());
    // -32768 and 32767 are the last values inside 16 bits, next to the -32769 and 32768 refused
    // above. Together they fix the limit exactly.
    m.LABELS[1].COLUMN = -32768;
    m.LABELS[1].ROW = 32767;
    EXPECT_EQ(saveFormFile(m).flag, 0);
}

TEST(FormSaveTest, AFormWithoutAFileNameIsNotSaved) {
    FormModel m;
    m.reset();
    // No file name was set after reset(), so there is nowhere to write. The test asks for some
    // nonzero error and does not fix which one.
    const SaveResult r = saveFormFile(m);
    EXPECT_EQ(r.flag, 1);
    EXPECT_NE(r.error, 0);
}

}  // namespace
}  // namespace pavix
