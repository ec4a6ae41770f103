#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes po/bitfall.pot anew from what the player reads: the code's tr("...") texts, the scenes' and templates'
# (tools/scene-texts.py), the menu entry and the AppStream description; then merges each catalog of po/LINGUAS
# with it (new texts come in untranslated and fuzzy matches are marked, texts gone are kept as obsolete).
# Run it after changing such a text, then translate what msgfmt --statistics shows missing.
set -euo pipefail
cd "$(dirname "$0")/.."
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mapfile -t sources < <(grep -rl --include='*.cpp' 'tr("' src | sort)
xgettext --from-code=UTF-8 -L C++ -k -ktr -ktrFormat --add-comments=TRANSLATORS: --package-name=bitfall \
  --package-version="$(dpkg-parsechangelog -S Version)" --copyright-holder="The Bitfall developers" \
  --msgid-bugs-address=maintainers@bitfall.io -o "$tmp/code.pot" "${sources[@]}"
python3 tools/scene-texts.py assets >"$tmp/scenes.pot"
xgettext -L Desktop -o "$tmp/desktop.pot" dist/io.bitfall.bitfall.desktop
xgettext -o "$tmp/metainfo.pot" dist/io.bitfall.bitfall.metainfo.xml
msgcat --use-first "$tmp/code.pot" "$tmp/scenes.pot" "$tmp/desktop.pot" "$tmp/metainfo.pot" |
  msgcat --sort-by-file -o po/bitfall.pot -
while read -r lang; do
  case "$lang" in "" | \#*) continue ;; esac
  if [ -f "po/$lang.po" ]; then
    msgmerge --quiet --update --backup=none "po/$lang.po" po/bitfall.pot
  else
    msginit --no-translator --locale="$lang" --input=po/bitfall.pot --output-file="po/$lang.po"
  fi
  printf '%s: ' "$lang"; msgfmt --statistics -o /dev/null "po/$lang.po"
done <po/LINGUAS
