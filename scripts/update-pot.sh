#!/usr/bin/env bash
# Regenerates po/tessaro-widgets.pot, the template of every text the program shows through
# LocalizedStringKey, from the sources. After it, `msgmerge --update po/LANG.po po/tessaro-widgets.pot`
# brings a catalogue up to date. With --output FILE it writes there instead (the tests compare).
set -euo pipefail
cd "$(dirname "$0")/.."

output=po/tessaro-widgets.pot
if [ "${1:-}" = --output ]; then
  output=$2
fi

# Every C++ source of the program, in a fixed order so the template only changes with the texts.
mapfile -t sources < <(find data timeline views widgets platform desktop -name '*.cpp' -o -name '*.h' 2>/dev/null | LC_ALL=C sort)

# Locations name the file only, so moving a line does not change the template. (xgettext warns that no
# bug address is given; there is none to give.)
xgettext --language=C++ --from-code=UTF-8 --keyword= --keyword=LocalizedStringKey \
  --add-comments=TRANSLATORS: --sort-by-file --add-location=file --no-wrap \
  --package-name=tessaro-widgets --output="$output" "${sources[@]}" 2> >(grep -v -e 'msgid-bugs-address' \
  -e 'If you are using a' -e 'MSGID_BUGS_ADDRESS' >&2)
# The creation date would make every run a change.
sed -i '/^"POT-Creation-Date:/d' "$output"
