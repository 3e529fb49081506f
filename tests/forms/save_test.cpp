// Saving a form: the file gets the writer's text, a failure reports flag 1 with the error
// message and leaves both the model and the old file alone.
#include <gtest/gtest.h>

#include <pavix/forms/filtools.h>
#include <pavix/forms/form.h>

#include "platform/faulty_files.h"

namespace pavix {
namespace {

using namespace testing_files;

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
        EXPECT_EQ(dir.entries(), (std::set<std::string>{"ORDERS.FRM", "plain"}));
    }
}

TEST(FormSaveTest, AFormWithoutAFileNameIsNotSaved) {
    FormModel m;
    m.reset();
    const SaveResult r = saveFormFile(m);
    EXPECT_EQ(r.flag, 1);
    EXPECT_NE(r.error, 0);
}

}  // namespace
}  // namespace pavix
