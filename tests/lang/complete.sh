#!/usr/bin/env bash
# Every language of po/LINGUAS translates every text the app, the launcher entry,
# the store listing and the help page show, with nothing left fuzzy; its
# catalogue compiles (msgfmt --check: formats, plural forms), the build has
# compiled it, and the committed help page in that language is the one its
# translation makes now. A text newly marked in the code and not translated
# fails here.
#
#   complete.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source=$1
build=$2
mkdir -p "${LV_TEST_TMP:-/tmp}"
tmp=$(mktemp -d "${LV_TEST_TMP:-/tmp}/translations.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() { echo "translations: $*"; exit 1; }

bash "$source/scripts/update-po.sh" --pot "$tmp/lorvane.pot"
while read -r lang; do
  case "$lang" in "" | \#*) continue ;; esac
  po=$source/po/$lang.po
  [ -f "$po" ] || fail "po/LINGUAS names $lang, but there is no po/$lang.po"
  msgfmt --check -o /dev/null "$po" || fail "po/$lang.po does not compile"
  # Each text of the code, launcher entry, store listing and help page translated and not fuzzy.
  msgcmp "$po" "$tmp/lorvane.pot" || fail "po/$lang.po misses translations (bash scripts/update-po.sh, then translate)"
  [ -f "$build/locale/$lang/LC_MESSAGES/lorvane.mo" ] || fail "the build has not compiled po/$lang.po"
  (cd "$source" && bash scripts/update-po.sh --help-page "$lang" "$tmp/index.$lang.html")
  cmp -s "$tmp/index.$lang.html" "$source/resources/help/index.$lang.html" ||
    fail "resources/help/index.$lang.html is not what po/$lang.po makes (bash scripts/update-po.sh)"
  echo "translations: $lang complete"
done <"$source/po/LINGUAS"
