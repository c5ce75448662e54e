#!/usr/bin/env bash
# Gathers the app's texts into po/lorvane.pot and merges them into each
# language's po/LL.po (the languages of po/LINGUAS; a new language gets a fresh
# file to translate). The texts come from
#   - the code: what _() and N_() (and dngettext) mark;
#   - the launcher entry and the store listing (resources/desktop);
#   - the help page (resources/help/index.html, through itstool).
# and writes each language's help page, resources/help/index.LL.html (itstool),
# which the app shows when it speaks that language. The build compiles the po
# files (msgfmt --check) and translates the launcher entry and the store
# listing with them.
#
#   bash scripts/update-po.sh              # after changing texts or translations
#   bash scripts/update-po.sh --pot FILE   # only gather the texts into FILE
#   bash scripts/update-po.sh --help-page LL FILE   # only write LL's help page to FILE
set -euo pipefail
cd "$(dirname "$0")/.."

# LL's help page from po/LL.po into $2.
help_page() {
  local lang=$1 out=$2 mo
  mo=$(mktemp)
  msgfmt -o "$mo" "po/$lang.po"
  itstool -m "$mo" -l "$lang" -o "$out.tmp" resources/help/index.html
  rm -f "$mo"
  # An HTML page: no XML declaration, and the page's language is the translation's.
  sed -e '1{/^<?xml /d}' -e "s/ lang=\"en\" xml:lang=\"en\"/ lang=\"$lang\" xml:lang=\"$lang\"/" "$out.tmp" >"$out"
  rm -f "$out.tmp"
}

if [ "${1:-}" = "--help-page" ]; then
  help_page "$2" "$3"
  exit 0
fi
pot=po/lorvane.pot
if [ "${1:-}" = "--pot" ]; then pot=$2; fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

git ls-files 'src/*.cpp' 'src/*.h' | xargs grep -lE '\b([NC]?_|dngettext)\(' | grep -v '^src/platform/core/Translate.h$' | sort >"$work/code-files"
xgettext --from-code=UTF-8 --language=C++ --keyword=_ --keyword=N_ --keyword=C_:1c,2 --add-comments=TRANSLATORS: \
  --package-name=Lorvane --msgid-bugs-address=support@lorvane.example \
  --files-from="$work/code-files" -o "$work/code.pot"
xgettext --from-code=UTF-8 --language=Desktop -o "$work/desktop.pot" resources/desktop/io.lorvane.Lorvane.desktop
xgettext --from-code=UTF-8 -o "$work/metainfo.pot" resources/desktop/io.lorvane.Lorvane.metainfo.xml
itstool -o "$work/help.pot" resources/help/index.html
msgcat --use-first -o "$pot" "$work/code.pot" "$work/desktop.pot" "$work/metainfo.pot" "$work/help.pot"
# The date of the extraction alone is no change.
sed -i '/^"POT-Creation-Date:/d' "$pot"
[ "$pot" = po/lorvane.pot ] || exit 0

while read -r lang; do
  [ -z "$lang" ] && continue
  case "$lang" in \#*) continue ;; esac
  if [ -f "po/$lang.po" ]; then
    msgmerge --quiet --update --backup=none --previous "po/$lang.po" po/lorvane.pot
  else
    msginit --no-translator --locale="$lang" --input=po/lorvane.pot --output-file="po/$lang.po"
  fi
  left=$(msgattrib --untranslated --no-obsolete "po/$lang.po" | grep -c '^msgid ' || true)
  fuzzy=$(msgattrib --only-fuzzy --no-obsolete "po/$lang.po" | grep -c '^msgid ' || true)
  help_page "$lang" "resources/help/index.$lang.html"
  echo "update-po: po/$lang.po: $((left > 0 ? left - 1 : 0)) untranslated, $((fuzzy > 0 ? fuzzy - 1 : 0)) fuzzy"
done <po/LINGUAS
