#!/usr/bin/env bash
# Builds the Debian package and checks it: its contents (the bundle, the link, manual pages, no build
# path inside, stripped programs), then, as root, installs it with dpkg, runs it, and removes it.
set -euo pipefail
cd "$(dirname "$0")/../.."
fail() {
  echo "package test: $*" >&2
  exit 1
}
package=$(bash scripts/package.sh | tail -n 1)
[ -f "$package" ] || fail "no package made"
work=$(mktemp -d)
installed=0
cleanup() {
  if [ "$installed" = 1 ]; then
    dpkg -r tessaro-widgets >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

listing=$(dpkg-deb -c "$package")
for path in ./usr/lib/tessaro-widgets/tessaro-widgets ./usr/lib/tessaro-widgets/Info.plist \
  ./usr/lib/tessaro-widgets/TessaroWidgets.entitlements ./usr/share/man/man1/tessaro-widgets.1.gz \
  ./usr/share/bash-completion/completions/tessaro-widgets; do
  grep -q " $path\$" <<<"$listing" || fail "$path is not in the package"
done
grep -q ' ./usr/bin/tessaro-widgets -> ../lib/tessaro-widgets/tessaro-widgets$' <<<"$listing" ||
  fail "usr/bin/tessaro-widgets is not a link into the bundle"
if grep -q '/usr/lib/debug' <<<"$listing"; then
  fail "debug information is in the package"
fi
grep -q '^ Depends: .*libicu' <(dpkg-deb -I "$package") || fail "the dependencies do not name ICU"

dpkg-deb -x "$package" "$work/tree"
# No path of the build machine: the sources, or the build tree, named anywhere in the files.
if grep -rlF "$(pwd)" "$work/tree"; then
  fail "build paths inside the files above"
fi
while IFS= read -r program; do
  if readelf -S --wide "$program" | grep -qE ' \.(symtab|debug_info) '; then
    fail "$program is not stripped"
  fi
  readelf -S --wide "$program" | grep -q ' .gnu_debuglink ' || fail "$program does not name its debug file"
done < <(find "$work/tree" -type f -perm -u+x -exec sh -c 'head -c4 "$1" | grep -q ELF' _ {} \; -print)

if [ "$(id -u)" -ne 0 ]; then
  echo "package test: contents checked; not root, so dpkg -i and -r were not tried"
  exit 0
fi
if dpkg-query -W tessaro-widgets >/dev/null 2>&1; then
  fail "tessaro-widgets is installed already; not touching it"
fi
installed=1
dpkg -i "$package" >/dev/null || fail "dpkg -i failed"
export XDG_DATA_HOME=$work/data LC_ALL=C
mkdir -p "$XDG_DATA_HOME/group-containers/group.tessaro.shared"
echo '{"updatedAt": "2026-10-15T09:30:00Z"}' >"$XDG_DATA_HOME/group-containers/group.tessaro.shared/widget.json"
set +e
check=$(cd "$work" && tessaro-widgets check)
code=$?
set -e
[ "$code" = 1 ] || fail "check exited $code for a refused file"
grep -q '^bundle: /usr/lib/tessaro-widgets$' <<<"$check" || fail "the installed program found no bundle: $check"
grep -q 'updatedAt: a date needs fractional seconds, line 1, column 15' <<<"$check" || fail "check: $check"
man -w tessaro-widgets >/dev/null 2>&1 || [ ! -x /usr/bin/man ] || fail "man does not find the page"
dpkg -r tessaro-widgets >/dev/null || fail "dpkg -r failed"
installed=0
for path in /usr/bin/tessaro-widgets /usr/lib/tessaro-widgets /usr/share/man/man1/tessaro-widgets.1.gz; do
  [ ! -e "$path" ] && [ ! -L "$path" ] || fail "$path is left after dpkg -r"
done
echo "package test: $package installs, runs, and removes cleanly"
