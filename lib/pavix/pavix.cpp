// The C++ layer over the classic routines: each object or function converts its settings
// and texts at its edge, calls the routines, and turns a toolkit error (thrown at once, the
// terminal's option throwErrors) into a pavix::Error.
#include "pavix.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "forms/formloader.h"
#include "platform/cp437.h"
#include "platform/platform.h"
#include "platform/terminal.h"
#include "platform/text.h"
#include "run/runner.h"
#include "toolkit/toolkit.h"

namespace pavix {

namespace {

bool gTerminal = false;   // a Terminal is in use
int gTerminalNumber = 0;  // counts the Terminals made: a window of an earlier one is gone
bool gMenuBar = false;    // a MenuBar is made (the toolkit has one menu bar)

void needTerminal(const char* what) {
    if (!gTerminal) throw Error(std::string(what) + " needs a pavix::Terminal");
}

// Two kinds of text. What the layer shows (windows, lists, the menu bar, the dialogs) and form
// values take any character the screen shows, as UTF-8 (the toolkit's UTF-8 text setting, for
// the call); the texts of a form built here are code page 437, as a .FRM file holds them.

// A text that must be UTF-8, or an Error naming what it is for and where it is not.
const std::string& anyText(const std::string& utf8, const std::string& what) {
    for (std::string_view rest = utf8; !rest.empty();) {
        const Utf8Char c = decodeUtf8(rest);
        if (c.status != Utf8Char::Ok)
            throw Error(what + ": the text is not UTF-8 (at byte " + std::to_string(utf8.size() - rest.size()) + ")");
        rest.remove_prefix(c.length);
    }
    return utf8;
}

// The routines of a scope take and give UTF-8 text.
struct AnyText {
    TextEncodingScope scope{TextEncoding::Utf8};
};

// A UTF-8 text as code page 437, or an Error naming what it is for and the character.
std::string screenText(const std::string& utf8, const std::string& what) {
    std::string bad;
    std::string text = run::utf8ToCp437(utf8, bad);
    if (!bad.empty()) throw Error(what + ": " + bad + " has no form on the screen (code page 437)");
    return text;
}

// Runs classic routines; a toolkit error becomes an Error that names what was being done.
template <typename F>
auto classic(const std::string& what, F&& f) {
    try {
        return f();
    } catch (const ToolkitError& e) {
        throw Error(what + ": " + e.what());
    }
}

int borderCode(Border border, Shadow shadow, bool titled) {
    return (titled ? 100 : 0) + static_cast<int>(shadow) * 10 + static_cast<int>(border);
}

// A form is run as pavix-run runs it, except that any field name will do: the values come back
// in a map, not as shell variables.
run::Options runOptions() {
    run::Options options;
    options.json = true;
    return options;
}

// A message about a form, with its file's name when it has one.
std::string named(const FormModel& form, const std::string& message) {
    return form.FORMFILE.empty() ? message : form.FORMFILE + ": " + message;
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// ---- Terminal ----

Terminal::Terminal(const TerminalOptions& options) {
    if (gTerminal) throw Error("a pavix::Terminal is already in use");
    TerminalOptions o = options;
    o.throwErrors = true;
    try {
        installTerminal(o);
    } catch (const TerminalUnavailable& e) {
        throw TerminalError(e.what());
    }
    setUp();
}

Terminal::Terminal(std::unique_ptr<Backend> backend, const TerminalOptions& options) {
    if (gTerminal) throw Error("a pavix::Terminal is already in use");
    if (!backend) throw Error("pavix::Terminal: no backend");
    TerminalOptions o = options;
    o.throwErrors = true;
    installBackend(std::move(backend), o);
    setUp();
}

void Terminal::setUp() {
    gTerminal = true;
    gMenuBar = false;
    ++gTerminalNumber;
    try {
        resetToolkit();
        INITWIND(1, 1, 8, 0, 15);
        INPTINIT(1, 1, 1, 1, 1);
        MOUSEON(1);
    } catch (...) {
        gTerminal = false;
        releaseBackend();
        throw;
    }
}

Terminal::~Terminal() {
    gTerminal = false;
    resetToolkit();
    releaseBackend();
}

int Terminal::rows() const {
    return SCRNROWS();
}

int attributeOf(Colours colours) {
    return (static_cast<int>(colours.background) & 7) * 16 + static_cast<int>(colours.text);
}

// ---- Window ----

Window::Window(const WindowSettings& s) {
    needTerminal("pavix::Window");
    // From the last slot down: a form's run makes window 1 (as pavix-run does).
    for (int w = kLastProgramWindow; w >= kFirstProgramWindow && number_ == 0; --w)
        if (WINDFREE(w)) number_ = w;
    if (number_ == 0) throw Error("pavix::Window: all 20 windows are in use");
    below_ = activeWindow();
    terminal_ = gTerminalNumber;
    const std::string& title = anyText(s.title, "pavix::Window title");
    classic("pavix::Window", [&] {
        const AnyText text;
        MAKEWIND(number_, title, s.row == 0 ? kCentred : s.row, s.column == 0 ? kCentred : s.column, s.width, s.height,
                 attributeOf(s.colours), borderCode(s.border, s.shadow, !title.empty()));
    });
}

Window::~Window() {
    if (!gTerminal || terminal_ != gTerminalNumber) return;  // its terminal has been given back
    try {
        if (windowOpen(number_)) REMOVEWIND(number_, 1);
        if (below_ >= 0) reactivateWindow(below_);
    } catch (...) {  // a destructor gives back what it can
    }
}

void Window::print(int row, int column, const std::string& text) {
    const std::string& t = anyText(text, "pavix::Window::print");
    classic("pavix::Window::print", [&] {
        const AnyText any;
        USEWIND(number_);
        int r = row;
        WPRINT(t, r, column == 0 ? kCentred : column);
    });
}

void Window::clear() {
    classic("pavix::Window::clear", [&] {
        USEWIND(number_);
        WCLEAR();
    });
}

ListResult Window::list(const std::vector<std::string>& items, const ListSettings& settings) {
    if (items.empty()) throw Error("pavix::Window::list: no items");
    for (const std::string& t : items) anyText(t, "pavix::Window::list");
    ListResult out;
    classic("pavix::Window::list", [&] {
        const AnyText text;
        USEWIND(number_);
        SCROLLSET(settings.functionKeys ? "1234567890ER" : "", "", 0, 0);
        std::string options = settings.marks ? "M" : "";
        int current = static_cast<int>(std::min(settings.current, items.size() - 1)) + 1;
        int row = 1, offset = 1, exitCode = 0;
        SCROLLBOX(items, {}, "", static_cast<int>(items.size()), options, current, row, offset, exitCode, 0,
                  settings.scrollBars ? 1 : 0, settings.okCancel ? 2 : 0);
        out.current = static_cast<std::size_t>(std::max(1, current) - 1);
        out.ended = static_cast<Action>(exitCode);
        if (exitCode == kActionEnter) out.chosen = out.current;
        for (int start = 1, at; settings.marks && (at = NEXTMARK(options, start)) > 0;)
            out.marked.push_back(static_cast<std::size_t>(at - 1));
    });
    return out;
}

// ---- MenuBar ----

MenuBar::MenuBar(const std::vector<Menu>& menus, const MenuBarSettings& settings) : settings_(settings) {
    needTerminal("pavix::MenuBar");
    if (gMenuBar) throw Error("pavix::MenuBar: there is one already (one at a time)");
    if (menus.empty() || menus.size() > 10) throw Error("pavix::MenuBar: 1 to 10 menus");
    std::vector<std::string> lines;
    for (const Menu& m : menus) {
        if (m.items.empty()) throw Error("pavix::MenuBar: the menu " + m.title + " has no items");
        lines.push_back(anyText(m.title, "pavix::MenuBar title"));
        lines.push_back(anyText(m.help, "pavix::MenuBar help"));
        for (const MenuItem& it : m.items) {
            std::string text = anyText(it.text, "pavix::MenuBar item");
            if (text != "-") {
                // Where the hot character ends (hot counts characters, the text is UTF-8).
                std::size_t end = 0;
                for (std::size_t n = 0; n <= it.hot; ++n) {
                    if (end >= text.size())
                        throw Error("pavix::MenuBar: the hot letter of \"" + it.text + "\" is past its end");
                    end += decodeUtf8(std::string_view(text).substr(end)).length;
                }
                // The first "@" after a character marks that character as the hot letter; one
                // in the text before it would be taken for the mark.
                if (text.find('@', 1) < end)
                    throw Error("pavix::MenuBar: \"" + it.text + "\" has an \"@\" before its hot letter");
                text.insert(end, "@");
            }
            lines.push_back(text);
            help_.push_back(anyText(it.help, "pavix::MenuBar help"));
        }
        lines.push_back("***");
        counts_.push_back(m.items.size());
    }
    lines.push_back("ENDPULL");
    terminal_ = gTerminalNumber;
    classic("pavix::MenuBar", [&] {
        const AnyText text;
        MAKEMENU(lines, settings.row, 1, 80);
    });
    gMenuBar = true;
    for (std::size_t m = 0; m < menus.size(); ++m)
        for (std::size_t i = 0; i < menus[m].items.size(); ++i)
            if (!menus[m].items[i].enabled) enable(m, i, false);
}

MenuBar::~MenuBar() {
    if (!gTerminal || terminal_ != gTerminalNumber) return;
    gMenuBar = false;
    try {
        CLOSEMENU(1);
    } catch (...) {
    }
}

std::optional<MenuChoice> MenuBar::run() {
    const int bar = attributeOf(settings_.colours);
    return classic("pavix::MenuBar::run", [&]() -> std::optional<MenuChoice> {
        const AnyText text;
        int menu = 1, item = 0, lastKey = 0;
        // Esc at the bar and a click outside it end the run too.
        PULLMENU(help_, menu, item, "EO", lastKey, bar, static_cast<int>(settings_.hot), 11);
        CLOSEMENU(0);
        MENUDRAW(bar, static_cast<int>(settings_.hot));
        if (menu < 1 || item < 1) return std::nullopt;
        return MenuChoice{static_cast<std::size_t>(menu - 1), static_cast<std::size_t>(item - 1)};
    });
}

void MenuBar::enable(std::size_t menu, std::size_t item, bool enabled) {
    if (menu >= counts_.size() || item >= counts_[menu]) throw Error("pavix::MenuBar::enable: no such item");
    MENUSTATE(static_cast<int>(menu) + 1, static_cast<int>(item) + 1, enabled ? 0 : 120);
}

void MenuBar::draw() {
    classic("pavix::MenuBar::draw", [&] {
        const AnyText text;
        MENUDRAW(attributeOf(settings_.colours), static_cast<int>(settings_.hot));
    });
}

// ---- Message boxes and the input dialog ----

std::optional<std::size_t> messageBox(const std::string& title, const std::vector<std::string>& textLines,
                                      const std::vector<std::string>& labels) {
    needTerminal("pavix::messageBox");
    if (labels.empty() || labels.size() > 10) throw Error("pavix::messageBox: 1 to 10 buttons");
    anyText(title, "pavix::messageBox");
    for (const std::string& t : textLines) anyText(t, "pavix::messageBox");
    for (const std::string& t : labels) anyText(t, "pavix::messageBox");
    const int got = classic("pavix::messageBox", [&] {
        const AnyText text;
        return MSGBOX(title, textLines, labels, kCentred, kCentred, 112, 15, 1, 2);
    });
    if (got < 1 || got > static_cast<int>(labels.size())) return std::nullopt;
    return static_cast<std::size_t>(got - 1);
}

void message(const std::string& title, const std::string& text) {
    (void)messageBox(title, {text}, {"OK"});
}

bool confirm(const std::string& title, const std::string& question) {
    return messageBox(title, {question}, {"Yes", "No"}) == std::optional<std::size_t>(0);
}

std::optional<std::string> input(const InputSettings& s) {
    needTerminal("pavix::input");
    std::string type;
    switch (s.kind) {
        case FieldKind::Text:
            type = s.letterCase == LetterCase::Upper ? "U" : s.letterCase == LetterCase::Lower ? "L" : "A";
            break;
        case FieldKind::Number:
            if (s.decimals < 0 || s.decimals > 6) throw Error("pavix::input: 0 to 6 decimals");
            type = std::to_string(s.decimals);
            break;
        case FieldKind::Date: type = "D"; break;
        default: throw Error("pavix::input: a text, number or date field");
    }
    // A date field is 10 wide (a full year) or 8.
    const int width = s.kind == FieldKind::Date && s.width != 8 ? 10 : s.width;
    const std::string& title = anyText(s.title, "pavix::input");
    std::string value = anyText(s.value, "pavix::input");
    int code = 0;
    classic("pavix::input", [&] {
        const AnyText text;
        INPTDIALOG(title, type, kCentred, kCentred, width, 112, 48, value, code, 2, 2);
        INPTCLOSE(1);
    });
    if (code != kActionEnter) return std::nullopt;
    return trimBlanks(value);
}

// ---- Form ----

struct Form::Data {
    FormModel model;
    std::vector<std::pair<std::string, std::string>> sets;  // set(), in order, as UTF-8
};

Form::Form() : data_(std::make_unique<Data>()) {}
Form::Form(Form&&) noexcept = default;
Form& Form::operator=(Form&&) noexcept = default;
Form::~Form() = default;

Form Form::load(const std::string& path) {
    LoadedForm loaded = loadFormFile(path);
    if (!loaded.ok()) throw FormError(loaded.error);
    // A form the toolkit would refuse to show is refused now, not when it is run.
    if (const std::string why = run::cannotRun(loaded.form, runOptions()); !why.empty())
        throw FormError(named(loaded.form, why));
    Form f;
    f.data_->model = std::move(loaded.form);
    return f;
}

Form::Form(const FormSettings& s) : Form() {
    FormModel& m = data_->model;
    m.reset();
    m.FORMHEADER.WIDTH = s.width;
    m.FORMHEADER.ROWS = s.height;
    m.FORMHEADER.TOP_ROW = s.row == 0 ? (25 - s.height) / 2 + 1 : s.row;
    m.FORMHEADER.LEFT_COLUMN = s.column == 0 ? (80 - s.width) / 2 + 1 : s.column;
    m.FORMHEADER.setBorderKinds(static_cast<int>(s.border), static_cast<int>(s.shadow) * 10);
    if (!s.title.empty()) {
        LABELREC title;
        title.TEXT = screenText(s.title, "pavix::Form title");
        title.ROW = m.FORMHEADER.TOP_ROW;
        title.COLUMN = m.FORMHEADER.LEFT_COLUMN + (s.width - static_cast<int>(title.TEXT.trimmed().size())) / 2;
        if (!m.appendLabel(title)) throw Error("pavix::Form: too many labels");
    }
}

Form& Form::add(const FieldSettings& s) {
    FormModel& m = data_->model;
    FIELDREC f;
    const std::string name = screenText(s.name, "pavix::Form field name");
    if (trimBlanks(name).empty() || name.size() > 12) throw Error("pavix::Form: a field name of 1 to 12 characters");
    int format = 7;
    switch (s.kind) {
        case FieldKind::Text:
            format = s.letterCase == LetterCase::Upper ? 17 : s.letterCase == LetterCase::Lower ? 27 : 7;
            break;
        case FieldKind::Number:
            if (s.decimals < 0 || s.decimals > 6) throw Error("pavix::Form: field " + s.name + ": 0 to 6 decimals");
            format = s.decimals + (s.zeroPadded ? 10 : 0);
            break;
        case FieldKind::Date: format = 8; break;
        case FieldKind::Button: format = 30007; break;
        case FieldKind::MouseSelect: format = 30107; break;
    }
    f.TYPE = static_cast<int>(s.kind) + 1;
    f.NAME = name;
    f.CODE = format + (s.autoAdvance ? 1000 : 0) + (s.autoExit && format < 30000 ? 10000 : 0);
    f.ROW = m.FORMHEADER.TOP_ROW + s.row;
    f.COLUMN = m.FORMHEADER.LEFT_COLUMN + s.column;
    f.WIDTH = s.width;
    f.RESTRICT = screenText(s.allowed, "pavix::Form field " + s.name);
    char goTo = s.goTo;
    if (s.kind == FieldKind::Button) {
        // As the designer makes buttons: "< NAME >" with the first letter of the name hot, the
        // cursor on it, the brackets in the bracket colour; that letter chooses it.
        f.HOTCHARPOS = 3;
        f.CURPOS = 3;
        f.BRACKET = 1;
        if (goTo == 0) goTo = name[0];
    }
    if (goTo != 0) f.GOTO = upper(std::string(1, goTo));
    if (!m.addField(m.NUMINPT + 1, f)) throw Error("pavix::Form: at most 15 fields");
    return *this;
}

Form& Form::add(const LabelSettings& s) {
    FormModel& m = data_->model;
    LABELREC l;
    l.TEXT = screenText(s.text, "pavix::Form label");
    l.ROW = m.FORMHEADER.TOP_ROW + s.row;
    l.COLUMN = m.FORMHEADER.LEFT_COLUMN + s.column;
    l.KEY_CHAR_POSITION = static_cast<int>(s.hot);
    if (!m.appendLabel(l)) throw Error("pavix::Form: at most 10 labels");
    return *this;
}

Form& Form::set(const std::string& name, const std::string& value) {
    std::string error;
    (void)run::startingValues(data_->model, {{name, value}}, error);
    // pavix-run's message, without the name of its option.
    if (!error.empty()) throw Error(named(data_->model, error.rfind("--set ", 0) == 0 ? error.substr(6) : error));
    data_->sets.emplace_back(name, value);
    return *this;
}

Result Form::run() {
    needTerminal("pavix::Form::run");
    const FormModel& m = data_->model;
    const run::Options options = runOptions();
    std::string error;
    std::vector<std::string> values = run::startingValues(m, data_->sets, error);
    if (error.empty()) error = run::cannotRun(m, options);
    if (!error.empty()) throw FormError(named(m, error));
    // A form placed below the rows of this screen: the sizes it needs, as pavix-run says it.
    if (const int rows = run::formScreenRows(m); SCRNROWS() < rows)
        throw FormError(named(
            m, run::screenSizesNeeded(rows) + ", and the screen here has " + std::to_string(SCRNROWS()) + " rows"));
    const run::Outcome o = classic("pavix::Form::run", [&] { return run::runForm(m, std::move(values), options); });
    needScreen(ScreenNeed{});
    Result r;
    r.button = utf8FromCp437(o.button);
    r.cancelled = o.status == run::kExitCancel;
    for (int x = 1; x <= m.NUMINPT; ++x) {
        const FIELDREC& f = m.FIELDS[static_cast<std::size_t>(x)];
        if (run::printedField(f))
            r.values[utf8FromCp437(f.NAME.trimmed())] = trimBlanks(o.values[static_cast<std::size_t>(x - 1)]);  // UTF-8
    }
    return r;
}

}  // namespace pavix
