#!/usr/bin/env bash
# jTDS (Debian's libjtds-java), a JDBC driver that speaks protocol 7.1,
# against standin-server in the driver's default settings. The Java side
# (JtdsClient.java, compiled here into WORK_DIR) reads every type back, runs
# prepared statements, a batch of results and counts, errors, and commits
# and rolls back through setAutoCommit(false); the server is then stopped
# and started again on the same data directory, and only the committed rows
# must be there, through jTDS and through standin-sql reading the directory.
#
# Exits 77 (skipped) when there is no Java compiler.
# Usage: jtds_test.sh STANDIN_SERVER STANDIN_SQL WORK_DIR
set -uo pipefail

server=$1
standin_sql=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../odbc/server_harness.sh"
source "$here/../odbc/check_tally.sh"

if ! command -v java >/dev/null || ! command -v javac >/dev/null; then
  echo "no Java compiler (openjdk-17-jdk-headless, scripts/install-deps.sh): skipped"
  exit 77
fi
jtds=/usr/share/java/jtds.jar
[ -r "$jtds" ] || { fail "jTDS is not installed (libjtds-java, scripts/install-deps.sh)"; finish; }

mkdir -p "$3"
classes=$(cd "$3" && pwd)
work=$(mktemp -d)
trap 'kill_server; rm -rf "$work"' EXIT

if ! javac -encoding UTF-8 -cp "$jtds" -d "$classes" "$here/JtdsClient.java" > "$work/javac.log" 2>&1; then
  cat "$work/javac.log"; fail "compiling JtdsClient.java"; finish
fi

login=kassenwart
password=Beitrag-2024
database=DRAVOK77
printf '%s\n' "$password" > "$work/password"
if ! "$standin_sql" --data "$work/data" -b -Q "CREATE DATABASE $database" > "$work/seed.log" 2>&1; then
  cat "$work/seed.log"; fail "creating the database"; finish
fi

# A client that waits for an answer that never comes fails the test after
# this long instead of stalling it.
client_limit=120
java_phase() {
  timeout "$client_limit" java -Dfile.encoding=UTF-8 -cp "$jtds:$classes" JtdsClient "$server_port" "$login" \
    "$password" "$database" "$1" 2>&1
}
tally() {
  local line
  while IFS= read -r line; do
    case $line in
      ok:*) pass ;;
      FAIL:*) fail "${line#FAIL: }" ;;
      *) echo "$line" ;;
    esac
  done <<< "$1"
}
phase() {
  local out status
  out=$(java_phase "$1")
  status=$?
  tally "$out"
  [ "$status" -eq 0 ] || fail "the $1 phase ended with status $status"
}

start_server "$server" "$work/data" "$work/password" "$login" "$work/server.log" || { fail "server start"; finish; }
phase write
if stop_server; then pass; else fail "standin-server did not end cleanly on SIGTERM"; fi

start_server "$server" "$work/data" "$work/password" "$login" "$work/server2.log" ||
  { fail "server restart"; finish; }
phase check
stop_server || fail "standin-server did not end cleanly the second time"

rows=$("$standin_sql" --data "$work/data" -d "$database" -b -Q "SELECT Nr FROM Beitrag ORDER BY Nr" | tail -n +2)
if [ "$rows" == "$(printf '1\n2\n4')" ]; then pass
else fail "the data directory holds the committed rows only:"; sed 's/^/  /' <<< "$rows"; fi
finish
