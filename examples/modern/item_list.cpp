// A window with a menu bar and a list of 1,000 items, on the C++ layer. Enter on an item
// asks whether to keep it; F10 opens the menu bar (File / Exit ends, List / First item and
// Last item move the bar); Esc ends. Prints the items kept.
#include <cstdio>
#include <string>
#include <vector>

#include <pavix/pavix.h>

int main() {
    std::vector<std::string> items;
    for (int i = 1; i <= 1000; ++i) items.push_back("Item " + std::to_string(i) + (i % 7 == 0 ? " · Größe" : ""));
    std::vector<std::string> kept;
    try {
        pavix::Terminal terminal({.keepTypeAhead = true});
        pavix::MenuBar bar({
            {.title = "File", .help = " Leave the program", .items = {{.text = "Exit", .hot = 1, .help = " Ends it"}}},
            {.title = "List",
             .help = " Move in the list",
             .items = {{.text = "First item", .help = " The bar on item 1"},
                       {.text = "-"},
                       {.text = "Last item", .help = " The bar on item 1000"}}},
        });
        bar.draw();
        pavix::Window window({.title = "1,000 items", .row = 3, .column = 10, .width = 60, .height = 20});
        std::size_t current = 0;
        for (;;) {
            const pavix::ListResult r = window.list(items, {.current = current, .functionKeys = true});
            current = r.current;
            if (r.ended == pavix::Action::Escape) break;
            if (r.ended == pavix::Action::F10) {
                const auto choice = bar.run();
                if (choice == pavix::MenuChoice{0, 0}) break;
                if (choice == pavix::MenuChoice{1, 0}) current = 0;
                if (choice == pavix::MenuChoice{1, 2}) current = items.size() - 1;
                continue;
            }
            if (r.chosen && pavix::confirm("Keep", "Keep " + items[*r.chosen] + "?")) kept.push_back(items[*r.chosen]);
        }
    } catch (const pavix::Error& e) {
        std::fprintf(stderr, "item_list: %s\n", e.what());
        return 2;
    }
    for (const std::string& k : kept) std::printf("kept %s\n", k.c_str());
    return 0;
}
