// The form file fixtures of the form tests, and the worked example's form built directly in
// the model, shared by the writer, reader and information tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <pavix/forms/form.h>

namespace pavix::testing_forms {

// A fixture file as stored: with LF line ends.
inline std::string fixtureLf(const std::string& name) {
    const auto path = std::filesystem::path(__FILE__).parent_path() / "fixtures" / name;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "missing fixture " << path;
    const std::string lf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(lf.find('\r'), std::string::npos) << name << " must have LF line ends";
    return lf;
}

// The text with every LF made CR LF.
inline std::string crlf(const std::string& lf) {
    std::string out;
    for (char ch : lf) out += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    return out;
}

// A fixture file as the form file has it: with CR LF line ends.
inline std::string fixture(const std::string& name) {
    return crlf(fixtureLf(name));
}

// The form of the writer's worked example (SAMPLE.FRM.txt), built directly in the model.
inline FormModel sampleForm() {
    FormModel m;
    m.reset();
    m.FORMPATH = "/forms/";
    m.setFormFile("SAMPLE");
    m.FORMHEADER = {6, 11, 60, 15, 11, 10};

    FIELDREC& name = m.FIELDS[1];
    name.TYPE = kTextField;
    name.NAME = "CUSTNAME";
    name.CODE = 10017;
    name.ROW = 8;
    name.COLUMN = 24;
    name.WIDTH = 20;
    name.GOTO = "N";

    FIELDREC& ok = m.FIELDS[2];
    ok.TYPE = kButtonField;
    ok.NAME = "OK";
    ok.CODE = 30007;
    ok.ROW = 12;
    ok.COLUMN = 30;
    ok.WIDTH = 6;
    ok.GOTO = "O";
    ok.HOTCHARPOS = 3;
    ok.CURPOS = 3;
    ok.BRACKET = 1;
    m.NUMINPT = 2;

    m.appendLabel({"Name", 8, 14, 1});
    m.appendLabel({"[ Open a File ]", 6, 30, 0});  // the title, on the top border
    return m;
}

}  // namespace pavix::testing_forms
