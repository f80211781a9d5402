#!/usr/bin/env bash
# Builds the Debian packages and checks them: their contents (the bundle, the links, manual pages, no
# build path inside, stripped programs), the split (the command line pulls in no GTK; the desktop host
# depends on it), Debian's own checker (lintian: no error, no warning); then, as root, installs them into
# this system with dpkg, checks that what starts the desktop host names programs that exist (the unit
# by systemd-analyze verify, the autostart entry through systemd's own generator, the desktop file),
# runs the programs from PATH, and purges them.
set -euo pipefail
cd "$(dirname "$0")/../.."
fail() {
  echo "package test: $*" >&2
  exit 1
}
mapfile -t packages < <(bash scripts/package.sh | tail -n 2)
widgets=${packages[0]:-}
desktop=${packages[1]:-}
[[ "$widgets" == */tessaro-widgets_*.deb && -f "$widgets" ]] || fail "no tessaro-widgets package made"
[[ "$desktop" == */tessaro-desktop_*.deb && -f "$desktop" ]] || fail "no tessaro-desktop package made"
work=$(mktemp -d)
chmod 755 "$work"
installed=0
cleanup() {
  if [ "$installed" = 1 ]; then
    dpkg --purge tessaro-desktop tessaro-widgets >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# contains PACKAGE PATH...: each path is in the package.
contains() {
  local listing
  listing=$(dpkg-deb -c "$1")
  shift
  for path in "$@"; do
    grep -q " ./${path#/}\$" <<<"$listing" || fail "$path is not in the package"
  done
}
contains "$widgets" /usr/lib/tessaro-widgets/tessaro-widgets /usr/lib/tessaro-widgets/Info.plist \
  /usr/lib/tessaro-widgets/TessaroWidgets.entitlements /usr/share/man/man1/tessaro-widgets.1.gz \
  /usr/share/bash-completion/completions/tessaro-widgets /usr/share/doc/tessaro-widgets/copyright \
  /usr/share/doc/tessaro-widgets/changelog.Debian.gz
contains "$desktop" /usr/lib/tessaro-widgets/tessaro-desktop /usr/share/man/man1/tessaro-desktop.1.gz \
  /usr/lib/systemd/user/tessaro-desktop.service /etc/xdg/autostart/tessaro-desktop.desktop \
  /usr/share/applications/tessaro.Widgets.desktop /usr/share/icons/hicolor/scalable/apps/tessaro.Widgets.svg \
  /usr/share/icons/hicolor/48x48/apps/tessaro.Widgets.png /usr/share/doc/tessaro-desktop/copyright
for program in tessaro-widgets tessaro-desktop; do
  package=$widgets
  [ "$program" = tessaro-desktop ] && package=$desktop
  grep -q " ./usr/bin/$program -> ../lib/tessaro-widgets/$program\$" <(dpkg-deb -c "$package") ||
    fail "usr/bin/$program is not a link into the bundle"
done
if dpkg-deb -c "$widgets" | grep -q 'tessaro-desktop'; then
  fail "the command line's package holds the desktop host"
fi
for package in "$widgets" "$desktop"; do
  if dpkg-deb -c "$package" | grep -qE ' \./usr/lib/debug|\./usr/local'; then
    fail "debug information or /usr/local in $package"
  fi
done
depends=$(dpkg-deb -f "$widgets" Depends)
grep -q 'libicu' <<<"$depends" || fail "the dependencies do not name ICU: $depends"
if grep -qE 'libgtk|libgdk|layer-shell|libwayland' <<<"$depends"; then
  fail "the command line's package pulls in the desktop's toolkit: $depends"
fi
version=$(dpkg-deb -f "$widgets" Version)
grep -q "tessaro-widgets (= $version)" <<<"$(dpkg-deb -f "$desktop" Depends)" ||
  fail "tessaro-desktop does not depend on this tessaro-widgets: $(dpkg-deb -f "$desktop" Depends)"
grep -q 'libgtk-3' <<<"$(dpkg-deb -f "$desktop" Depends)" || fail "tessaro-desktop does not name GTK"

# Debian's checker, as a user (it warns about running as root): no error, no warning.
chmod 644 "$widgets" "$desktop"
cp "$widgets" "$desktop" "$work/"
lintian_as=()
if [ "$(id -u)" -eq 0 ]; then
  lintian_as=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$work")
fi
report=$(cd "$work" && "${lintian_as[@]}" lintian --fail-on none --no-tag-display-limit \
  "$(basename "$widgets")" "$(basename "$desktop")" 2>&1)
if grep -E '^[EW]: ' <<<"$report"; then
  fail "lintian reports the errors or warnings above"
fi

for package in "$widgets" "$desktop"; do
  dpkg-deb -x "$package" "$work/tree"
done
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
for name in tessaro-widgets tessaro-desktop; do
  if dpkg-query -W "$name" >/dev/null 2>&1; then
    fail "$name is installed already; not touching it"
  fi
done
installed=1
dpkg -i "$widgets" "$desktop" >/dev/null || fail "dpkg -i failed"

# Every program the installed files start is there: the unit as systemd reads it, the autostart entry as
# systemd's generator turns it into a unit (it drops an entry whose program is missing), the desktop file.
unit=/usr/lib/systemd/user/tessaro-desktop.service
exec_start=$(sed -n 's/^ExecStart=\([^ ]*\).*/\1/p' "$unit")
[ -x "$exec_start" ] || fail "the unit starts $exec_start, which is not an installed program"
# As the user's service manager reads it (with a runtime folder of its own: no session here).
mkdir -m 700 "$work/runtime"
verified=$(XDG_RUNTIME_DIR=$work/runtime SYSTEMD_LOG_LEVEL=warning systemd-analyze --user verify --man=no "$unit" 2>&1) ||
  fail "systemd-analyze verify: $verified"
[ -z "$verified" ] || fail "systemd-analyze verify: $verified"
for entry in /etc/xdg/autostart/tessaro-desktop.desktop /usr/share/applications/tessaro.Widgets.desktop; do
  program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  [ -x "$(command -v "$program")" ] || fail "$entry starts $program, which is not an installed program"
done
grep -qx 'StartupWMClass=tessaro.Widgets' /usr/share/applications/tessaro.Widgets.desktop ||
  fail "the desktop file does not name the windows' class"
generator=/usr/lib/systemd/user-generators/systemd-xdg-autostart-generator
if [ -x "$generator" ]; then
  mkdir -p "$work/generated"
  XDG_CONFIG_DIRS=/etc/xdg XDG_CONFIG_HOME="$work/none" SYSTEMD_LOG_LEVEL=warning \
    "$generator" "$work/generated" "$work/generated" "$work/generated" 2>"$work/generator.log"
  generated=$work/generated/app-tessaro\\x2ddesktop@autostart.service
  [ -f "$generated" ] || fail "the autostart entry gives no unit: $(cat "$work/generator.log")"
  grep -q "^ExecStart=:$exec_start --session\$" "$generated" || fail "the autostart unit runs: $(grep ExecStart "$generated")"
fi
[ "$(command -v tessaro-desktop)" = /usr/bin/tessaro-desktop ] || fail "tessaro-desktop is not on PATH"
tessaro-desktop --help | grep -q -- '--session' || fail "tessaro-desktop --help from PATH"
man -w tessaro-desktop >/dev/null 2>&1 || [ ! -x /usr/bin/man ] || fail "man does not find tessaro-desktop's page"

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

dpkg -r tessaro-desktop >/dev/null || fail "dpkg -r tessaro-desktop failed"
tessaro-widgets --version >/dev/null || fail "the command line does not run without the desktop host"
dpkg --purge tessaro-desktop tessaro-widgets >/dev/null || fail "dpkg --purge failed"
installed=0
for path in /usr/bin/tessaro-widgets /usr/bin/tessaro-desktop /usr/lib/tessaro-widgets \
  /usr/share/man/man1/tessaro-widgets.1.gz /etc/xdg/autostart/tessaro-desktop.desktop "$unit" \
  /usr/share/applications/tessaro.Widgets.desktop /usr/share/icons/hicolor/scalable/apps/tessaro.Widgets.svg; do
  [ ! -e "$path" ] && [ ! -L "$path" ] || fail "$path is left after dpkg --purge"
done
echo "package test: $(basename "$widgets") and $(basename "$desktop") pass lintian, install, start, run, and purge cleanly"
