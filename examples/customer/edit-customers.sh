#!/bin/sh
# Goes through a customer CSV file (NAME,BALANCE,SINCE per line, as new-customer.sh writes
# it) one record at a time in the pavix-run form and writes the file back: OK takes the
# record as shown, CANCEL or Esc stops and keeps the remaining records as they are. The
# values come back as JSON and are read with jq. The record's number goes on the top row
# with --title (an --info line on the bottom row as well would need all 25 rows of the
# screen; with one of them the form shows in an 80x24 terminal).
#   examples/customer/edit-customers.sh FILE.csv
# pavix-run is taken from PAVIX_RUN, else from PATH, else from this tree's build.
# Exit status: 0 the file was written back, else pavix-run's status (the file unchanged).
set -eu
here=$(dirname "$0")
form=${CUSTOMER_FORM:-$here/CUSTOMER.FRM}
csv=${1:?usage: edit-customers.sh FILE.csv}
. "$here/find-pavix-run.sh"

total=$(($(wc -l <"$csv")))
new="$csv.new"
: >"$new"
n=0 editing=yes
# pavix-run draws on the terminal and reads the keyboard from it, so the loop's standard
# input can be the file.
while IFS=, read -r name balance since; do
    n=$((n + 1))
    if [ "$editing" = yes ]; then
        status=0
        json=$("$run" --json --title "Customer $n of $total: OK keeps it as shown, CANCEL stops" \
            --set "CUSTNAME=$name" --set "BALANCE=$balance" --set "SINCE=$since" "$form") || status=$?
        case $status in
            0) name=$(printf '%s\n' "$json" | jq -r .values.CUSTNAME)
               balance=$(printf '%s\n' "$json" | jq -r .values.BALANCE)
               since=$(printf '%s\n' "$json" | jq -r .values.SINCE) ;;
            1) editing=no ;;
            *) rm -f "$new"; exit "$status" ;;
        esac
    fi
    printf '%s,%s,%s\n' "$name" "$balance" "$since" >>"$new"
done <"$csv"
mv "$new" "$csv"
