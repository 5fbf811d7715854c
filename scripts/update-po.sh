#!/usr/bin/env bash
# Brings the translations up to date with the code:
#   1. data/po/alley-runner.pot, the template: every message of the code (the calls of
#      engine::Tr and its kin, platform/text/Tr.h), of the desktop entry (Name, GenericName,
#      Comment, Keywords) and of the metainfo (its name, summary, description, captions),
#      read by xgettext;
#   2. every data/po/<code>.po of data/po/LINGUAS merged with it (msgmerge): new messages
#      come in untranslated, gone ones are dropped; nothing is guessed (no fuzzy matching).
# Then translate what came in (empty msgstr lines) and build: the catalogue check
# (catalogues.CoverEveryMessage, in CTest) fails while a message lacks a translation.
#
#   bash scripts/update-po.sh            update the template and the catalogues
#   bash scripts/update-po.sh --pot OUT  only write the template to OUT (the check uses it)
set -euo pipefail
cd "$(dirname "$0")/.."

po=data/po
pot=$po/alley-runner.pot
only_pot=""
if [ "${1:-}" = "--pot" ]; then
  only_pot=$2
fi
out=${only_pot:-$pot}

version=$(sed -n 's/^project(AlleyRunner VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
common=(--from-code=UTF-8 --no-wrap --sort-by-file --add-location=file --add-comments=TRANSLATORS:
        --package-name="Alley Runner" --package-version="$version"
        --msgid-bugs-address=alley-runner@example.com --copyright-holder="The Alley Runner developers")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The code: every C++ file of the game, its content and its programs (the engine's own
# texts are its log lines, which stay in English).
git ls-files --cached --others --exclude-standard -- 'src/*.cpp' 'src/*.h' 'apps/*.cpp' 'apps/*.h' | grep -v '^src/platform/' | LC_ALL=C sort >"$tmp/files"
xgettext "${common[@]}" --language=C++ --keyword= \
  --keyword=Tr --keyword=TrView --keyword=TrLater \
  --keyword=TrC:1c,2 --keyword=TrCView:1c,2 \
  --keyword=TrN:1,2 --keyword=TrNView:1,2 --keyword=TrNC:1c,2,3 \
  --files-from="$tmp/files" --output="$tmp/code.pot"
# The desktop entry and the metainfo.
xgettext "${common[@]}" --language=Desktop packaging/com.example.alley_runner.desktop --output="$tmp/desktop.pot"
xgettext "${common[@]}" --its=/usr/share/gettext/its/metainfo.its packaging/com.example.alley_runner.metainfo.xml.in \
  --output="$tmp/metainfo.pot"
msgcat --no-wrap --add-location=file --use-first "$tmp/code.pot" "$tmp/desktop.pot" "$tmp/metainfo.pot" --output-file="$tmp/all.pot"

# The template keeps its old creation date when no message changed, so an update without
# news changes no file.
if [ -f "$out" ] && diff -q <(grep -v '^"POT-Creation-Date:' "$out") <(grep -v '^"POT-Creation-Date:' "$tmp/all.pot") >/dev/null; then
  :
else
  cp "$tmp/all.pot" "$out"
fi
[ -n "$only_pot" ] && exit 0

for code in $(grep -v '^#' $po/LINGUAS); do
  file=$po/$code.po
  if [ ! -f "$file" ]; then
    msginit --no-translator --no-wrap --locale="$code.UTF-8" --input="$pot" --output-file="$file"
    sed -i -e 's/^"Content-Type: text\/plain; charset=.*\\n"$/"Content-Type: text\/plain; charset=UTF-8\\n"/' \
        -e 's/^"Last-Translator: .*\\n"$/"Last-Translator: The Alley Runner developers <alley-runner@example.com>\\n"/' \
        -e 's/^"Language-Team: .*\\n"$/"Language-Team: The Alley Runner developers <alley-runner@example.com>\\n"/' \
        -e 's/^# Automatically generated, /# The Alley Runner developers, /' "$file"
  else
    msgmerge --quiet --update --no-fuzzy-matching --no-wrap --add-location=file --backup=none "$file" "$pot"
  fi
  # Messages that left the code are dropped, not kept as obsolete.
  msgattrib --no-wrap --add-location=file --no-obsolete --output-file="$file" "$file"
  printf '%-6s %s\n' "$code" "$(msgfmt --statistics --output-file=/dev/null "$file" 2>&1)"
done
