// FILELIST: the built-in form descriptions and their loaders. A description is a sequence of
// values read in order, the same kind of data a form program reads: a field block (the
// number of fields, then per field the arguments of MAKEFIELD) and a window block (the
// arguments of MAKEWIND, the number of labels, per label its row, column, attribute, text and
// hot position, then an end marker). LOADWINDOW and LOADFIELDS build the file-open dialog's
// window and input fields from its description.
#pragma once

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

namespace pavix {

// One value of a description: an integer or a text.
using DescValue = std::variant<int, std::string>;

struct FormDescription {
    std::vector<DescValue> fields;  // the field block
    std::vector<DescValue> window;  // the window block
};

// Reads a block value by value. A value of the other kind, or one past the end, reads as 0
// or "".
class DescReader {
public:
    explicit DescReader(const std::vector<DescValue>& block) : block_(block) {}
    int number();
    std::string text();

private:
    const std::vector<DescValue>& block_;
    std::size_t next_ = 0;
};

// The file-open dialog's description: the path field, OK and CANCEL on screen rows 6 and 21;
// the window at row 3, column 5, 71 x 20, titled "[ Open a File ]".
const FormDescription& openFileDescription();

// The restrict string of the dialog's path field: letters of both cases (a name spelled as on
// disk wins over one in another case), digits, ".", "_", the wildcards, "\" and ":", and the
// POSIX path characters "/", "~" and "-".
inline constexpr char kPathFieldRestrict[] = "QWERTYUIOPASDFGHJKLZXCVBNMqwertyuiopasdfghjklzxcvbnm._1234567890*?\\:/~-";

// Makes the window of a description as window w (MAKEWIND with an empty title) and prints its
// labels at their absolute places, each hot character in the hot attribute.
void loadWindow(const FormDescription& description, int w);
// Defines the fields of a description as fields 1 .. count of input screen s.
void loadFields(const FormDescription& description, int s);

}  // namespace pavix

// The same for the file-open dialog's description.
void LOADWINDOW(int w);
void LOADFIELDS(int s);
