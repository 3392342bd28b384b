#!/usr/bin/env bash
# TLS between standin-server and FreeTDS's tsql, as each encryption setting
# of freetds.conf asks for it: "require" (the whole session encrypted),
# "request" (the login only; the rest in the clear) and "off" (nothing, or
# everything when the server requires it). Every session runs through a
# recording proxy, so that the test sees what crossed the wire: the
# password, in UTF-16 or in the login's obfuscated form, must not be in the
# client's bytes whenever the login went through TLS, and the query's text
# must be there in the clear exactly when only the login was encrypted.
# pyodbc over the FreeTDS driver with Encryption=require runs a query too.
#
# Usage: tls_clients_test.sh STANDIN_SERVER STANDIN_SQL
set -uo pipefail

server=$1
standin_sql=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/server_harness.sh"
source "$here/check_tally.sh"

work=$(mktemp -d)
proxy_pid=
trap 'kill_server; [ -n "$proxy_pid" ] && kill "$proxy_pid" 2>/dev/null; rm -rf "$work"' EXIT
expect_contains() {
  if grep -q -F -- "$2" <<< "$3"; then pass; else fail "$1: no '$2' in:"; sed 's/^/  /' <<< "$3"; fi
}
python=/usr/bin/python3
[ -x "$python" ] || python=python3

login=kassenwart
password=Verschluesselt-42
printf '%s\n' "$password" > "$work/password"
if ! "$standin_sql" --data "$work/data" -b -Q "CREATE DATABASE DRAVOK05" > "$work/seed.log" 2>&1; then
  cat "$work/seed.log"; fail "creating the database"; finish
fi

# The password as the client would send it in the clear: UTF-16LE, and
# obfuscated as in the login message (nibbles swapped, XOR 0xA5), in hex.
password_hex() {
  "$python" - "$password" "$1" <<'PY'
import sys
text = sys.argv[1].encode("utf-16-le")
if sys.argv[2] == "obfuscated":
    text = bytes((((b << 4) | (b >> 4)) & 0xFF) ^ 0xA5 for b in text)
print(text.hex())
PY
}
utf16_hex() { "$python" -c 'import sys; print(sys.argv[1].encode("utf-16-le").hex())' "$1"; }
plain_password=$(password_hex plain)
obfuscated_password=$(password_hex obfuscated)
# Whether the recorded FILE holds HEX somewhere.
recorded() { od -An -v -tx1 "$1" | tr -d ' \n' | grep -q "$2"; }

# Starts the proxy in front of the server; clients go to proxy_port.
start_proxy() {
  : > "$work/client.bin"
  : > "$work/server.bin"
  : > "$work/proxy.out"
  "$python" "$here/recording_proxy.py" "$server_port" "$work/client.bin" "$work/server.bin" > "$work/proxy.out" &
  proxy_pid=$!
  proxy_port=
  for _ in $(seq 100); do
    proxy_port=$(head -n 1 "$work/proxy.out")
    [ -n "$proxy_port" ] && break
    sleep 0.1
  done
}
stop_proxy() { kill "$proxy_pid" 2>/dev/null; wait "$proxy_pid" 2>/dev/null; proxy_pid=; }

# tsql through the proxy with ENCRYPTION in its own freetds.conf; the
# batch's output.
query="SELECT N'geheime Liste' AS antwort"
tsql_session() {
  cat > "$work/freetds.conf" <<CONF
[standin]
	host = 127.0.0.1
	port = $proxy_port
	tds version = 7.4
	client charset = UTF-8
	encryption = $1
CONF
  printf '%s\ngo\n' "$query" |
    FREETDSCONF="$work/freetds.conf" timeout 60 tsql -S standin -U "$login" -P "$password" -D DRAVOK05 -o q 2>&1
}

# check_session SETTING QUERY_IN_CLEAR(yes|no): the session answers, the
# password is nowhere in the client's bytes, the query's text is there in
# the clear as QUERY_IN_CLEAR says.
check_session() {
  local setting=$1 clear=$2
  start_proxy
  expect_contains "encryption = $setting: the query's answer" "geheime Liste" "$(tsql_session "$setting")"
  stop_proxy
  if recorded "$work/client.bin" "$plain_password" || recorded "$work/client.bin" "$obfuscated_password"; then
    fail "encryption = $setting: the password crossed the wire in the clear"
  else pass; fi
  if recorded "$work/client.bin" "$(utf16_hex "geheime Liste")"; then
    [ "$clear" == yes ] && pass || fail "encryption = $setting: the query crossed the wire in the clear"
  else
    [ "$clear" == no ] && pass || fail "encryption = $setting: the query should follow the login in the clear"
  fi
}

# The fingerprint follows the port, once the certificate is ready (made on
# the first start, which takes a sanitizer build a while).
fingerprint_logged() {
  for _ in $(seq 600); do
    grep -q 'TLS certificate SHA-256 [0-9A-F:]\{95\}$' "$work/server.log" && return 0
    sleep 0.1
  done
  return 1
}

start_server "$server" "$work/data" "$work/password" "$login" "$work/server.log" || { fail "server start"; finish; }
if fingerprint_logged; then pass; else fail "the server names no certificate fingerprint"; cat "$work/server.log"; fi
check_session require no
check_session request yes

# encryption = off: FreeTDS says it cannot encrypt, the server agrees, and
# the login crosses in its obfuscated form: what the checks above look for.
start_proxy
expect_contains "encryption = off: the query's answer" "geheime Liste" "$(tsql_session off)"
stop_proxy
if recorded "$work/client.bin" "$obfuscated_password"; then pass
else fail "encryption = off: the obfuscated password should be on the wire (the capture misses it)"; fi

# pyodbc with the FreeTDS driver's own keyword for it.
if "$python" -c "import pyodbc" 2>/dev/null && use_freetds_driver "$work"; then
  expect_contains "pyodbc, Encryption=require" "['verschlüsselt']" "$(timeout 60 "$python" - "$server_port" "$login" "$password" <<'PY' 2>&1
import sys, pyodbc
port, login, password = sys.argv[1:4]
conn = pyodbc.connect("DRIVER={FreeTDS};SERVER=127.0.0.1;PORT=%s;UID=%s;PWD=%s;DATABASE=DRAVOK05;"
                      "TDS_Version=7.4;ClientCharset=UTF-8;Encryption=require" % (port, login, password),
                      autocommit=True, timeout=30)
print([row[0] for row in conn.cursor().execute("SELECT N'verschlüsselt'")])
PY
)"
else
  fail "pyodbc and the FreeTDS driver are needed (scripts/install-deps.sh)"
fi
stop_server

# The certificate is kept: a second start serves the same one.
first_fingerprint=$(grep -o 'SHA-256 .*' "$work/server.log")
start_server "$server" "$work/data" "$work/password" "$login" "$work/server.log" --require-encryption ||
  { fail "server start with --require-encryption"; finish; }
fingerprint_logged
if [ "$(grep -o 'SHA-256 .*' "$work/server.log")" == "$first_fingerprint" ]; then pass
else fail "the certificate changed across a restart"; fi
if [ "$(stat -c %a "$work/data/tls-key.pem")" == 600 ]; then pass; else fail "the key file is readable by others"; fi

# A server that requires encryption answers FreeTDS's "cannot encrypt"
# with "required": FreeTDS then encrypts the whole session.
start_proxy
expect_contains "--require-encryption, encryption = off: the query's answer" "geheime Liste" "$(tsql_session off)"
stop_proxy
if recorded "$work/client.bin" "$obfuscated_password" || recorded "$work/client.bin" "$(utf16_hex "geheime Liste")"; then
  fail "--require-encryption: a client that said it cannot encrypt was served in the clear"
else pass; fi
stop_server
finish
