#!/bin/sh
# Asks for a new customer with pavix-run and appends the record to a CSV file (customers.csv
# unless a file is named). The form checks what it can itself (letters in the name, a number
# for the balance, a real date); what only the script knows (a name is required) is asked
# again, with the reason on the form's information line. (The information line is the
# bottom row; a --title on the top row as well would need all 25 rows of the screen, so
# this script leaves it out and runs in an 80x24 terminal.)
#   examples/customer/new-customer.sh [FILE.csv]
# pavix-run is taken from PAVIX_RUN, else from PATH, else from this tree's build.
# Exit status: 0 a record was added, 1 cancelled (nothing added), else pavix-run's status.
set -u
here=$(dirname "$0")
form=${CUSTOMER_FORM:-$here/CUSTOMER.FRM}
csv=${1:-customers.csv}
. "$here/find-pavix-run.sh"

CUSTNAME='' BALANCE='' SINCE=''
info='Fill in the customer; OK adds it to '"$csv"', CANCEL or Esc leaves'
while :; do
    # The values typed so far come back as starting values; the form checks them again.
    out=$("$run" --info "$info" \
        --set "CUSTNAME=$CUSTNAME" --set "BALANCE=$BALANCE" --set "SINCE=$SINCE" "$form")
    status=$?
    case $status in
        0) ;;
        1) echo 'Cancelled: nothing added.' >&2; exit 1 ;;
        *) exit "$status" ;;
    esac
    # The output is NAME='value' lines, quoted for the shell.
    eval "$out"
    if [ -z "$CUSTNAME" ]; then
        info='A customer needs a name: type it, then OK'
        continue
    fi
    break
done
printf '%s,%s,%s\n' "$CUSTNAME" "$BALANCE" "$SINCE" >>"$csv"
echo "Added $CUSTNAME to $csv."
