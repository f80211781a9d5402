#!/usr/bin/env bash
# Builds the Debian package: out/package/tessaro-widgets_<version>_<arch>.deb, from the Release tree
# build-release/ (made when missing). Its dependencies are the shared libraries the programs use, as
# dpkg-shlibdeps names them. The programs' debug information is left beside it in out/package/debug/.
# Prints the package's path last.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh
dir=${TESSARO_RELEASE_BUILD:-build-release}
# Release, with debug information to split off when installed; configured as scripts/test.sh does, so
# that CI's Release tree serves both. Only what is installed is built.
release=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-g -DTESSARO_BUILD_BENCHMARKS=OFF)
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
root=$stage/root
DESTDIR=$root cmake --install "$dir" --prefix /usr >/dev/null
mkdir -p out/package
rm -rf out/package/debug
mv "$root/usr/lib/debug" out/package/debug

version=$("$dir/bin/tessaro-widgets" --version | awk '{ print $2 }')
architecture=$(dpkg --print-architecture)
# dpkg-shlibdeps reads the package's name from debian/control in its working folder.
mkdir -p "$stage/debian"
printf 'Source: tessaro-widgets\n\nPackage: tessaro-widgets\nArchitecture: any\n' >"$stage/debian/control"
mapfile -t programs < <(find "$root" -type f -perm -u+x -exec sh -c 'head -c4 "$1" | grep -q ELF' _ {} \; -print)
arguments=()
for program in "${programs[@]}"; do
  arguments+=("-e${program#"$stage/"}")
done
depends=$(cd "$stage" && dpkg-shlibdeps -O "${arguments[@]}" | sed -n 's/^shlibs:Depends=//p')
if [ -z "$depends" ]; then
  echo "package: dpkg-shlibdeps found no dependencies" >&2
  exit 1
fi

mkdir -p "$root/DEBIAN"
(cd "$root" && find usr -type f -exec md5sum {} + | sort -k2) >"$root/DEBIAN/md5sums"
cat >"$root/DEBIAN/control" <<CONTROL
Package: tessaro-widgets
Version: $version
Architecture: $architecture
Maintainer: Tessaro widgets team <widgets@tessaro.invalid>
Installed-Size: $(du -sk --exclude=DEBIAN "$root" | cut -f1)
Depends: $depends
Recommends: fonts-inter, fonts-dejavu-core, fonts-noto-cjk, fonts-noto-ui-core
Section: utils
Priority: optional
Homepage: https://tessaro.invalid/
Description: desktop widgets showing this month's spend on developer services
 Three widgets (Monthly total, By category, Top sources) drawn from the widget.json
 that the Tessaro companion application writes into its shared group container.
 The tessaro-widgets command draws them as images, keeps them current, and checks
 why the widgets cannot read the file.
CONTROL
package=out/package/tessaro-widgets_${version}_${architecture}.deb
dpkg-deb --root-owner-group -Zxz --build "$root" "$package" >/dev/null
echo "$package"
