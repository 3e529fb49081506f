#!/bin/bash
# The dependency check passes on the tree and refuses each kind of back-edge planted in a copy.
# Usage: check_includes_test.sh ROOT
set -u
root=$(cd "${1:?usage: check_includes_test.sh ROOT}" && pwd)
check=$root/tests/layout/check_includes.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

out=$(bash "$check" "$root") || { echo "the tree breaks a rule:"; echo "$out"; failures=1; }

# Each case: the file that gets the include, the include, and what the check must say.
cases=(
    "dialogs/info.cpp|#include \"app/shell.h\"|is in dialogs and includes app/shell.h, of app"
    "dialogs/txtmaker.cpp|#include \"app/canvas_tools.h\"|is in dialogs and includes app/canvas_tools.h, of app"
    "designer/canvas.cpp|#include \"dialogs/txtmaker.h\"|is in designer and includes dialogs/txtmaker.h, of dialogs"
    "designer/changes.cpp|#include \"app/shell.h\"|is in designer and includes app/shell.h, of app"
    "lib/pavix/toolkit/common.cpp|#include \"app/shell.h\"|is in a library and includes app/shell.h, of the program folder app"
    "lib/pavix/run/runner.cpp|#include \"runner/runner_main.h\"|is in a library and includes runner/runner_main.h, of the program folder runner"
    "lib/pavix/loader/formloader.cpp|#include \"../toolkit/internal/inptwind_state.h\"|includes lib/pavix/toolkit/internal/inptwind_state.h, a private header of toolkit"
    "lib/pavix/pavix.cpp|#include <pavix/terminal/internal/terminal_output.h>|includes lib/pavix/terminal/internal/terminal_output.h, a private header of terminal"
    "lib/pavix/toolkit/tallow.h|#include \"internal/tallow_state.h\"|is installed and includes the private header lib/pavix/toolkit/internal/tallow_state.h"
    "demo/demo.cpp|#include \"app/shell.h\"|is in demo and includes app/shell.h, of app"
    "app/pavix.cpp|#include \"demo/demo.h\"|is in app and includes demo/demo.h, of demo"
    "app/editloop.cpp|#include \"runner/main.cpp\"|is in app and includes runner/main.cpp, of runner"
    "filesel/dirwind.cpp|#include \"dialogs/info.h\"|is in filesel and includes dialogs/info.h, of dialogs"
    "lib/pavix/toolkit/scroll.cpp|#include \"../forms/form.h\"|is in toolkit and includes lib/pavix/forms/form.h, of forms"
)
for c in "${cases[@]}"; do
    IFS='|' read -r file include want <<<"$c"
    rm -rf "$work/tree" && mkdir "$work/tree"
    (cd "$root" && cp -r --parents lib shared designer dialogs app filesel demo runner "$work/tree")
    [[ -f $work/tree/runner/runner_main.h ]] || touch "$work/tree/runner/runner_main.h"
    printf '%s\n' "$include" >>"$work/tree/$file"
    if out=$(bash "$check" "$work/tree"); then
        echo "not refused: $include in $file"
        failures=1
    elif [[ $out != *"$file:"*": $want"* ]]; then
        echo "$include in $file: expected \"$want\", got:"
        echo "$out"
        failures=1
    fi
done
exit $failures
