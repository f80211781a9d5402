#!/usr/bin/env bash
# Installs a build tree into a temporary prefix and runs the installed link as a user would: the bundle
# must be found through the link, and snapshot must read widget.json from the user's data home.
# Usage: install-test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "install test: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$work/prefix" >/dev/null
program=$work/prefix/bin/tessaro-widgets
[ -L "$program" ] || fail "bin/tessaro-widgets is not a symbolic link"
[ "$(readlink "$program")" = ../lib/tessaro-widgets/tessaro-widgets ] || fail "the link leads to $(readlink "$program")"
for file in tessaro-widgets Info.plist TessaroWidgets.entitlements; do
  [ -f "$work/prefix/lib/tessaro-widgets/$file" ] || fail "lib/tessaro-widgets/$file is missing"
done
[ -f "$work/prefix/share/bash-completion/completions/tessaro-widgets" ] || fail "no bash completion"
if grep -q '^TESSARO_BUILD_MAN_PAGES:BOOL=ON' "$build/CMakeCache.txt" && command -v help2man >/dev/null; then
  page=$work/prefix/share/man/man1/tessaro-widgets.1.gz
  [ -f "$page" ] || fail "no manual page"
  zcat "$page" | grep -q '^\.SS check' || fail "the manual page does not describe the verbs"
fi

# A data home of its own, with the file the companion application would write.
export XDG_DATA_HOME=$work/data LC_ALL=C
mkdir -p "$XDG_DATA_HOME/group-containers/group.tessaro.shared"
cat >"$XDG_DATA_HOME/group-containers/group.tessaro.shared/widget.json" <<'JSON'
{"updatedAt": "2026-10-15T09:30:00.000Z", "currency": "EUR", "month": "2026-10", "total": 1234.5,
 "forecast": 2000, "prevMonthTotal": 1800, "budget": null, "sample": false, "series": [10, 20],
 "categories": [], "sources": [{"name": "Installed source", "total": 99, "color": "#3f7bff"}]}
JSON
# Run from elsewhere, through the link, so that only the link can lead the program to its bundle.
cd "$work"
snapshot=$("$program" snapshot --now 2026-10-15T09:31:00.000Z) || fail "snapshot failed"
grep -q '€1,234.50 so far' <<<"$snapshot" || fail "snapshot did not read the file: $snapshot"
grep -q 'Installed source' <<<"$snapshot" || fail "snapshot did not read the file: $snapshot"
"$program" check >/dev/null || fail "check says the widgets cannot read the file"
"$program" --version | grep -q '^tessaro-widgets [0-9]' || fail "no --version"
echo "install test: the installed link read widget.json through its bundle"
