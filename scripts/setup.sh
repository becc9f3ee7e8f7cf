#!/usr/bin/env bash
# Installs every Debian package the organizer, its build, tests, fuzzers and benchmarks need (the tests
# read the exports with vobject and icalendar under /usr/bin/python3; the sync tests start Debian's
# Radicale, over TLS with a certificate openssl makes; bench/sync_bench.sh syncs beside vdirsyncer; the sync
# password goes to the desktop keyring through QtKeychain, which reaches GNOME Keyring through libsecret, and
# the keyring tests start a GNOME Keyring on a D-Bus of their own; the package check runs cpack,
# dpkg-shlibdeps and the AppStream, desktop entry and manual page checks; the captions test lays the
# windows out under the Adwaita and Adwaita-Dark styles too; bench/click_repaint clicks the window through
# XTest and watches it repaint through XDamage).
# ccache keeps compiled objects between builds and checkouts. lrelease compiles the German translation,
# lupdate checks it is complete, and Qt's own German texts serve its standard dialogs.
# Safe to run again.
set -euo pipefail
packages=(
    cmake ninja-build g++ pkg-config ccache
    qt6-base-dev qt6-base-dev-tools libgl1-mesa-dev
    qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
    libsqlite3-dev libsqlitecpp-dev sqlite3
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-liberation libfontconfig-dev xvfb xauth
    poppler-utils
    libical-dev libxcb1-dev
    python3-vobject python3-icalendar
    clang libclang-rt-14-dev
    libcurl4-openssl-dev radicale openssl vdirsyncer curl
    qtkeychain-qt6-dev libsecret-1-0 gnome-keyring dbus-daemon
    dpkg-dev file appstream desktop-file-utils man-db
    libxtst-dev libxdamage-dev
    adwaita-qt6
)
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
