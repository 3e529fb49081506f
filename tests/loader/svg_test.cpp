// The SVG picture of the worked example, read back with a small XML parser: every label and
// field text at its cell and in its colours, the frame's lines and the shadow; and the
// picture in the documentation is the one the program draws.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include <pavix/run/runner.h>
#include <pavix/run/svg.h>

namespace pavix::run {
namespace {

// --- a small XML reader: elements, attributes, text, the five predefined entities ------------

struct Element {
    std::string name;
    std::map<std::string, std::string> attrs;
    std::string text;  // the character data directly inside
    std::vector<std::unique_ptr<Element>> children;
};

class XmlReader {
public:
    explicit XmlReader(const std::string& s) : s_(s) {}
    // The document's root element; `error` says what is wrong with a document it cannot read.
    std::unique_ptr<Element> document(std::string& error) {
        skipProlog();
        auto root = element();
        skipMisc();
        if (root && i_ != s_.size()) fail("text after the root element");
        error = error_;
        return error_.empty() ? std::move(root) : nullptr;
    }

private:
    void fail(const std::string& what) {
        if (error_.empty()) error_ = what + " at " + std::to_string(i_);
    }
    bool starts(const char* t) const { return s_.compare(i_, std::strlen(t), t) == 0; }
    void blanks() {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
    }
    void skipTo(const char* end) {
        const size_t at = s_.find(end, i_);
        if (at == std::string::npos) fail(std::string("no ") + end);
        i_ = at == std::string::npos ? s_.size() : at + std::strlen(end);
    }
    void skipMisc() {
        for (;;) {
            blanks();
            if (starts("<!--")) skipTo("-->");
            else if (starts("<?")) skipTo("?>");
            else return;
        }
    }
    void skipProlog() { skipMisc(); }
    std::string name() {
        const size_t from = i_;
        while (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == ':' || s_[i_] == '-' ||
                                  s_[i_] == '_' || s_[i_] == '.'))
            ++i_;
        if (i_ == from) fail("a name expected");
        return s_.substr(from, i_ - from);
    }
    std::string decode(const std::string& raw) {
        static const std::pair<const char*, char> entities[] = {
            {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
        std::string out;
        for (size_t k = 0; k < raw.size();) {
            if (raw[k] == '<') fail("'<' in text");
            if (raw[k] != '&') {
                out += raw[k++];
                continue;
            }
            bool known = false;
            for (const auto& [e, c] : entities)
                if (raw.compare(k, std::strlen(e), e) == 0) {
                    out += c;
                    k += std::strlen(e);
                    known = true;
                    break;
                }
            if (!known) {
                fail("an unknown entity");
                return out;
            }
        }
        return out;
    }
    std::unique_ptr<Element> element() {
        if (!starts("<")) {
            fail("an element expected");
            return nullptr;
        }
        ++i_;
        auto e = std::make_unique<Element>();
        e->name = name();
        for (;;) {
            blanks();
            if (!error_.empty() || i_ >= s_.size()) {
                fail("an unfinished tag");
                return nullptr;
            }
            if (starts("/>")) {
                i_ += 2;
                return e;
            }
            if (s_[i_] == '>') {
                ++i_;
                break;
            }
            const std::string key = name();
            blanks();
            if (i_ >= s_.size() || s_[i_] != '=') return fail("'=' expected"), nullptr;
            ++i_;
            blanks();
            if (i_ >= s_.size() || (s_[i_] != '"' && s_[i_] != '\'')) return fail("a quote expected"), nullptr;
            const char q = s_[i_++];
            const size_t end = s_.find(q, i_);
            if (end == std::string::npos) return fail("an unclosed value"), nullptr;
            if (e->attrs.count(key)) fail("a repeated attribute " + key);
            e->attrs[key] = decode(s_.substr(i_, end - i_));
            i_ = end + 1;
        }
        for (;;) {
            const size_t lt = s_.find('<', i_);
            if (lt == std::string::npos) return fail("no end tag for " + e->name), nullptr;
            e->text += decode(s_.substr(i_, lt - i_));
            i_ = lt;
            if (starts("<!--")) {
                skipTo("-->");
            } else if (starts("</")) {
                i_ += 2;
                if (name() != e->name) fail("a wrong end tag for " + e->name);
                blanks();
                if (i_ >= s_.size() || s_[i_] != '>') fail("'>' expected");
                ++i_;
                return e;
            } else {
                auto child = element();
                if (!child) return nullptr;
                e->children.push_back(std::move(child));
            }
        }
    }

    const std::string& s_;
    size_t i_ = 0;
    std::string error_;
};

// --- the picture as a grid of cells ----------------------------------------------------------

struct PictureCell {
    std::string ch = " ";  // UTF-8; box-drawing and block cells stay blank (they are shapes)
    std::string fg, bg;
    bool line = false;  // a path passes through the cell
};

struct Picture {
    int cols = 0, rows = 0;
    std::vector<PictureCell> cells;
    PictureCell& at(int r, int c) { return cells[static_cast<size_t>(r * cols + c)]; }
    // The text of n cells from (r, c), and whether all of them have the colours given.
    std::string text(int r, int c, int n) {
        std::string s;
        for (int k = 0; k < n; ++k) s += at(r, c + k).ch;
        return s;
    }
};

int number(const Element& e, const char* attr) {
    auto it = e.attrs.find(attr);
    EXPECT_NE(it, e.attrs.end()) << e.name << " without " << attr;
    return it == e.attrs.end() ? -1 : std::stoi(it->second);
}

// Reads the cells back: rectangles give backgrounds, texts their characters and colours.
void readCells(const Element& e, Picture& p) {
    if (e.name == "rect" && !e.attrs.count("fill-opacity") && number(e, "height") == kSvgCellHeight &&
        number(e, "width") % kSvgCellWidth == 0) {
        const int r = number(e, "y") / kSvgCellHeight, c0 = number(e, "x") / kSvgCellWidth;
        for (int c = c0; c < c0 + number(e, "width") / kSvgCellWidth; ++c)
            if (p.at(r, c).bg.empty()) p.at(r, c).bg = e.attrs.at("fill");  // a background comes first
    }
    if (e.name == "text") {
        EXPECT_EQ(number(e, "y") % kSvgCellHeight, 15);  // the baseline
        const int r = number(e, "y") / kSvgCellHeight, c0 = number(e, "x") / kSvgCellWidth;
        EXPECT_EQ(number(e, "x") % kSvgCellWidth, 0);
        int c = c0;
        for (size_t k = 0; k < e.text.size(); ++c) {
            size_t len = 1;
            const unsigned char b = static_cast<unsigned char>(e.text[k]);
            len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
            p.at(r, c).ch = e.text.substr(k, len);
            p.at(r, c).fg = e.attrs.at("fill");
            k += len;
        }
        EXPECT_EQ(number(e, "textLength"), (c - c0) * kSvgCellWidth) << e.text;
    }
    if (e.name == "path") {
        // Mark the cells a line passes through: "Mx yHx2" or "Mx yVy2".
        std::istringstream d(e.attrs.at("d"));
        char m = 0, dir = 0;
        double x = 0, y = 0, to = 0;
        while (d >> m >> x >> y >> dir >> to) {
            EXPECT_EQ(m, 'M');
            const double x2 = dir == 'H' ? to : x, y2 = dir == 'V' ? to : y;
            for (int r = static_cast<int>(y) / kSvgCellHeight; r <= static_cast<int>(y2 - 0.01) / kSvgCellHeight; ++r)
                for (int c = static_cast<int>(x) / kSvgCellWidth; c <= static_cast<int>(x2 - 0.01) / kSvgCellWidth; ++c)
                    p.at(r, c).line = true;
        }
    }
    for (const auto& child : e.children) readCells(*child, p);
}

Picture picture(const std::string& svg) {
    XmlReader reader(svg);
    std::string error;
    auto root = reader.document(error);
    EXPECT_TRUE(root) << error;
    Picture p;
    if (!root) return p;
    EXPECT_EQ(root->name, "svg");
    EXPECT_EQ(root->attrs["xmlns"], "http://www.w3.org/2000/svg");
    p.cols = number(*root, "width") / kSvgCellWidth;
    p.rows = number(*root, "height") / kSvgCellHeight;
    p.cells.resize(static_cast<size_t>(p.cols * p.rows));
    readCells(*root, p);
    return p;
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const std::filesystem::path kSource = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();

FormModel sample() {
    LoadedForm f = loadFormText(readFile(kSource / "tests/forms/fixtures/SAMPLE.FRM.txt"), "SAMPLE.FRM");
    EXPECT_TRUE(f.ok()) << f.error;
    return f.form;
}

const char* const kBlue = "#0000AA";
const char* const kLightGrey = "#AAAAAA";
const char* const kYellow = "#FFFF55";
const char* const kBlack = "#000000";

TEST(Svg, TheWorkedExamplesTextsStandAtTheirCellsInTheirColours) {
    const FormModel form = sample();
    std::string error;
    const std::vector<std::string> values = startingValues(form, {{"CUSTNAME", "Smith & <Co>"}}, error);
    ASSERT_EQ(error, "");
    Picture p = picture(formSvg(form, values));
    // The window (rows 6-20, columns 11-70) and its lower-right shadow: 16 rows of 62 cells.
    ASSERT_EQ(p.cols, 62);
    ASSERT_EQ(p.rows, 16);
    struct Text {
        const char* what;
        int row, col;  // on the screen
        std::string text;
        const char *fg, *bg;
    };
    const Text texts[] = {
        {"the title label", 6, 30, "[ Open a File ]", kLightGrey, kBlue},
        {"the label's key character", 8, 14, "N", kYellow, kBlue},
        {"the rest of the label", 8, 15, "ame", kLightGrey, kBlue},
        {"the text field's value (upper case, escaped in the XML)", 8, 24, "SMITH & <CO>", kBlack, kLightGrey},
        {"the button", 12, 30, "< ", kBlack, kLightGrey},
        {"the button's key character", 12, 32, "O", kYellow, kLightGrey},
        {"the rest of the button", 12, 33, "K >", kBlack, kLightGrey},
    };
    for (const Text& t : texts) {
        const int r = t.row - 6, c = t.col - 11, n = static_cast<int>(t.text.size());
        EXPECT_EQ(p.text(r, c, n), t.text) << t.what;
        for (int k = 0; k < n; ++k) {
            if (t.text[static_cast<size_t>(k)] != ' ') {
                EXPECT_EQ(p.at(r, c + k).fg, t.fg) << t.what << " cell " << k;
            }
            EXPECT_EQ(p.at(r, c + k).bg, t.bg) << t.what << " cell " << k;
        }
    }
    // The field's blanks after its value are in its colour.
    EXPECT_EQ(p.at(2, 13 + 19).bg, kLightGrey);
    EXPECT_EQ(p.at(2, 13 + 20).bg, kBlue);
    // The frame is drawn as lines on its cells (corners and sides), not as text.
    for (const auto& [r, c] :
         std::vector<std::pair<int, int>>{{0, 0}, {0, 5}, {0, 59}, {7, 0}, {7, 59}, {14, 0}, {14, 30}, {14, 59}}) {
        EXPECT_TRUE(p.at(r, c).line) << r << "," << c;
        EXPECT_EQ(p.at(r, c).ch, " ") << r << "," << c;
    }
    EXPECT_FALSE(p.at(7, 30).line);
    // Each side of the frame is one line from corner to corner, not a piece per row (pieces
    // whose square ends overlap show as a dashed line).
    const std::string svg = formSvg(form, values);
    for (const char* side : {"M5 10V290", "M595 10V290", "M5 290H595"})
        EXPECT_NE(svg.find(side), std::string::npos) << side;
    // The shadow: two columns on the right from the second row, the last row from the third
    // column, black; the corners it leaves out are not drawn.
    for (int r = 1; r <= 15; ++r) EXPECT_EQ(p.at(r, 60).bg + p.at(r, 61).bg, std::string(kBlack) + kBlack) << r;
    for (int c = 2; c <= 61; ++c) EXPECT_EQ(p.at(15, c).bg, kBlack) << c;
    for (const auto& [r, c] : std::vector<std::pair<int, int>>{{0, 60}, {0, 61}, {15, 0}, {15, 1}})
        EXPECT_EQ(p.at(r, c).bg, "") << r << "," << c;
}

TEST(Svg, TheBoxDrawingAndBlockCharactersAreShapes) {
    // A label of box-drawing, block and shade characters, and an ampersand.
    std::string text = readFile(kSource / "tests/forms/fixtures/SAMPLE.FRM.txt");
    const std::string from = "DATA 8,14,\"Name\",1,9999";
    ASSERT_NE(text.find(from), std::string::npos);
    text.replace(text.find(from), from.size(), "DATA 8,14,\"\xC9\xCD\xBB\xDB\xDC\xB0&\",0,9999");
    LoadedForm f = loadFormText(text, "SAMPLE.FRM");
    ASSERT_TRUE(f.ok()) << f.error;
    std::string error;
    const std::string svg = formSvg(f.form, startingValues(f.form, {}, error));
    Picture p = picture(svg);
    for (int c = 3; c <= 5; ++c) EXPECT_TRUE(p.at(2, c).line) << c;
    EXPECT_EQ(p.text(2, 3, 7), "      &");
    // The full block, the lower half and the light shade as rectangles of the label's colour.
    EXPECT_NE(svg.find("<rect x=\"60\" y=\"40\" width=\"10\" height=\"20\" fill=\"#AAAAAA\"/>"), std::string::npos);
    EXPECT_NE(svg.find("<rect x=\"70\" y=\"50\" width=\"10\" height=\"10\" fill=\"#AAAAAA\"/>"), std::string::npos);
    EXPECT_NE(svg.find("<rect x=\"80\" y=\"40\" width=\"10\" height=\"20\" fill=\"#AAAAAA\" fill-opacity=\"0.25\"/>"),
              std::string::npos);
    // The double lines of the corners and the line between them, joined: the outer lines
    // meet at the outer corners, the inner ones at the inner corners.
    for (const char* line : {"M33 48H57", "M37 52H53", "M33 48V60", "M37 52V60", "M53 52V60", "M57 48V60"})
        EXPECT_NE(svg.find(line), std::string::npos) << line;
}

// On each corner the shadow leaves two corners of the area out of the picture.
TEST(Svg, TheShadowOnEachCorner) {
    struct Case {
        const char* border;
        int windowTop, windowLeft;       // in the area
        std::pair<int, int> outside[2];  // the first cell of each two left out
    };
    const Case cases[] = {
        {"6,11,60,15,11,", 0, 0, {{0, 60}, {15, 0}}},  // lower right
        {"6,11,60,15,21,", 0, 2, {{0, 0}, {15, 60}}},  // lower left
        {"6,11,60,15,31,", 1, 2, {{0, 60}, {15, 0}}},  // upper left
        {"6,11,60,15,41,", 1, 0, {{0, 0}, {15, 60}}},  // upper right
    };
    for (const Case& c : cases) {
        std::string text = readFile(kSource / "tests/forms/fixtures/SAMPLE.FRM.txt");
        text.replace(text.find("6,11,60,15,11,"), 14, c.border);
        LoadedForm f = loadFormText(text, "SAMPLE.FRM");
        ASSERT_TRUE(f.ok()) << f.error;
        std::string error;
        Picture p = picture(formSvg(f.form, startingValues(f.form, {}, error)));
        ASSERT_EQ(p.rows * p.cols, 16 * 62) << c.border;
        int drawn = 0;
        for (const PictureCell& cell : p.cells) drawn += !cell.bg.empty();
        EXPECT_EQ(drawn, 16 * 62 - 4) << c.border;
        for (const auto& [r, col] : c.outside) {
            EXPECT_EQ(p.at(r, col).bg + p.at(r, col + 1).bg, "") << c.border << " " << r << "," << col;
        }
        EXPECT_EQ(p.at(c.windowTop, c.windowLeft).bg, kBlue) << c.border;
        EXPECT_TRUE(p.at(c.windowTop, c.windowLeft).line) << c.border;
    }
}

TEST(Svg, TheDocumentationsPictureIsTheOneDrawnNow) {
    const FormModel form = sample();
    std::string error;
    EXPECT_TRUE(readFile(kSource / "docs/worked-example.svg") == formSvg(form, startingValues(form, {}, error)))
        << "regenerate it: pavix-run --show --svg tests/forms/fixtures/SAMPLE.FRM.txt > docs/worked-example.svg";
}

}  // namespace
}  // namespace pavix::run
