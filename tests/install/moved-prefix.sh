#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves the prefix elsewhere and runs
# the first-launch sample script with the moved program: it must find its
# artwork, fonts and help beside itself (../share/lorvane) and draw the first
# screen as the program in the build tree does. Also checks that the manual
# page, the launcher entry and the documents were installed, and that the moved
# program speaks German from the translation installed beside it.
#
#   moved-prefix.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
mkdir -p "${LV_TEST_TMP:-/tmp}"
tmp=$(mktemp -d "${LV_TEST_TMP:-/tmp}/moved-prefix.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

cmake --install "$build" --prefix "$tmp/first" >"$tmp/install.log"
mv "$tmp/first" "$tmp/elsewhere"
prefix=$tmp/elsewhere

fail() { echo "moved-prefix: $*"; exit 1; }
[ -x "$prefix/bin/lorvane" ] || fail "no bin/lorvane"
[ -d "$prefix/share/lorvane/artwork" ] || fail "no share/lorvane/artwork"
[ -f "$prefix/share/lorvane/fonts/lorvane-fonts.conf" ] || fail "no font configuration"
[ -f "$prefix/share/lorvane/help/index.html" ] || fail "no help page"
[ ! -e "$prefix/share/lorvane/package" ] || fail "the package's own files were installed as resources"
zcat "$prefix/share/man/man1/lorvane.1.gz" | grep -q '^\.TH LORVANE 1' || fail "no manual page"
[ -f "$prefix/share/doc/lorvane/copyright" ] || fail "no copyright file"
[ -f "$prefix/share/locale/de/LC_MESSAGES/lorvane.mo" ] || fail "no German translation"
[ -f "$prefix/share/lorvane/help/index.de.html" ] || fail "no German help page"
if grep -q LV_HAVE_DESKTOP "$build/build.ninja"; then
  [ -f "$prefix/share/applications/io.lorvane.Lorvane.desktop" ] || fail "no launcher entry"
  [ -f "$prefix/share/icons/hicolor/256x256/apps/io.lorvane.Lorvane.png" ] || fail "no icon"
  grep -q '^GenericName\[de\]=' "$prefix/share/applications/io.lorvane.Lorvane.desktop" ||
    fail "the launcher entry has no German texts"
  grep -q 'xml:lang="de"' "$prefix/share/metainfo/io.lorvane.Lorvane.metainfo.xml" ||
    fail "the store listing has no German texts"
fi

# The same script with the program in the build tree and the moved one, neither
# told where the resources are.
for who in build moved; do
  mkdir -p "$tmp/$who"
  cp "$source/resources/samples/first-launch.lvs" "$tmp/$who/"
  program=$build/src/host/lorvane
  [ "$who" = moved ] && program=$prefix/bin/lorvane
  (cd "$tmp/$who" && env -u LORVANE_RESOURCES "$program" --headless --script first-launch.lvs --out out \
    >"$tmp/$who/run.log" 2>&1) || { cat "$tmp/$who/run.log"; fail "the $who program's script failed"; }
done
# Pixels, not bytes: at most 0.1 % of them may differ by more than 2 %.
differing=$(compare -metric AE -fuzz 2% "$tmp/build/out/first-launch.png" "$tmp/moved/out/first-launch.png" \
  null: 2>&1 || true)
total=$(identify -format '%[fx:w*h]' "$tmp/build/out/first-launch.png")
echo "moved-prefix: $differing of $total pixels differ"
awk -v d="$differing" -v t="$total" 'BEGIN { exit !(d + 0 <= t / 1000) }' ||
  fail "the moved program draws the first screen differently"
echo "moved-prefix: the moved program finds its resources and draws as the build tree's"

# The moved program in German, with its own translation found beside it.
printf 'launch\ndump-views\n' >"$tmp/moved/german.lvs"
(cd "$tmp/moved" && env -u LORVANE_RESOURCES -u LC_ALL -u LC_MESSAGES LANGUAGE=de LANG=de_DE.UTF-8 \
  "$prefix/bin/lorvane" --headless --script german.lvs >"$tmp/moved/german.log" 2>&1) ||
  { cat "$tmp/moved/german.log"; fail "the moved program's German script failed"; }
grep -qF 'label="Fotomediathek"' "$tmp/moved/german.log" ||
  { cat "$tmp/moved/german.log"; fail "the moved program does not speak German"; }
echo "moved-prefix: the moved program speaks German"
