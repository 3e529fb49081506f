#!/usr/bin/env bash
# Programs outside the tree built against Pavix: installed (static and shared, through CMake
# and pkg-config), built as a part of them (add_subdirectory, FetchContent), and run.
#   install_test.sh STEP   with SRC (the source tree), BUILD (its build tree), WORK (a
#   folder shared by the steps), CMAKE, CXX and JOBS in the environment.
# The prefixes are made by the steps "static" and "shared"; the others use them.
set -euo pipefail

APPS=$SRC/tests/install/apps
STATIC=$WORK/static
SHARED=$WORK/shared
export ASAN_OPTIONS=detect_leaks=0
# Code built from the sanitizer build's libraries is linked with the sanitizers too.
SAN=""
if grep -q -- '-fsanitize' "$BUILD/pavix-platform.pc" 2>/dev/null; then SAN="-fsanitize=address,undefined"; fi

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
expect() {  # expect WHAT ACTUAL WANTED
    [ "$2" == "$3" ] || fail "$1: got [$2], wanted [$3]"
}
pc() {  # pc PREFIX ARGS...: pkg-config on that prefix only
    PKG_CONFIG_PATH="$(dirname "$(find "$1" -name pavix.pc)")" pkg-config "${@:2}"
}
configure() {  # configure SOURCE BINARY ARGS...
    mkdir -p "$(dirname "$2")"
    "$CMAKE" -S "$1" -B "$2" -DCMAKE_CXX_COMPILER="$CXX" "${@:3}" >"$2.log" 2>&1 || { cat "$2.log"; fail "configuring $1"; }
}
build() {  # build BINARY [TARGET]
    "$CMAKE" --build "$1" -j "$JOBS" ${2:+--target "$2"} >>"$1.log" 2>&1 || { cat "$1.log"; fail "building $1"; }
}

case "$1" in
static)
    # The test tree's own build (static libraries), installed stripped.
    rm -rf "$STATIC"
    "$CMAKE" --install "$BUILD" --prefix "$STATIC" --strip >/dev/null
    for f in include/pavix/toolkit/toolkit.h include/pavix/platform/cp437.h include/pavix/forms/formloader.h \
        include/pavix/version.h include/pavix/export.h \
        bin/pavix bin/pavix-run share/doc/pavix/TALLOW.DOC share/doc/pavix/PAVIX.DOC \
        share/man/man1/pavix-run.1 share/man/man1/pavix.1 \
        lib/cmake/Pavix/PavixConfig.cmake; do
        [ -e "$STATIC/$f" ] || fail "not installed: $f"
    done
    for c in "" -platform -terminal -toolkit -forms -loader; do
        [ -n "$(find "$STATIC" -name "pavix$c.pc")" ] || fail "no pavix$c.pc"
    done
    [ -n "$(find "$STATIC" -name libpavix_toolkit.a)" ] || fail "no static toolkit"
    # The libraries' private headers stay in the tree.
    internal=$(cd "$STATIC/include" && find . -name internal -o -name '*_state.h' -o -name 'terminal_input.h' -o -name 'terminal_output.h')
    expect "internal headers installed" "$internal" ""
    # The programs are stripped; the designer runs.
    for p in pavix pavix-run; do
        nm "$STATIC/bin/$p" 2>&1 | grep -q "no symbols" || fail "$p is not stripped"
    done
    expect "pavix --version" "$("$STATIC/bin/pavix" --version)" "Pavix 1.00"
    # The installed targets name no library by an absolute path, and nothing of ncursesw.
    if grep -E 'ncurses|formw|"/[^"]*\.(so|a)"|;/usr/lib' "$STATIC"/lib/cmake/Pavix/PavixTargets*.cmake; then
        fail "the installed targets name libraries by path"
    fi
    # Every installed header compiles on its own, warning-free under strict flags.
    (cd "$STATIC/include" && find pavix -name '*.h') | xargs -P "$JOBS" -I{} sh -c \
        "echo '#include <{}>' | $CXX -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Werror \
         -I'$STATIC/include' -x c++ - || { echo 'header {}'; exit 255; }" || fail "an installed header does not compile alone"
    # ... also after <term.h>, whose capability macros (lines, buttons, bell) meet names of theirs.
    (cd "$STATIC/include" && find pavix -name '*.h') | xargs -P "$JOBS" -I{} sh -c \
        "printf '#include <term.h>\\n#include <{}>\\n' | $CXX -std=c++20 -fsyntax-only -Wall -Wextra -Werror \
         -I'$STATIC/include' -x c++ - || { echo 'header {}'; exit 255; }" || fail "an installed header does not compile after <term.h>"
    ;;
shared)
    # BUILD_SHARED_LIBS: shared libraries with a SONAME and a version, installed.
    rm -rf "$WORK/shared-build" "$SHARED"
    configure "$SRC" "$WORK/shared-build" -DBUILD_SHARED_LIBS=ON -DPAVIX_TESTS=OFF -DPAVIX_PROGRAMS=OFF
    build "$WORK/shared-build"
    "$CMAKE" --install "$WORK/shared-build" --prefix "$SHARED" >/dev/null
    lib=$(find "$SHARED" -name 'libpavix_toolkit.so.1.0')
    [ -n "$lib" ] || fail "no libpavix_toolkit.so.1.0"
    expect "SONAME" "$(objdump -p "$lib" | awk '/SONAME/ {print $2}')" "libpavix_toolkit.so.1"
    term=$(find "$SHARED" -name 'libpavix_terminal.so.1.0')
    needed=$(objdump -p "$term" | awk '/NEEDED/ {print $2}' | grep -E 'tinfo|ncurses|libform' | tr '\n' ' ')
    expect "the terminal library needs" "$needed" "libtinfo.so.6 "
    ;;
cmake-static | cmake-shared)
    # The example application through find_package(Pavix COMPONENTS ...).
    prefix=$STATIC
    [ "$1" == cmake-shared ] && prefix=$SHARED
    d=$WORK/$1
    rm -rf "$d" && mkdir -p "$d" && cp -r "$SRC/examples/sample_form" "$d/src"
    configure "$d/src" "$d/build" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release
    build "$d/build"
    if [ "$1" == cmake-shared ]; then
        objdump -p "$d/build/sample_form" | grep -q 'NEEDED.*libpavix_loader.so.1' || fail "not linked to the shared loader"
    fi
    # A component that does not exist is refused.
    mkdir -p "$d/bad" && printf 'cmake_minimum_required(VERSION 3.21)\nproject(B LANGUAGES CXX)\nfind_package(Pavix REQUIRED COMPONENTS toolkit nosuch)\n' >"$d/bad/CMakeLists.txt"
    if "$CMAKE" -S "$d/bad" -B "$d/bad/build" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null 2>&1; then
        fail "an unknown component was accepted"
    fi
    # A damaged form: the reader's message and status 2.
    printf 'DATA 1\n' >"$d/BAD.FRM"
    set +e
    err=$("$d/build/sample_form" "$d/BAD.FRM" 2>&1 >/dev/null)
    rc=$?
    set -e
    expect "status on a bad form" "$rc" 2
    [[ "$err" == *"Error reading form file"* ]] || fail "bad form message: $err"
    # Output redirected and no terminal at all: the documented exception, a message, no abort.
    cp "$SRC/tests/forms/fixtures/SAMPLE.FRM.txt" "$d/SAMPLE.FRM"
    set +e
    (cd "$d" && setsid ./build/sample_form SAMPLE.FRM >out 2>err </dev/null)
    rc=$?
    set -e
    expect "status without a terminal" "$rc" 70
    expect "message without a terminal" "$(cat "$d/err")" \
        "sample_form: this program runs in a terminal: start it from a terminal window"
    ;;
cmake-all-static | cmake-all-shared)
    # find_package(Pavix) without components, and Pavix::Pavix alone.
    prefix=$STATIC
    [ "$1" == cmake-all-shared ] && prefix=$SHARED
    d=$WORK/$1
    rm -rf "$d" && mkdir -p "$d/src"
    printf '%s\n' 'cmake_minimum_required(VERSION 3.21)' 'project(All LANGUAGES CXX)' 'find_package(Pavix 1.0 REQUIRED)' \
        'add_executable(hello hello.cpp)' 'target_link_libraries(hello PRIVATE Pavix::Pavix)' >"$d/src/CMakeLists.txt"
    cp "$APPS/hello.cpp" "$d/src/"
    configure "$d/src" "$d/build" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release
    build "$d/build"
    expect "hello" "$(cd "$d" && setsid ./build/hello terminal </dev/null)" "[HELLO]
version: 1.00 1.00
loader: refused
terminal: this program runs in a terminal: start it from a terminal window"
    ;;
exports)
    # The shared libraries export what the installed headers declare, all of it and no more.
    "$EXPORTS_CHECK" "$SHARED/include/pavix" "$(dirname "$(find "$STATIC" -name libpavix_platform.a)")" \
        $(find "$SHARED" -name 'libpavix*.so.1.0') || fail "the shared libraries' exports"
    ;;
layer-cmake | layer-pkg-config)
    # A program on the C++ layer with exactly its documented names, built through
    # find_package(Pavix) and Pavix::Pavix, or through pkg-config, on the static and the shared
    # libraries.
    for prefix in "$STATIC" "$SHARED"; do
        d=$WORK/$1/$(basename "$prefix")
        rm -rf "$d" && mkdir -p "$d/src"
        cp "$APPS/layer.cpp" "$d/src/"
        if [ "$1" == layer-cmake ]; then
            printf '%s\n' 'cmake_minimum_required(VERSION 3.21)' 'project(Layer LANGUAGES CXX)' \
                'find_package(Pavix 1.0 REQUIRED)' 'add_executable(layer layer.cpp)' \
                'target_link_libraries(layer PRIVATE Pavix::Pavix)' >"$d/src/CMakeLists.txt"
            configure "$d/src" "$d/build" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release
            build "$d/build"
            program=$d/build/layer
        else
            program=$d/layer
            # shellcheck disable=SC2046
            "$CXX" -std=c++20 -Wall -Wextra -Werror "$d/src/layer.cpp" -o "$program" $(pc "$prefix" --cflags --libs pavix) \
                $SAN -Wl,-rpath,"$(pc "$prefix" --variable=libdir pavix)" || fail "building the layer program with pkg-config"
        fi
        expect "the layer program ($(basename "$prefix"))" "$(cd "$SRC/examples/customer" && "$program")" \
            "load: NO-SUCH.FRM: cannot be opened
set: CUSTOMER.FRM: SINCE=13-45-2000: field 3 (SINCE) takes a date MM-DD-YYYY (a day of the calendar, years 1901 to 2099)
run: [OK] ended SMITH-JONES 12.50 "
    done
    ;;
modern)
    # examples/modern built against the installed library and run in a terminal (tmux).
    d=$WORK/$1
    rm -rf "$d" && mkdir -p "$d"
    cp -r "$SRC/examples/modern" "$d/src"
    cp "$SRC/examples/customer/CUSTOMER.FRM" "$d/"
    configure "$d/src" "$d/build" -DCMAKE_PREFIX_PATH="$STATIC" -DCMAKE_BUILD_TYPE=Release
    build "$d/build"
    sock=pavix-modern-$$
    trap 'tmux -L "$sock" kill-server 2>/dev/null || true' EXIT
    screen() { tmux -L "$sock" capture-pane -p 2>/dev/null; }
    waitFor() {  # waitFor TEXT: until the screen shows it (10 s at most)
        for _ in $(seq 200); do screen | grep -qF -- "$1" && return 0; sleep 0.05; done
        fail "the screen does not show [$1]: $(screen)"
    }
    start() {  # start COMMAND: in a new tmux server, its output to out, its status to status
        tmux -L "$sock" kill-server 2>/dev/null || true
        rm -f "$d/out" "$d/status"
        tmux -L "$sock" -f /dev/null new-session -d -x 80 -y 25 \
            "cd '$d' && TERM=xterm-256color ESCDELAY=1000 $1 > out; echo \$? > status; sleep 30"
    }
    ended() {
        for _ in $(seq 200); do [ -s "$d/status" ] && return 0; sleep 0.05; done
        fail "the program did not end: $(screen)"
    }
    # (ESCDELAY: the keys that begin with Esc, F10 among them, stay whole on a busy machine.)
    # The customer form: the name set, Tab to the balance, a new balance, Tab past the date
    # to OK and Enter, all typed ahead.
    start "./build/customer_form CUSTOMER.FRM 'ANN LEE'"
    waitFor "ANN LEE"
    tmux -L "$sock" send-keys Tab
    tmux -L "$sock" send-keys -l 42.5
    tmux -L "$sock" send-keys Tab Tab Enter
    ended
    expect "customer_form status" "$(cat "$d/status")" 0
    expect "customer_form output" "$(cat "$d/out")" "button OK: ANN LEE, 42.50, "
    # The list of 1,000 items under its menu bar: End, Enter and Yes keeps item 1000; F10, L
    # (the List menu) and First item bring the bar back to item 1; Esc ends.
    start ./build/item_list
    waitFor "Item 1 "
    waitFor "  File  List"  # the menu bar
    tmux -L "$sock" send-keys End
    waitFor "Item 1000"
    tmux -L "$sock" send-keys Enter
    waitFor "Keep Item 1000?"
    tmux -L "$sock" send-keys y
    tmux -L "$sock" send-keys F10 l
    waitFor "Last item"
    tmux -L "$sock" send-keys f
    waitFor "Item 7 · Größe"
    tmux -L "$sock" send-keys Escape
    ended
    expect "item_list status" "$(cat "$d/status")" 0
    expect "item_list output" "$(cat "$d/out")" "kept Item 1000"
    ;;
redirected)
    # The example in a terminal with its output redirected: the form is on the terminal, the
    # name typed goes to the file.
    d=$WORK/cmake-static
    sock=pavix-install-$$
    trap 'tmux -L "$sock" kill-server 2>/dev/null || true' EXIT
    rm -f "$d/out" "$d/status"
    tmux -L "$sock" -f /dev/null new-session -d -x 80 -y 25 \
        "cd '$d' && TERM=xterm-256color ./build/sample_form SAMPLE.FRM > out; echo \$? > status; sleep 30"
    shown() { tmux -L "$sock" capture-pane -p 2>/dev/null | grep -q "$1"; }
    for _ in $(seq 200); do shown "Name" && break; sleep 0.05; done
    shown "Name" || fail "the form did not show: $(tmux -L "$sock" capture-pane -p)"
    tmux -L "$sock" send-keys -l Müller
    tmux -L "$sock" send-keys Enter
    for _ in $(seq 200); do [ -s "$d/status" ] && break; sleep 0.05; done
    expect "status" "$(cat "$d/status" 2>/dev/null)" 0
    expect "output" "$(cat "$d/out")" "CUSTNAME: MÜLLER"  # an upper-case field, written as UTF-8
    ;;
clock)
    # examples/clock built against the installed library and run in a terminal: the time of
    # day on the form's top row goes on while a word is typed into the field; Esc ends it
    # with status 0 and the word printed.
    d=$WORK/clock
    rm -rf "$d" && mkdir -p "$d" && cp -r "$SRC/examples/clock" "$d/src"
    configure "$d/src" "$d/build" -DCMAKE_PREFIX_PATH="$STATIC" -DCMAKE_BUILD_TYPE=Release
    build "$d/build"
    [ -x "$d/build/clock" ] || fail "no program clock"
    sock=pavix-clock-$$
    trap 'tmux -L "$sock" kill-server 2>/dev/null || true' EXIT
    tmux -L "$sock" -f /dev/null new-session -d -x 80 -y 25 \
        "cd '$d' && TERM=xterm-256color ./build/clock > out; echo \$? > status; sleep 30"
    top() { tmux -L "$sock" capture-pane -p 2>/dev/null | sed -n 8p | grep -oE '[0-9]{2}:[0-9]{2}:[0-9]{2}'; }
    for _ in $(seq 200); do [ -n "$(top)" ] && break; sleep 0.05; done
    first=$(top)
    [ -n "$first" ] || fail "no time on the top row: $(tmux -L "$sock" capture-pane -p)"
    # Typed a letter at a time, each waited for in the field: the clock moves on meanwhile.
    field() { tmux -L "$sock" capture-pane -p 2>/dev/null | sed -n 11p | sed -E 's/.*Type here: ([^ ]*).*/\1/'; }
    typed=""
    for c in h e l l o; do
        tmux -L "$sock" send-keys -l "$c"
        typed=$typed$c
        for _ in $(seq 200); do [ "$(field)" == "$typed" ] && break; sleep 0.05; done
        expect "the field" "$(field)" "$typed"
    done
    for _ in $(seq 100); do [ "$(top)" != "$first" ] && break; sleep 0.05; done
    [ "$(top)" != "$first" ] || fail "the clock stood still at $first"
    # Between its looks at the clock the program sleeps: over a second it uses almost no
    # processor time.
    pid=$(pgrep -P "$(tmux -L "$sock" display -p '#{pane_pid}')" -x clock || true)
    [ -n "$pid" ] || fail "no clock process"
    t0=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    sleep 1
    t1=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    [ $((t1 - t0)) -le 10 ] || fail "the clock used $((t1 - t0)) ticks of processor time in a second"
    tmux -L "$sock" send-keys Escape
    for _ in $(seq 200); do [ -s "$d/status" ] && break; sleep 0.05; done
    expect "status" "$(cat "$d/status" 2>/dev/null)" 0
    expect "output" "$(cat "$d/out")" "hello"
    ;;
pkg-config-static | pkg-config-shared)
    prefix=$STATIC
    [ "$1" == pkg-config-shared ] && prefix=$SHARED
    d=$WORK/$1
    rm -rf "$d" && mkdir -p "$d"
    expect "pkg-config version" "$(pc "$prefix" --modversion pavix)" "1.00"
    # Only the include path: no macros of terminfo's (or anyone's) in the application's code.
    expect "pkg-config --cflags" "$(echo $(pc "$prefix" --cflags pavix))" "-I$(pc "$prefix" --variable=includedir pavix)"
    # A static link of the application names terminfo too.
    [[ " $(pc "$prefix" --static --libs pavix) " == *" -ltinfo "* ]] || fail "pkg-config --static --libs: no -ltinfo"
    # shellcheck disable=SC2046
    "$CXX" -std=c++20 -Wall -Wextra -Werror "$APPS/hello.cpp" -o "$d/hello" $(pc "$prefix" --cflags --libs pavix) $SAN \
        -Wl,-rpath,"$(pc "$prefix" --variable=libdir pavix)" || fail "building with pkg-config"
    out=$(cd "$d" && setsid ./hello terminal </dev/null)
    expect "hello" "$out" "[HELLO]
version: 1.00 1.00
loader: refused
terminal: this program runs in a terminal: start it from a terminal window"
    # The components on their own: the loader and the terminal backend are all hello needs.
    # shellcheck disable=SC2046
    "$CXX" -std=c++20 -Wall -Wextra -Werror "$APPS/hello.cpp" -o "$d/hello-components" \
        $(pc "$prefix" --cflags --libs pavix-loader pavix-terminal) $SAN \
        -Wl,-rpath,"$(pc "$prefix" --variable=libdir pavix)" || fail "building with the components' .pc files"
    expect "hello (components)" "$(cd "$d" && setsid ./hello-components </dev/null)" "[HELLO]
version: 1.00 1.00
loader: refused"
    ;;
own-header)
    # The application's own platform/screen.h comes first on the include path.
    d=$WORK/$1
    rm -rf "$d" && mkdir -p "$d"
    # shellcheck disable=SC2046
    "$CXX" -std=c++20 -Wall -Wextra -Werror -I"$APPS/src" "$APPS/own_header.cpp" -o "$d/own" \
        $(pc "$STATIC" --cflags --libs pavix) $SAN || fail "building with an own platform/screen.h"
    expect "own header" "$("$d/own")" "132 [OWN]"
    ;;
own-onwinch)
    # Handlers named onWinch, onCont, ... of the application's own, beside the static backend.
    d=$WORK/$1
    rm -rf "$d" && mkdir -p "$d"
    # shellcheck disable=SC2046
    "$CXX" -std=c++20 -Wall -Wextra -Werror "$APPS/own_onwinch.cpp" -o "$d/own" $(pc "$STATIC" --cflags --libs pavix) \
        $SAN || fail "building with an own onWinch"
    expect "own onWinch" "$(setsid "$d/own" </dev/null)" "own handler: 1
terminal: this program runs in a terminal: start it from a terminal window"
    ;;
shared-library)
    # The static toolkit linked into a shared library of the application's.
    d=$WORK/$1
    rm -rf "$d" && mkdir -p "$d"
    # shellcheck disable=SC2046
    "$CXX" -std=c++20 -Wall -Wextra -Werror -shared -fPIC "$APPS/shape.cpp" -o "$d/libshape.so" \
        $(pc "$STATIC" --cflags --libs pavix) $SAN || fail "linking the static toolkit into a shared library"
    "$CXX" -std=c++20 "$APPS/shape_main.cpp" -o "$d/shape" -L"$d" -lshape -Wl,-rpath,"$d" $SAN || fail "linking to it"
    expect "shape" "$("$d/shape")" "[IN A .SO]"
    ;;
add-subdirectory)
    d=$WORK/$1
    rm -rf "$d"
    configure "$APPS/subdir" "$d" -DPAVIX_SOURCE_DIR="$SRC"
    build "$d" window
    expect "window" "$("$d/window")" "[WINDOW]"
    ;;
fetchcontent)
    d=$WORK/$1
    rm -rf "$d" && mkdir -p "$d"
    # A local copy of the sources, without build trees.
    tar -C "$SRC" --exclude='./build*' --exclude=./.git -czf "$d/pavix.tar.gz" .
    configure "$APPS/fetch" "$d/build" -DPAVIX_ARCHIVE="$d/pavix.tar.gz"
    build "$d/build" window
    expect "window" "$("$d/build/window")" "[WINDOW]"
    ;;
readme)
    # The README's library example compiles and links against the installed prefix.
    d=$WORK/$1
    rm -rf "$d" && mkdir -p "$d"
    { awk '/^    #include <cstdio>/,/^        releaseBackend\(\);$/' "$SRC/README.md" | sed 's/^    //'; echo "}"; } >"$d/app.cpp"
    [ "$(wc -l <"$d/app.cpp")" -gt 10 ] || fail "no example found in the README"
    # shellcheck disable=SC2046
    "$CXX" -std=c++20 -Wall -Wextra -Werror "$d/app.cpp" -o "$d/app" $(pc "$STATIC" --cflags --libs pavix) $SAN ||
        fail "the README example does not build"
    set +e
    err=$(setsid "$d/app" </dev/null 2>&1)
    rc=$?
    set -e
    expect "README example without a terminal" "$rc:$err" "70:this program runs in a terminal: start it from a terminal window"
    ;;
missing-package)
    # make run and make test on a machine without terminfo's development files (pkg-config
    # knows no tinfo): one line naming the package and the command, before CMake runs.
    d=$WORK/$1
    rm -rf "$d" && mkdir -p "$d/bin"
    printf '#!/bin/sh\n[ "$1" = --exists ] && exit 1\nexec /usr/bin/pkg-config "$@"\n' >"$d/bin/pkg-config"
    chmod +x "$d/bin/pkg-config"
    for goal in run test; do
        set +e
        out=$(PATH="$d/bin:$PATH" make --no-print-directory -C "$SRC" -n "$goal" 2>&1)
        rc=$?
        set -e
        [ "$rc" -ne 0 ] || fail "make $goal went on"
        want="*** Missing build dependencies (Debian packages): libncurses-dev. Install them with: sudo apt-get"
        want="$want install libncurses-dev.  Stop."
        [[ "$out" == Makefile:*": $want" && "$(echo "$out" | wc -l)" == 1 ]] || fail "make $goal said: $out"
    done
    ;;
*)
    fail "unknown step $1"
    ;;
esac
