// FILELIST: the file-open dialog's form description and the loaders of descriptions.
#include "filesel/filelist.h"

#include <pavix/platform/screen.h>
#include <pavix/toolkit/toolkit.h>

namespace pavix {

int DescReader::number() {
    if (next_ >= block_.size()) return 0;
    const DescValue& v = block_[next_++];
    return std::holds_alternative<int>(v) ? std::get<int>(v) : 0;
}

std::string DescReader::text() {
    if (next_ >= block_.size()) return "";
    const DescValue& v = block_[next_++];
    return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : std::string();
}

const FormDescription& openFileDescription() {
    using S = std::string;
    static const FormDescription d{
        {
            3,
            // The path field: code, row, column, width, normal, active and mouse-active
            // attributes, restrict string, go-to character, hot position, cursor position,
            // bracket flag. Upper and lower case: a typed name keeps its case.
            10007,
            6,
            8,
            64,
            240,
            240,
            240,
            S(kPathFieldRestrict),
            S(""),
            0,
            0,
            1,
            // OK.
            30007,
            21,
            23,
            10,
            240,
            240,
            263,
            S(""),
            S(""),
            5,
            5,
            1,
            // CANCEL, with the go-to character C.
            30007,
            21,
            48,
            10,
            240,
            240,
            263,
            S(""),
            S("C"),
            3,
            3,
            1,
        },
        {
            // Top row, left column, width, rows, attribute, window kind, hot attribute of the
            // labels, and a value that is read and not used.
            3,
            5,
            71,
            20,
            240,
            11,
            240,
            0,
            1,
            3,
            33,
            240,
            S("[ Open a File ]"),
            0,
            9999,
        },
    };
    return d;
}

void loadWindow(const FormDescription& description, int w) {
    DescReader in(description.window);
    const int top = in.number(), left = in.number(), width = in.number(), rows = in.number();
    const int attr = in.number(), kind = in.number(), hotAttr = in.number();
    in.number();
    MAKEWIND(w, "", top, left, width, rows, attr, kind);
    const int labels = in.number();
    for (int i = 0; i < labels; ++i) {
        const int row = in.number(), col = in.number(), labelAttr = in.number();
        const std::string text = in.text();
        const int hot = in.number();
        APRINT(1, text, row, col, labelAttr);
        if (hot > 0 && hot <= static_cast<int>(text.size()))
            APRINT(1, text.substr(static_cast<size_t>(hot - 1), 1), row, col + hot - 1, hotAttr);
    }
    in.number();  // the end marker
}

void loadFields(const FormDescription& description, int s) {
    DescReader in(description.fields);
    const int count = in.number();
    for (int x = 1; x <= count; ++x) {
        const int code = in.number(), row = in.number(), col = in.number(), width = in.number();
        const int normal = in.number(), active = in.number(), mouseActive = in.number();
        const std::string restrict = in.text(), hot = in.text();
        int hotPos = in.number();
        const int cursor = in.number(), bracket = in.number();
        MAKEFIELD(s, x, code, row, col, width, normal, active, mouseActive, restrict, hot, hotPos, cursor, bracket);
    }
}

}  // namespace pavix

void LOADWINDOW(int w) {
    pavix::loadWindow(pavix::openFileDescription(), w);
}

void LOADFIELDS(int s) {
    pavix::loadFields(pavix::openFileDescription(), s);
}
