#!/usr/bin/env bash
# Builds the Debian packages, split as Debian splits a program with a graphical part:
#   out/package/tessaro-widgets_<version>_<arch>.deb  the command line and the bundle, without GTK
#   out/package/tessaro-desktop_<version>_<arch>.deb  the desktop host, what starts it with the session,
#                                                     its desktop file and icon; depends on the first
# from the Release tree build-release/ (made when missing), configured for the prefix /usr so that every
# path the installed files name is the path they are installed at. Each package's dependencies are the
# shared libraries its programs use, as dpkg-shlibdeps names them. The programs' debug information is
# left beside them in out/package/debug/. Prints the packages' paths last, one a line.
set -euo pipefail
umask 022
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh
dir=${TESSARO_RELEASE_BUILD:-build-release}
# Release, with debug information to split off when installed, for the prefix the package installs to;
# configured as scripts/test.sh configures its test tree, so that in CI that one tree serves both. Only
# what is installed is built.
release=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-g -DCMAKE_INSTALL_PREFIX=/usr)
TESSARO_BUILD_TARGETS=tessaro-widgets bash scripts/build.sh "$dir" "${release[@]}" >&2
# The list is read whole first: with pipefail, grep -q leaving early would fail the pipe on SIGPIPE.
known=$(ninja -C "$dir" -t targets all)
targets=()
for program in tessaro-widgets tessaro-desktop; do
  if grep -q "^$program:" <<<"$known"; then
    targets+=("$program")
    if grep -q "^$program-man:" <<<"$known"; then
      targets+=("$program-man")
    fi
  fi
done
TESSARO_BUILD_TARGETS="${targets[*]}" bash scripts/build.sh "$dir" "${release[@]}" >&2

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p out/package
rm -rf out/package/debug out/package/*.deb

upstream=$("$dir/bin/tessaro-widgets" --version | awk '{ print $2 }')
version=$upstream-1
architecture=$(dpkg --print-architecture)
# The changelog's date: the last commit's, so the same sources give the same package.
epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}
maintainer='Tessaro widgets team <widgets@tessaro.invalid>'
# dpkg-shlibdeps reads the source's name from debian/control in its working folder.
mkdir -p "$stage/debian"
printf 'Source: tessaro-widgets\n\nPackage: tessaro-widgets\nArchitecture: any\n' >"$stage/debian/control"

# build PACKAGE COMPONENT EXTRA-DEPENDS [CONTROL-FIELDS]: installs the component into a root of its own,
# adds the Debian documents, and builds the package; its description is read from stdin.
build() {
  local package=$1 component=$2 extra=$3 fields=${4:-}
  local root=$stage/debian/$package
  DESTDIR=$root cmake --install "$dir" --component "$component" >/dev/null
  if [ -d "$root/usr/lib/debug" ]; then
    mkdir -p out/package/debug
    cp -a "$root/usr/lib/debug/." out/package/debug/
    rm -rf "$root/usr/lib/debug"
  fi
  local doc=$root/usr/share/doc/$package
  mkdir -p "$doc"
  install -m 644 packaging/debian/copyright "$doc/copyright"
  {
    printf 'tessaro-widgets (%s) unstable; urgency=medium\n\n' "$version"
    printf '  * Release %s.\n\n' "$upstream"
    printf ' -- %s  %s\n' "$maintainer" "$(LC_ALL=C date -u -R -d "@$epoch")"
  } | gzip -9n >"$doc/changelog.Debian.gz"
  chmod 644 "$doc/changelog.Debian.gz"
  # Not uploaded to Debian's archive, so its first changelog entry closes no request-for-packaging bug.
  mkdir -p "$root/usr/share/lintian/overrides"
  printf '%s: initial-upload-closes-no-bugs\n' "$package" >"$root/usr/share/lintian/overrides/$package"

  # dpkg-shlibdeps finds the package's folder by its DEBIAN folder.
  mkdir -p "$root/DEBIAN"
  local programs arguments=() depends
  mapfile -t programs < <(find "$root" -type f -perm -u+x -exec sh -c 'head -c4 "$1" | grep -q ELF' _ {} \; -print)
  for program in "${programs[@]}"; do
    arguments+=("-e${program#"$stage/"}")
  done
  depends=$(cd "$stage" && dpkg-shlibdeps -O "${arguments[@]}" | sed -n 's/^shlibs:Depends=//p')
  if [ -z "$depends" ]; then
    echo "package: dpkg-shlibdeps found no dependencies of $package" >&2
    exit 1
  fi

  (cd "$root" && find . -path ./DEBIAN -prune -o -type f -printf '%P\0' | sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"
  if [ -d "$root/etc" ]; then
    (cd "$root" && find etc -type f -printf '/%p\n' | sort) >"$root/DEBIAN/conffiles"
  fi
  {
    printf 'Package: %s\nSource: tessaro-widgets\nVersion: %s\nArchitecture: %s\n' "$package" "$version" "$architecture"
    printf 'Maintainer: %s\nInstalled-Size: %s\n' "$maintainer" "$(du -sk --exclude=DEBIAN "$root" | cut -f1)"
    printf 'Depends: %s\n' "${extra:+$extra, }$depends"
    printf '%s' "$fields"
    printf 'Section: utils\nPriority: optional\nHomepage: https://tessaro.invalid/\n'
    cat
  } >"$root/DEBIAN/control"
  local file=out/package/${package}_${version}_${architecture}.deb
  dpkg-deb --root-owner-group -Zxz --build "$root" "$file" >/dev/null
  built+=("$file")
}

built=()
build tessaro-widgets runtime '' 'Recommends: fonts-inter, fonts-dejavu-core, fonts-noto-cjk, fonts-noto-ui-core
' <<'DESCRIPTION'
Description: widgets showing this month's spend on developer services
 Three widgets (Monthly total, By category, Top sources) drawn from the
 widget.json that the Tessaro companion application writes into its shared
 group container. The tessaro-widgets command draws them as images, keeps
 them current, and checks why the widgets cannot read the file.
 .
 This package holds the command line and the widgets; tessaro-desktop puts
 them on the desktop.
DESCRIPTION
if grep -q '^tessaro-desktop:' <<<"$known"; then
  build tessaro-desktop desktop "tessaro-widgets (= $version)" <<'DESCRIPTION'
Description: Tessaro widgets on the desktop
 Puts the Tessaro widgets (Monthly total, By category, Top sources) on the
 desktop of an X11 or Wayland session, keeps them current as the companion
 application writes new figures, and starts them with the session (an XDG
 autostart entry and a systemd user unit). Right-click a widget for its
 sizes; "Add widgets" opens the gallery.
DESCRIPTION
fi
printf '%s\n' "${built[@]}"
