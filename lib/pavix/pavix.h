// The C++ layer of Pavix: objects, named settings, return values and exceptions over the
// classic routines. Texts are UTF-8 and take any character the screen shows, except the
// labels, names and allowed characters of a form built here, which are those a .FRM file
// holds: code page 437 (another is refused with an Error). Rows and columns count from 1;
// lists, menus and items count from 0, as the vectors that give them do. Every error is an
// exception derived from pavix::Error, thrown at once.
//
//     pavix::Terminal terminal;                      // takes the terminal, gives it back
//     pavix::Form form = pavix::Form::load("CUSTOMER.FRM");
//     form.set("CUSTNAME", "Müller");
//     pavix::Result r = form.run();                  // r.button, r.cancelled, r.values
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "export.h"
#include "platform/backend.h"
#include "platform/options.h"
#include "version.h"

PAVIX_API_BEGIN
namespace pavix {

// Errors of the layer: a wrong argument or state, a text the screen cannot hold, a toolkit
// error (what() then names it, "ERROR 4:WINDOW SIZE/LOCATION"). A signal that ends the program
// still comes as ProgramStop (platform/stop.h).
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// A form file that cannot be read or shown: what() is the loader's message, naming the file.
class FormError : public Error {
public:
    using Error::Error;
};
// No terminal to run on: what() says why.
class TerminalError : public Error {
public:
    using Error::Error;
};

// The terminal, taken in the constructor and given back in the destructor, also when an
// exception passes. One at a time. The toolkit is set up with it; toolkit errors are always
// thrown at once (options.throwErrors is taken as true).
class Terminal {
public:
    // The terminal of standard input and output, or /dev/tty when one of them is redirected.
    explicit Terminal(const TerminalOptions& options = {});
    // Another backend, such as a HeadlessBackend (platform/headless.h) in tests.
    explicit Terminal(std::unique_ptr<Backend> backend, const TerminalOptions& options = {});
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // The screen's rows (25, 43 or 50); it is 80 columns wide.
    [[nodiscard]] int rows() const;

private:
    void setUp();
};

// The 16 colours of the screen.
enum class Colour {
    Black,
    Blue,
    Green,
    Cyan,
    Red,
    Magenta,
    Brown,
    Grey,
    DarkGrey,
    LightBlue,
    LightGreen,
    LightCyan,
    LightRed,
    LightMagenta,
    Yellow,
    White
};
// A text colour on a background (backgrounds are the first eight colours).
struct Colours {
    Colour text = Colour::White;
    Colour background = Colour::Blue;
};
// The attribute byte of the classic routines (white on blue: 23).
[[nodiscard]] int attributeOf(Colours colours);

enum class Border { None, Single, Double };
enum class Shadow { None, LowerRight, LowerLeft, UpperLeft, UpperRight };

// How a list ended (the classic action codes).
enum class Action {
    F1 = 1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    PageUp = 11,
    PageDown = 12,
    Enter = 13,
    Backward = 14,
    Forward = 15,
    Escape = 27,
    Click = 100,
    Outside = 200,
};

// A window: made in the constructor, removed (the screen under it given back, the window
// that was active before made active again) in the destructor.
struct WindowSettings {
    std::string title{};  // "" none; a title gives the window a title line
    int row = 0;          // the frame's top row; 0 centres the window
    int column = 0;       // the frame's left column; 0 centres it
    int width = 40;       // frame included
    int height = 10;      // frame included
    Border border = Border::Single;
    Shadow shadow = Shadow::LowerRight;
    Colours colours{};
};

// A scrolling list run in a window.
struct ListSettings {
    std::size_t current = 0;  // the item the bar starts on
    bool marks = false;       // + or Ins marks items, - or Del clears, Space all
    bool scrollBars = true;
    bool okCancel = false;      // OK and CANCEL buttons below the list
    bool functionKeys = false;  // F1-F10 end the list (Action::F1 ... F10)
};
struct ListResult {
    std::optional<std::size_t> chosen{};  // the item chosen (Enter, a double click, OK)
    std::size_t current = 0;              // where the bar was
    std::vector<std::size_t> marked{};    // with marks: the marked items
    Action ended = Action::Enter;         // Enter, Escape (Esc, CANCEL) or a function key
};

class Window {
public:
    explicit Window(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Prints text inside the window: row 1 is the first row inside the frame (below the
    // title line of a titled window), column 1 the first column; column 0 centres it.
    void print(int row, int column, const std::string& text);
    // Blanks the inside.
    void clear();
    // Runs a scrolling list of the items in the window (they must fit its width).
    [[nodiscard]] ListResult list(const std::vector<std::string>& items, const ListSettings& settings = {});
    // The classic window number (1-20) it has.
    [[nodiscard]] int number() const { return number_; }

private:
    int number_ = 0;
    int below_ = -1;    // the window active before
    int terminal_ = 0;  // the Terminal it was made on
};

// The menu bar: a row of menus, each a drop-down list of items.
struct MenuItem {
    std::string text{};   // "-" alone: a separator (it counts as an item)
    std::size_t hot = 0;  // the character (0-based, in characters) that is the hot letter
    std::string help{};   // shown on the information line
    bool enabled = true;
};
struct Menu {
    std::string title{};  // its first letter is the menu's hot letter (Alt+letter)
    std::string help{};
    std::vector<MenuItem> items{};
};
struct MenuChoice {
    std::size_t menu = 0, item = 0;
    friend bool operator==(const MenuChoice&, const MenuChoice&) = default;
};
struct MenuBarSettings {
    int row = 1;
    Colours colours{Colour::Black, Colour::Grey};
    Colour hot = Colour::Red;
};

// Built in the constructor (nothing drawn), taken off the screen in the destructor. One at a
// time: the toolkit has one menu bar.
class MenuBar {
public:
    explicit MenuBar(const std::vector<Menu>& menus, const MenuBarSettings& settings = {});
    ~MenuBar();
    MenuBar(const MenuBar&) = delete;
    MenuBar& operator=(const MenuBar&) = delete;

    // Runs the bar once, from the first menu: the item chosen, or nothing for Esc. The bar
    // stays drawn; the drop-down is taken away.
    [[nodiscard]] std::optional<MenuChoice> run();
    void enable(std::size_t menu, std::size_t item, bool enabled);
    // Draws the bar (between runs).
    void draw();

private:
    std::vector<std::string> help_;
    MenuBarSettings settings_;
    std::vector<std::size_t> counts_;
    int terminal_ = 0;  // the Terminal it was made on
};

// A message box: the text lines above a row of buttons labelled as given; the button chosen
// (0 the first), nothing for Esc.
[[nodiscard]] std::optional<std::size_t> messageBox(const std::string& title, const std::vector<std::string>& textLines,
                                                    const std::vector<std::string>& labels);
// A message with an OK button.
void message(const std::string& title, const std::string& text);
// A question answered Yes (true) or No (false, also Esc).
[[nodiscard]] bool confirm(const std::string& title, const std::string& question);

// Field kinds, and the letter case a text field keeps.
enum class FieldKind { Text, Number, Date, Button, MouseSelect };
enum class LetterCase { Any, Upper, Lower };

// The input dialog: one value asked for, with OK and CANCEL; nothing for Esc or CANCEL.
struct InputSettings {
    std::string title{};
    std::string value{};  // the starting value
    FieldKind kind = FieldKind::Text;
    int width = 30;
    LetterCase letterCase = LetterCase::Any;
    int decimals = 0;  // numbers: 0-6 decimals
};
[[nodiscard]] std::optional<std::string> input(const InputSettings& settings);

// A form: a window with labels and fields, from a .FRM file or built here.
struct FormSettings {
    std::string title{};      // shown on the top frame line
    int row = 0, column = 0;  // the frame's top-left; 0 centres
    int width = 60, height = 15;
    Border border = Border::Single;
    Shadow shadow = Shadow::LowerRight;
};
// Rows and columns count inside the form's window, as Window::print's.
struct FieldSettings {
    std::string name{};  // the name values are given by, as written (buttons: the text shown)
    FieldKind kind = FieldKind::Text;
    int row = 1, column = 1;
    int width = 10;  // dates: 10 (full year) or 8
    LetterCase letterCase = LetterCase::Any;
    int decimals = 0;          // numbers: 0-6
    bool zeroPadded = false;   // numbers
    bool autoExit = false;     // leaving the field ends the form
    bool autoAdvance = false;  // a full field is left as by Enter
    std::string allowed{};     // text: the only characters it takes ("" any)
    char goTo = 0;             // Alt+goTo goes to the field (a button: also the letter alone; by
                               // default its name's first letter)
};
struct LabelSettings {
    std::string text{};
    int row = 1, column = 1;
    std::size_t hot = 0;  // 1-based position of the key character, 0 none
};

// How a form ended.
struct Result {
    std::string button{};                         // the button's name, "" for Enter or Esc
    bool cancelled = false;                       // Esc, or a button named CANCEL
    std::map<std::string, std::string> values{};  // text, number and date fields by name
};

class Form {
public:
    // Reads a .FRM file; FormError with the loader's message when it cannot be used.
    [[nodiscard]] static Form load(const std::string& path);
    explicit Form(const FormSettings& settings);
    Form(Form&&) noexcept;
    Form& operator=(Form&&) noexcept;
    ~Form();

    Form& add(const FieldSettings& field);
    Form& add(const LabelSettings& label);
    // A starting value; Error with pavix-run's message when the field's rules refuse it.
    Form& set(const std::string& name, const std::string& value);
    // Shows the form on the terminal's screen and runs it until a button, Enter or Esc.
    [[nodiscard]] Result run();

private:
    Form();
    struct Data;
    std::unique_ptr<Data> data_;
};

}  // namespace pavix
PAVIX_API_END
