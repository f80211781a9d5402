#!/usr/bin/env bash
# Builds the compact ICU data packages from ICU's own data: one of the items every run reads
# (common-items.txt) and one for each language given (its locale, currency and unit items, every
# region and script of it). Each item is copied byte for byte by icupkg.
#     make-packages.sh ICUDATA_ARCHIVE ICUPKG OBJCOPY ITEMS_FILE OUT_DIR LANGUAGE...
# Writes OUT_DIR/NAME.dat for each package and OUT_DIR/IcuPackages.cpp, which embeds them.
set -euo pipefail
archive=$1 icupkg=$2 objcopy=$3 common=$4 out=$5
shift 5
work=$out/work
rm -rf "$work"
mkdir -p "$work/items"
# The archive holds one object, icudtNNl_dat.o, whose read-only data is ICU's common package.
member=$(ar t "$archive" | grep -m1 '_dat\.o$')
prefix=${member%_dat.o}
(cd "$work" && ar x "$archive" "$member")
"$objcopy" -O binary -j .rodata "$work/$member" "$work/$prefix.dat"

package() { # NAME LIST: extracts the listed items and packs them as NAME.dat
  local name=$1 list=$2
  rm -rf "$work/items" && mkdir -p "$work/items"
  "$icupkg" -m noslash -x "$list" -d "$work/items" "$work/$prefix.dat" >/dev/null
  (cd "$work/items" && find . -type f -name '*.res' | sed 's|^\./||' | LC_ALL=C sort) >"$work/$name-items.txt"
  [ -s "$work/$name-items.txt" ] || { echo "make-packages: no ICU items for $name" >&2; exit 1; }
  "$icupkg" -tl --ignore-deps --toc_prefix "$prefix" -a "$work/$name-items.txt" -s "$work/items" new \
    "$out/$name.dat" >/dev/null
}

package common "$common"
for language in "$@"; do
  printf '%s\n' "$language.res" "${language}_*.res" "curr/$language.res" "curr/${language}_*.res" \
    "unit/$language.res" "unit/${language}_*.res" >"$work/$language.txt"
  package "$language" "$work/$language.txt"
done
rm -rf "$work"

# The packages embedded in the program, and a list of them. The source names each package's digest, so
# a compiler cache never hands back an object built from other packages.
{
  echo "// Made by platform/foundation/icu/make-packages.sh: ICU's compact packages, embedded."
  echo '#include "platform/foundation/IcuPackages.h"'
  echo
  echo 'asm(R"('
  echo '    .section .rodata.tessaro_icu_packages,"a"'
  for name in common "$@"; do
    echo "    .balign 4096"
    echo "    .globl tessaro_icu_${name}_begin, tessaro_icu_${name}_end"
    echo "    .hidden tessaro_icu_${name}_begin, tessaro_icu_${name}_end"
    echo "tessaro_icu_${name}_begin:"
    echo "    .incbin \"$out/$name.dat\""
    echo "tessaro_icu_${name}_end:"
  done
  echo '    .previous'
  echo ')");'
  echo
  for name in common "$@"; do
    echo "extern \"C\" const unsigned char tessaro_icu_${name}_begin[];"
    echo "extern \"C\" const unsigned char tessaro_icu_${name}_end[];"
  done
  echo
  echo 'namespace foundation {'
  echo 'namespace {'
  for name in common "$@"; do
    echo "[[maybe_unused]] constexpr char kDigest_${name}[] = \"$(sha256sum "$out/$name.dat" | cut -c1-64)\";"
  done
  echo 'constexpr IcuPackage kPackages[] = {'
  for name in common "$@"; do
    language=$name
    [ "$name" = common ] && language=
    echo "    {\"$language\", tessaro_icu_${name}_begin, tessaro_icu_${name}_end},"
  done
  echo '};'
  echo '} // namespace'
  echo
  echo 'std::span<const IcuPackage> icuPackages() {'
  echo '    return kPackages;'
  echo '}'
  echo
  echo '} // namespace foundation'
} >"$out/IcuPackages.cpp"
