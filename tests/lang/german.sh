#!/usr/bin/env bash
# Runs german.lvs with the program in German (LANGUAGE=de LANG=de_DE.UTF-8, as a
# German desktop has it) and checks that what it printed reads in German.
#
#   german.sh LORVANE_PROGRAM
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "${LV_TEST_TMP:-/tmp}"
tmp=$(mktemp -d "${LV_TEST_TMP:-/tmp}/german.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() { echo "german: $*"; exit 1; }

locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8' || fail "the de_DE.UTF-8 locale is missing (bash scripts/setup.sh makes it)"
cp "$here/german.lvs" "$tmp/"
convert -size 800x600 gradient:steelblue-orange "$tmp/picture.png"
(cd "$tmp" && env -u LC_ALL -u LC_MESSAGES LANGUAGE=de LANG=de_DE.UTF-8 "$program" --headless --script german.lvs \
  --out out >"$tmp/run.log" 2>&1) || { cat "$tmp/run.log"; fail "the script failed"; }

expect() {
  grep -qF -- "$1" "$tmp/run.log" || { cat "$tmp/run.log"; fail "no $2: $1"; }
}
expect 'text="Bearbeiten"' "German editor title"
expect 'label="Zurücksetzen"' "German reset button"
expect 'label="Abbrechen"' "German cancel button (its whole word as its label)"
expect 'text="Reihenfolge"' "German title of the tool order"
expect 'label="Aktive Werkzeuge"' "German section header"
expect 'label="Kurve"' "German tool name"
expect 'text="Hinweis"' "German alert title"
expect 'text="Bitte übernehmen Sie diese Änderungen, bevor Sie dieses Werkzeug verwenden."' "German alert text"
expect 'label="Bild sichern"' "German share activity"
expect 'text="800 × 600 Pixel"' "German picture size"
if grep -qF 'text="Edit Mode"' "$tmp/run.log"; then fail "the editor's title is still English"; fi
echo "german: the app speaks German"
