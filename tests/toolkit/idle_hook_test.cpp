// The program's own code while the toolkit waits: the idle hook runs at its interval inside
// every waiting routine (an input screen, the list, the menu bar, the message box, the input
// dialog), may draw, and leaves the cursor where the routine had it; a wake makes it run;
// waitInput waits no longer than asked.
#include <functional>
#include <string>
#include <vector>

#include <pavix/platform/events.h>

#include "fixture.h"

namespace pavix {
namespace {

class IdleHookTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        MOUSEON(1);
        INPTINIT(1, 1, 1, 0, 1);
    }
    // A hook every 500 ms that counts its runs on row 1 and remembers where the cursor was.
    int runs = 0;
    std::vector<std::pair<int, int>> cursors;
    void countEvery500() {
        setIdleHook({[this] {
                         cursors.push_back({screenImage().cursorRow, screenImage().cursorCol});
                         ++runs;
                         APRINT(1, "RUN " + std::to_string(runs), 1, 70, 7);
                         setCursorPos(1, 70);  // put back by the platform
                     },
                     500, -1});
    }
};

// About 1.6 s of waiting in each routine, then the key that ends it: the hook ran three times
// meanwhile, its text is on the screen, and the routine's cursor is where it was.
TEST_F(IdleHookTest, RunsAtItsIntervalWhileEachRoutineWaits) {
    struct Case {
        const char* what;
        int endKey;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"input screen", kEsc,
         [] {
             SCREENINIT(1, 25, "E", 14);
             MAKEFIELD(1, 1, 7, 5, 10, 8, 23, 112, 113, "", "", 0, 0, 0);
             std::vector<std::string> values(1);
             int field = 1, only = 0, code = 0, mouseField = 0;
             FIELDINPUT(1, field, "", only, code, values, mouseField);
             EXPECT_EQ(code, 27);
         }},
        {"list", kEnter,
         [] {
             MAKEWIND(2, "", 4, 20, 30, 8, 23, 1);
             std::vector<std::string> items{"one", "two", "three"};
             int current = 1, row = 1, offset = 1, code = 0;
             SCROLLBOX(items, {}, "", 3, std::string(), current, row, offset, code, 0, 0, 0);
             EXPECT_EQ(code, 13);
         }},
        {"menu bar", kEsc,
         [] {
             MAKEMENU({"File", " help", "Open", "Exit", "***", "ENDPULL"}, 1, 1, 40);
             int menu = 1, item = 0, last = 0;
             PULLMENU({}, menu, item, "E", last, 23, 31, 11);
             EXPECT_EQ(item, 0);
         }},
        {"message box", kEnter,
         [] {
             EXPECT_EQ(MSGBOX("@ Sure? ", {"Really?"}, {"Yes", "No"}, 5, 10, 112, 4, 1, 111), 1);
         }},
        {"input dialog", kEsc,
         [] {
             std::string value;
             int code = 0;
             INPTDIALOG("@ Name ", "A", 5, 10, 12, 112, 15, value, code, 2, 101);
             EXPECT_EQ(code, 27);
         }},
    };
    for (const Case& c : cases) {
        SetUp();
        runs = 0;
        cursors.clear();
        countEvery500();
        hb->wait(30).key(c.endKey);  // 30 ticks: about 1648 ms
        c.run();
        EXPECT_TRUE(hb->scriptDone()) << c.what;
        EXPECT_EQ(runs, 3) << c.what;
        EXPECT_EQ(rowText(1, 70, 5), "RUN 3") << c.what;
        // Every run finds the routine's cursor, never the one the hook put.
        for (const auto& at : cursors) EXPECT_EQ(at, cursors.front()) << c.what;
        setIdleHook({});
    }
}

// A hook may replace itself while it runs: here it removes itself after its second run.
TEST_F(IdleHookTest, AHookRemovesItself) {
    int ran = 0;
    // What it holds is still there after it has removed itself.
    setIdleHook({[&ran, tag = std::string(64, 'x')] {
                     if (++ran != 2) return;
                     setIdleHook({});
                     EXPECT_EQ(tag, std::string(64, 'x'));
                 },
                 100, -1});
    hb->wait(20).key('k');  // about 1.1 s: ten intervals
    while (GETKEY() == 0) {
    }
    EXPECT_EQ(ran, 2);
    EXPECT_FALSE(idleHook().run);
}

// A wake ends the toolkit's sleep at once and runs the hook (here: from the hook's own
// thread, as a signal handler or another thread would); without a hook the wait goes on.
TEST_F(IdleHookTest, AWakeRunsTheHookAndEndsWaitInput) {
    int woken = 0;
    setIdleHook({[&] { ++woken; }, 0, -1});
    SCREENINIT(1, 25, "E", 14);
    MAKEFIELD(1, 1, 7, 5, 10, 8, 23, 112, 113, "", "", 0, 0, 0);
    wakeInput();  // before the wait: it ends the first sleep
    hb->wait(20).key(kEsc);
    std::vector<std::string> values(1);
    int field = 1, only = 0, code = 0, mouseField = 0;
    FIELDINPUT(1, field, "", only, code, values, mouseField);
    EXPECT_EQ(code, 27);
    EXPECT_EQ(woken, 1);  // an untimed hook runs for the wake only
    setIdleHook({});

    // waitInput: as long as asked, or less when a key comes or a wake.
    const int32_t t0 = TICKCOUNT();
    EXPECT_FALSE(waitInput(1000));
    EXPECT_NEAR(TICKCOUNT() - t0, 18, 1);
    hb->wait(5).key('k');
    EXPECT_TRUE(waitInput(5000));
    EXPECT_EQ(GETKEY(), 'k');
    wakeInput();
    hb->wait(50).key('z');
    const int32_t t1 = TICKCOUNT();
    EXPECT_FALSE(waitInput(-1));
    EXPECT_LE(TICKCOUNT() - t1, 1);
    EXPECT_TRUE(waitInput(-1));
    EXPECT_EQ(GETKEY(), 'z');
}

}  // namespace
}  // namespace pavix
