// The same work as keyloop.cpp done with ncurses, for the benchmark: each key read with
// getch, two cells drawn and the screen shown with refresh. A comparison for the platform
// layer's own row: what the terminal library every Linux distribution ships pays per key.
#include <curses.h>

int main() {
    initscr();
    raw();
    noecho();
    keypad(stdscr, TRUE);
    mvaddstr(0, 0, "Esc quits");
    refresh();
    bool flip = false;
    for (;;) {
        const int k = getch();
        if (k == ERR) break;  // the terminal is gone
        if (k == 27) break;   // Esc alone
        flip = !flip;
        mvaddstr(4, 4, flip ? "ab" : "ba");
        refresh();
    }
    endwin();
    return 0;
}
