#!/usr/bin/env bash
# tedious (npm, installed by scripts/install-deps.sh) against standin-server:
# tedious_client.js runs its checks once per encryption setting, each in a
# database of its own.
#
# Usage: tedious_client_test.sh STANDIN_SERVER STANDIN_SQL
set -uo pipefail

server=$1
standin_sql=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/server_harness.sh"
source "$here/check_tally.sh"

work=$(mktemp -d)
trap 'kill_server; rm -rf "$work"' EXIT

modes=(on off)
export NODE_PATH
NODE_PATH=$(npm root -g 2>/dev/null)
if ! command -v node >/dev/null || ! node -e "require('tedious')" 2>/dev/null; then
  fail "node or tedious is not installed (scripts/install-deps.sh)"; finish
fi

login=kassenwart
password=Beitrag-2024
printf '%s\n' "$password" > "$work/password"
for mode in "${modes[@]}"; do
  if ! "$standin_sql" --data "$work/data" -b -Q "CREATE DATABASE Verein_$mode" >> "$work/seed.log" 2>&1; then
    cat "$work/seed.log"; fail "creating the database"; finish
  fi
done

start_server "$server" "$work/data" "$work/password" "$login" "$work/server.log" ||
  { fail "server start"; finish; }
for mode in "${modes[@]}"; do
  echo "-- tedious, encrypt $mode"
  out=$(timeout 120 node --no-deprecation "$here/tedious_client.js" "$server_port" "$login" "$password" "Verein_$mode" "$mode" 2>&1)
  status=$?
  while IFS= read -r line; do
    case $line in
      ok:*) pass ;;
      FAIL:*) fail "${line#FAIL: }" ;;
      *) echo "$line" ;;
    esac
  done <<< "$out"
  [ "$status" -eq 0 ] || fail "tedious with encrypt $mode ended with status $status"
done
stop_server || { fail "standin-server did not end cleanly on SIGTERM"; sed 's/^/  /' "$work/server.log"; }
finish
