#!/usr/bin/env bash
# Installs every Debian package that building, testing and running the
# project needs. Idempotent: when everything is present it prints nothing
# and touches nothing.
#
# Usage: scripts/install-deps.sh [screenshot]
#   screenshot  also what scripts/window-screenshot.sh needs: a window
#               manager to draw the frame, and the X tools that find the
#               window and capture the screen.
set -euo pipefail

packages=(
  # toolchain and test frameworks
  build-essential cmake ninja-build g++ clang libclang-rt-14-dev clang-format
  libgtest-dev libgmock-dev libbenchmark-dev clang-tidy valgrind
  # libraries
  libinih-dev qt6-base-dev libgl-dev libegl-dev
  unixodbc unixodbc-dev tdsodbc freetds-bin
  # TLS of standin-server
  libssl-dev
  # the transaction test of standin-server through pyodbc
  python3-pyodbc
  # the test of standin-server through jTDS, a JDBC driver of protocol 7.1
  openjdk-17-jdk-headless libjtds-java
  # benchmark peer
  sqlite3 libsqlite3-dev
  # reference data sources (Bundesbank bank codes, SKR 49 chart)
  libktoblzcheck1v5 gnucash-common
  # the Windows build (make windows): the cross compiler, Wine to run what
  # it builds and GoogleTest's sources for its tests; Wine's own fonts give
  # the window its Tahoma and the frame's buttons their symbols (Marlett)
  g++-mingw-w64-x86-64-posix wine wine64 googletest fonts-wine
  # window tests and screenshots
  xvfb xauth fonts-dejavu-core
)
# Node.js runs the tedious client test; its npm installs tedious below. A
# Node.js from elsewhere that brings its own npm is used as it is.
if ! command -v npm >/dev/null; then
  packages+=(nodejs npm)
fi
if [ "${1:-}" == "screenshot" ]; then
  packages+=(openbox x11-apps x11-utils xdotool imagemagick)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# npm packages, installed globally at a fixed version (tests find them
# through NODE_PATH=$(npm root -g)): tedious, the TDS client of Node.js,
# in its last version that runs on Debian's Node.js 18.
npm_packages=(tedious@18.6.2)
for spec in "${npm_packages[@]}"; do
  name=${spec%@*} version=${spec##*@}
  installed=$(node -p "require('$(npm root -g)/$name/package.json').version" 2>/dev/null || true)
  if [ "$installed" != "$version" ]; then
    echo "install-deps: installing $spec (npm)"
    $SUDO npm install -g --no-audit --no-fund --loglevel=error "$spec" >/dev/null
  fi
done
