#!/bin/bash
# The dependency rules of the tree, checked over every #include of the libraries and programs:
# each folder may include only the folders it builds on (the table below), a library never a
# program, and a library's private headers (its internal/ folder) only that library; an
# installed header includes no private header at all.
# Usage: check_includes.sh ROOT. Prints each broken rule and ends with status 1 when there is one.
set -u
root=$(cd "${1:?usage: check_includes.sh ROOT}" && pwd)

# What each part of the tree is: a library (lib/pavix/...) or a program folder.
unit_of() {
    local f=${1#"$root"/}
    case $f in
        lib/pavix/export.h | lib/pavix/version.h) echo base ;;
        lib/pavix/platform/terminal.h) echo terminal ;;  # the terminal backend's header
        lib/pavix/forms/formloader.h) echo loader ;;     # the loader's header
        lib/pavix/pavix.h | lib/pavix/pavix.cpp) echo layer ;;
        lib/pavix/*/*) f=${f#lib/pavix/} && echo "${f%%/*}" ;;
        */*) echo "${f%%/*}" ;;
        *) echo "" ;;
    esac
}

# The units each unit may include (besides itself).
libs="base platform terminal toolkit forms loader run"
declare -A allowed=(
    [base]=""
    [platform]="base"
    [terminal]="base platform"
    [toolkit]="base platform"
    [forms]="base platform"
    [loader]="base platform toolkit forms"
    [run]="base platform toolkit forms loader"
    [layer]="$libs"
    [shared]="$libs"
    [demo]="$libs shared"
    [runner]="$libs"
    [filesel]="$libs"
    [designer]="$libs shared"
    [dialogs]="$libs shared designer filesel"
    [app]="$libs shared designer filesel dialogs"
)
program_unit() { unit_of "$1"; }
is_private() { [[ ${1#"$root"/} == lib/pavix/*/internal/* ]]; }
is_installed_header() {
    local f=${1#"$root"/}
    [[ $f == lib/pavix/*.h && $f != lib/pavix/run/* && $f != lib/pavix/*/internal/* ]]
}

# The file an include names: "x" beside the includer, then from the root or lib/; <pavix/x>
# from lib/. Other <...> includes are the system's.
resolve() {
    local from=$1 spec=$2 name=${2:1:-1} c
    if [[ $spec == \<* ]]; then
        [[ $name == pavix/* ]] || return 1
        set -- "$root/lib/$name"
    else
        set -- "$(dirname "$from")/$name" "$root/$name" "$root/lib/$name"
    fi
    for c in "$@"; do
        [[ -f $c ]] && { realpath -m "$c"; return 0; }
    done
    echo "?"
}

status=0
broken() {
    echo "${1#"$root"/}:$2: $3"
    status=1
}
while IFS= read -r -d '' file; do
    from=$(program_unit "$file")
    while IFS=: read -r line spec; do
        target=$(resolve "$file" "$spec") || continue
        if [[ $target == "?" ]]; then
            broken "$file" "$line" "includes $spec, which is not in the tree"
            continue
        fi
        to=$(program_unit "$target")
        shown=${target#"$root"/}
        if is_private "$target" && [[ $to != "$from" ]]; then
            broken "$file" "$line" "includes $shown, a private header of $to"
        elif is_private "$target" && is_installed_header "$file"; then
            broken "$file" "$line" "is installed and includes the private header $shown"
        elif [[ $to != "$from" && " ${allowed[$from]-} " != *" $to "* ]]; then
            if [[ " $libs layer " == *" $from "* && " $libs layer " != *" $to "* ]]; then
                broken "$file" "$line" "is in a library and includes $shown, of the program folder $to"
            else
                broken "$file" "$line" "is in $from and includes $shown, of $to"
            fi
        fi
    done < <(grep -n -o -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*("[^"]+"|<[^>]+>)' "$file" |
             sed -E 's/^([0-9]+):[^"<]*/\1:/')
done < <(cd "$root" && find lib shared designer dialogs app filesel demo runner \( -name '*.h' -o -name '*.cpp' \) -print0 2>/dev/null |
         sed -z "s|^|$root/|")
exit $status
