// The C++ layer on the headless screen: the terminal and windows given back however their
// scope ends, errors thrown at once as pavix::Error, UTF-8 at the surface, the list, the menu
// bar, the dialogs and forms loaded or built in code.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include <pavix/pavix.h>
#include <pavix/platform/headless.h>
#include <pavix/platform/kb.h>
#include <pavix/platform/platform.h>
#include <pavix/platform/screen.h>
#include <pavix/platform/text.h>
#include <pavix/toolkit/tallow.h>

namespace pavix {
namespace {

const std::string kCustomerForm = std::string(PAVIX_SOURCE_DIR) + "/examples/customer/CUSTOMER.FRM";

// A terminal on a headless screen whose input the test scripts.
struct Headless {
    HeadlessBackend* hb = nullptr;
    std::unique_ptr<Terminal> terminal;
    Headless() {
        auto backend = std::make_unique<HeadlessBackend>();
        hb = backend.get();
        terminal = std::make_unique<Terminal>(std::move(backend));
    }
};

std::string screenRow(int row) {
    return rowText(row);
}

TEST(LayerTerminal, IsGivenBackAlsoWhenAnExceptionPassesAndIsOneAtATime) {
    try {
        Headless h;
        EXPECT_TRUE(hasBackend());
        EXPECT_EQ(h.terminal->rows(), 25);
        EXPECT_THROW(Terminal second(std::make_unique<HeadlessBackend>()), Error);
        throw std::runtime_error("the program's own");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(hasBackend());
    Headless again;  // and can be taken again
    EXPECT_TRUE(hasBackend());
}

TEST(LayerTerminal, EverythingElseNeedsOne) {
    EXPECT_THROW(Window w(WindowSettings{}), Error);
    EXPECT_THROW((void)confirm("Q", "Sure?"), Error);
    Form form = Form::load(kCustomerForm);  // a form can be read without one
    try {
        (void)form.run();
        ADD_FAILURE() << "ran without a terminal";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "pavix::Form::run needs a pavix::Terminal");
    }
}

TEST(LayerWindow, IsMadeAndRemovedWithTheScreenUnderItGivenBack) {
    Headless h;
    APRINT(1, "under", 6, 12, 7);
    const std::string before = screenRow(6);
    {
        Window outer({.title = "Gr\xC3\xB6\xC3\x9F"
                               "e",
                      .row = 4,
                      .column = 10,
                      .width = 30,
                      .height = 8});
        // Row 1 is the first below the title line and its divider (rows 5 and 6).
        outer.print(1, 2, "M\xC3\xBCller");                                   // Müller
        EXPECT_EQ(rowText(7, 10, 8), "\xB3 M\x81ller");                       // │ Müller
        EXPECT_NE(rowText(5, 10, 30).find("Gr\x94\xE1"), std::string::npos);  // Größe
        // Any character the screen shows: a euro sign and two wide ones.
        outer.print(2, 2, "5 \xE2\x82\xAC \xE6\x97\xA5\xE6\x9C\xAC");  // 5 € 日本
        {
            const TextEncodingScope utf8(TextEncoding::Utf8);
            EXPECT_EQ(rowString(8, 12, 8), "5 \xE2\x82\xAC \xE6\x97\xA5\xE6\x9C\xAC");  // 8 cells
        }
        EXPECT_EQ(activeWindow(), outer.number());
        {
            Window inner({.row = 10, .column = 40, .width = 10, .height = 3, .shadow = Shadow::None});
            EXPECT_EQ(activeWindow(), inner.number());
        }
        EXPECT_EQ(activeWindow(), outer.number());  // the window before is active again
    }
    EXPECT_EQ(screenRow(6), before);
    EXPECT_EQ(activeWindow(), -1);
}

// A window or a menu bar that outlives its terminal does nothing when it goes, also when
// another terminal has been taken meanwhile.
TEST(LayerWindow, OutlivingItsTerminalLeavesTheNextOneAlone) {
    auto first = std::make_unique<Headless>();
    auto window = std::make_unique<Window>(WindowSettings{.width = 20, .height = 5});
    auto bar = std::make_unique<MenuBar>(std::vector<Menu>{{.title = "File", .items = {{.text = "Exit"}}}});
    const int number = window->number();
    first.reset();
    Headless second;
    Window other({.width = 30, .height = 6});
    ASSERT_EQ(other.number(), number);  // the same slot
    window.reset();
    bar.reset();
    EXPECT_TRUE(windowOpen(number));
}

TEST(LayerErrors, AreThrownAtOnceWithoutABoxOrAKey) {
    Headless h;  // nothing scripted: a box waiting for a key would run the script out
    try {
        Window w({.row = 20, .column = 60, .width = 40, .height = 10});
        ADD_FAILURE() << "a window off the screen was made";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "pavix::Window: ERROR 4:WINDOW SIZE/LOCATION");
    }
    Window w({.width = 20, .height = 5});
    try {
        w.print(1, 1, "a text far too long for this window");
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "pavix::Window::print: ERROR 11:BAD ROW/COLUMN/WIDTH");
    }
    EXPECT_EQ(h.hb->bells, 0);
    // A text that is not UTF-8; a list item the list cannot draw (it holds code page 437).
    try {
        w.print(1, 1, "5 \xFF");
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "pavix::Window::print: the text is not UTF-8 (at byte 2)");
    }
    try {
        (void)w.list({"ok", "5 \xE2\x82"});
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "pavix::Window::list: the text is not UTF-8 (at byte 2)");
    }
    // The texts of a form built here are those a .FRM file holds: code page 437.
    Form form({.width = 30, .height = 5});
    try {
        form.add(LabelSettings{.text = "5 \xE2\x82\xAC"});
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(),
                     "pavix::Form label: \"\xE2\x82\xAC\" (U+20AC) has no form on the screen (code page 437)");
    }
}

TEST(LayerList, OfAThousandItemsChoosesMarksAndEnds) {
    Headless h;
    std::vector<std::string> items;
    for (int i = 1; i <= 1000; ++i) items.push_back("Item " + std::to_string(i));
    Window w({.row = 3, .column = 10, .width = 40, .height = 15});
    h.hb->wait(1).key(kEnd).wait(1).key(kEnter);
    ListResult r = w.list(items);
    EXPECT_EQ(r.chosen, std::optional<std::size_t>(999));
    EXPECT_EQ(r.ended, Action::Enter);
    // Marks (+ marks the item and goes on to the next), from a given item; Esc ends without a
    // choice.
    h.hb->wait(1).key('+').wait(1).key(kDown).wait(1).key(kDown).wait(1).key('+').wait(1).key(kEsc);
    r = w.list(items, {.current = 10, .marks = true});
    EXPECT_FALSE(r.chosen);
    EXPECT_EQ(r.ended, Action::Escape);
    EXPECT_EQ(r.current, 14u);
    EXPECT_EQ(r.marked, (std::vector<std::size_t>{10, 13}));
    // A function key ends it when asked for.
    h.hb->wait(1).key(kF10);
    r = w.list(items, {.functionKeys = true});
    EXPECT_EQ(r.ended, Action::F10);
    EXPECT_THROW((void)w.list({}), Error);
    // Items in any language, a wide character over two cells.
    h.hb->wait(1).key(kDown).wait(1).key(kEnter);
    r =
        w.list({"Gr\xC3\xB6\xC3\x9F"
                "e",
                "5 \xE2\x82\xAC \xE6\x97\xA5\xE6\x9C\xAC"});
    EXPECT_EQ(r.chosen, std::optional<std::size_t>(1));
    const TextEncodingScope utf8(TextEncoding::Utf8);
    EXPECT_NE(rowString(5).find("5 \xE2\x82\xAC \xE6\x97\xA5\xE6\x9C\xAC"), std::string::npos) << rowString(5);
}

TEST(LayerMenuBar, ChoosesByHotLettersCountingSeparatorsAndEndsOnEsc) {
    Headless h;
    {
        MenuBar bar({
            {.title = "File",
             .items = {{.text = "Open"}, {.text = "Edit form"}, {.text = "-"}, {.text = "Exit", .hot = 1}}},
            {.title = "Mail", .items = {{.text = "Send @ once"}, {.text = "Later", .enabled = false}}},
        });
        h.hb->wait(1).key(kDown).wait(1).key('x');  // the File drop-down, x of Exit
        EXPECT_EQ(bar.run(), (MenuChoice{0, 3}));
        h.hb->wait(1).key('m').wait(1).key('s');  // the Mail menu by its letter, S of Send
        EXPECT_EQ(bar.run(), (MenuChoice{1, 0}));
        h.hb->wait(1).key('m').wait(1).key(kDown).wait(1).key(kEnter).wait(1).key(kEsc);  // Later is greyed
        EXPECT_EQ(bar.run(), std::nullopt);
        h.hb->wait(1).key(kEsc);  // Esc at the bar
        EXPECT_EQ(bar.run(), std::nullopt);
        EXPECT_NE(screenRow(1).find("File"), std::string::npos);
        EXPECT_THROW(MenuBar({{.title = "B", .items = {{.text = "b"}}}}), Error);  // one at a time
    }
    // An "@" in the text before the hot letter would be taken for its mark.
    EXPECT_THROW(MenuBar({{.title = "A", .items = {{.text = "a@b", .hot = 2}}}}), Error);
    EXPECT_THROW(MenuBar({{.title = "Empty"}}), Error);
    EXPECT_THROW(MenuBar({{.title = "A", .items = {{.text = "ab", .hot = 2}}}}), Error);
}

// Titles and items in any language; the hot letter counted in characters, beside wide ones.
TEST(LayerMenuBar, TakesAnyLanguage) {
    Headless h;
    const std::string uber =
                          "\xC3\x9C"
                          "ber",
                      day = "\xE6\x97\xA5 Tag";  // Über, 日 Tag
    MenuBar words({{.title = uber, .items = {{.text = day, .hot = 2}}}});
    h.hb->wait(1).key(kDown).wait(1).key('t');
    EXPECT_EQ(words.run(), (MenuChoice{0, 0}));
    const TextEncodingScope utf8(TextEncoding::Utf8);
    EXPECT_NE(rowString(1).find(uber), std::string::npos) << rowString(1);
}

TEST(LayerDialogs, AnswerWithReturnValues) {
    Headless h;
    h.hb->wait(1).key('y');
    EXPECT_TRUE(confirm("Keep", "Keep it?"));
    h.hb->wait(1).key(kEsc);
    EXPECT_FALSE(confirm("Keep", "Keep it?"));
    h.hb->wait(1).key(kRight).wait(1).key(kEnter);
    EXPECT_EQ(messageBox("Save", {"The form has changed."}, {"Yes", "No", "Cancel"}), std::optional<std::size_t>(1));
    h.hb->wait(1).type("M\xC3\xBCller \xE2\x82\xAC \xE6\x97\xA5").key(kEnter);  // Müller € 日
    EXPECT_EQ(input({.title = "Name \xE2\x82\xAC"}),
              std::optional<std::string>("M\xC3\xBCller \xE2\x82\xAC \xE6\x97\xA5"));
    h.hb->wait(1).key(kEnter);
    EXPECT_EQ(messageBox("Price", {"5 \xE2\x82\xAC"}, {"OK"}), std::optional<std::size_t>(0));
    h.hb->wait(1).type("12.5").key(kEnter);
    EXPECT_EQ(input({.title = "Amount", .kind = FieldKind::Number, .width = 10, .decimals = 2}),
              std::optional<std::string>("12.50"));
    h.hb->wait(1).key(kEsc);
    EXPECT_EQ(input({.title = "Name", .value = "old"}), std::nullopt);
    EXPECT_THROW((void)messageBox("No buttons", {}, {}), Error);
}

TEST(LayerForm, LoadSetAndRunWithTheItemTwoNames) {
    try {
        (void)Form::load("NO-SUCH.FRM");
        ADD_FAILURE();
    } catch (const FormError& e) {
        const Error& base = e;
        const std::runtime_error& std = base;
        EXPECT_STREQ(std.what(), "NO-SUCH.FRM: cannot be opened");
    }
    Form form = Form::load(kCustomerForm);
    // pavix-run's message for a value the field refuses.
    try {
        form.set("SINCE", "02-30-2001");
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(),
                     "CUSTOMER.FRM: SINCE=02-30-2001: field 3 (SINCE) takes a date MM-DD-YYYY (a day of the calendar, "
                     "years 1901 to 2099)");
    }
    EXPECT_THROW(form.set("NOSUCH", "x"), Error);
    form.set("custname", "Ann").set("SINCE", "01-02-2003");
    Headless h;
    h.hb->wait(1).key(kTab).wait(1).type("7").key(altKeyFor('O')).wait(1).key(kEnter);
    Result r = form.run();
    EXPECT_EQ(r.button, "OK");
    EXPECT_FALSE(r.cancelled);
    EXPECT_EQ(r.values.at("CUSTNAME"), "ANN");
    EXPECT_EQ(r.values.at("BALANCE"), "7.00");
    EXPECT_EQ(r.values.at("SINCE"), "01-02-2003");
    EXPECT_EQ(r.values.size(), 3u);
    EXPECT_EQ(windowOpen(1), false);
    // Esc cancels, and so does the CANCEL button.
    h.hb->wait(1).key(kEsc);
    EXPECT_TRUE(form.run().cancelled);
    h.hb->wait(1).key(altKeyFor('C')).wait(1).key(kEnter);
    r = form.run();
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.button, "CANCEL");
}

// A form below row 25 on a screen of 25 rows: what it needs, before anything is shown.
TEST(LayerForm, NamesTheScreenRowsItNeeds) {
    Form form({.row = 30, .column = 10, .width = 30, .height = 5});
    form.add(FieldSettings{.name = "A", .row = 1, .column = 2, .width = 5});
    Headless h;
    try {
        (void)form.run();
        ADD_FAILURE() << "ran below the screen";
    } catch (const FormError& e) {
        EXPECT_STREQ(e.what(),
                     "the form needs a screen of 43 or 50 rows (80x43 or 80x50), and the screen here has 25 rows");
    }
    EXPECT_EQ(h.hb->bells, 0);
}

TEST(LayerForm, BuiltInCodeWithNamedSettingsRunsBesideAWindow) {
    Headless h;
    Window beside({.title = "Beside", .row = 2, .column = 2, .width = 20, .height = 5});
    Form form({.title = "[ Order ]", .width = 40, .height = 8});
    form.add(LabelSettings{.text = "Amount", .row = 2, .column = 2, .hot = 1})
        .add(FieldSettings{
            .name = "amount", .kind = FieldKind::Number, .row = 2, .column = 12, .width = 8, .decimals = 2})
        .add(FieldSettings{.name = "note", .row = 3, .column = 12, .width = 20, .letterCase = LetterCase::Upper})
        .add(FieldSettings{.name = "Done", .kind = FieldKind::Button, .row = 6, .column = 15, .width = 8});
    EXPECT_THROW(form.set("amount", "12x"), Error);
    h.hb->wait(1)
        .type("3.5")
        .key(kTab)
        .wait(1)
        .type(
            "gr\xC3\xBC\xC3\x9F"
            "e")
        .key(altKeyFor('D'))
        .wait(1)
        .key(kEnter);
    const Result r = form.run();
    EXPECT_EQ(r.button, "Done");
    EXPECT_EQ(r.values.at("amount"), "3.50");
    EXPECT_EQ(r.values.at("note"),
              "GR\xC3\x9C\xC3\x9F"
              "E");  // upper case, UTF-8
    EXPECT_TRUE(windowOpen(beside.number()));
    EXPECT_THROW(form.add(FieldSettings{.name = "\xE2\x82\xAC"}), Error);
}

}  // namespace
}  // namespace pavix
