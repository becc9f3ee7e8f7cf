#!/usr/bin/env bash
# Builds the Debian package from the build folder and checks it as an installer would: its files, that
# apt can resolve its dependencies on this system, and that its programs run from an unpacked root.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${KESTROVA_BUILD_DIR:-build}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log"; exit 1; }
deb=$(ls "$out"/kestrova_*.deb)

fail() { echo "package: $*" >&2; exit 1; }
contents=$(dpkg-deb -c "$deb")
for file in /usr/bin/kestrova /usr/bin/kestrova-io /usr/bin/kestrova-newdb /usr/bin/kestrova-help \
    /usr/bin/kestrova-launch /usr/share/applications/kestrova.desktop \
    /usr/share/metainfo/org.kestrova.kestrova95.metainfo.xml /usr/share/icons/hicolor/scalable/apps/kestrova.svg \
    /usr/share/icons/hicolor/16x16/apps/kestrova.png /usr/share/icons/hicolor/256x256/apps/kestrova.png \
    /usr/share/man/man1/kestrova.1 /usr/share/man/man1/kestrova-io.1 /usr/share/man/man1/kestrova-newdb.1 \
    /usr/share/man/man1/kestrova-help.1 /usr/share/kestrova/kestrova.hlp /usr/share/kestrova/kestph.rpt; do
    grep -q " \.$file\$" <<<"$contents" || fail "$file is missing"
done
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libsqlite3-0 libcurl4 libical3 qt6-qpa-plugins; do
    grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
# apt finds everything the package needs (simulated: nothing is installed).
apt-get install -s "$deb" >"$out/apt.log" 2>&1 || { cat "$out/apt.log"; fail "apt cannot install it"; }

root="$out/root"
dpkg-deb -x "$deb" "$root"
LC_ALL=C LANGUAGE= LANG=C "$root/usr/bin/kestrova-io" --help 2>"$out/help.txt" || fail "kestrova-io --help failed"
grep -q "usage: kestrova-io import" "$out/help.txt" || fail "kestrova-io --help says no usage"
# The German translation is built into the programs: under a German desktop they speak German.
env -u LC_ALL LANGUAGE=de LANG=de_DE.UTF-8 "$root/usr/bin/kestrova-io" --help 2>"$out/hilfe.txt" \
    || fail "kestrova-io --help failed under a German locale"
grep -q "Aufruf: kestrova-io import ORDNER DATEI" "$out/hilfe.txt" || fail "kestrova-io --help is not German under LANG=de_DE"
grep -q "Recommends:.*qt6-translations-l10n" <(dpkg-deb -f "$deb") || fail "the package does not recommend Qt's own translations"
# kestrova-newdb finds the report and help files it copies in the package's share folder.
"$root/usr/bin/kestrova-newdb" "$out/organizer" >/dev/null
for file in Kestrova.mdb kestph.rpt kestpl.rpt kestjo.rpt kestrova.hlp; do
    [ -f "$out/organizer/$file" ] || fail "kestrova-newdb from the package did not write $file"
done
env -u LC_ALL LANGUAGE=de LANG=de_DE.UTF-8 "$root/usr/bin/kestrova-newdb" "$out/organisator" --sample | grep -q "mit Beispieleinträgen geschrieben" \
    || fail "kestrova-newdb does not report in German under LANG=de_DE"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/org.kestrova.kestrova95.metainfo.xml" >/dev/null \
    || fail "the AppStream metainfo does not validate"
desktop-file-validate "$root/usr/share/applications/kestrova.desktop" || fail "the desktop entry does not validate"
for page in "$root"/usr/share/man/man1/*.1; do
    [ -z "$(man --warnings -l -Tutf8 "$page" 2>&1 >/dev/null)" ] || fail "$page has roff warnings"
done
echo "package: $(basename "$deb") installs its files and runs"
