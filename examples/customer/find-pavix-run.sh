# Sourced by the example scripts (with $here their folder): sets run to the pavix-run to use,
# $PAVIX_RUN, else the one on PATH, else the one this tree built (make run builds build/,
# make test build-test/); without one it says so and ends the script with 127.
if [ -n "${PAVIX_RUN:-}" ]; then
    run=$PAVIX_RUN
elif command -v pavix-run >/dev/null 2>&1; then
    run=pavix-run
else
    run=
    for built in "$here/../../build/pavix-run" "$here/../../build-test/pavix-run"; do
        if [ -x "$built" ]; then run=$built; break; fi
    done
    if [ -z "$run" ]; then
        echo "pavix-run not found: run make run (or make install), or set PAVIX_RUN" >&2
        exit 127
    fi
fi
