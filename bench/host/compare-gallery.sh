#!/usr/bin/env bash
# Whether two builds of the program draw the same gallery, byte for byte: both run `gallery` with the
# clock fixed, under each language (LANG, LC_ALL and LANGUAGE; the locales must exist, see
# scripts/generate-locales.sh) and at each scale, and every PNG is compared. For changes meant to leave
# every pixel where it was (the text set-up, the threads, the encoder's memory).
#     bench/host/compare-gallery.sh BEFORE_PROGRAM AFTER_PROGRAM
#     LANGS="C de_DE ja_JP" SCALES="1 2" bench/host/compare-gallery.sh old/bin/tessaro-widgets build/bin/tessaro-widgets
set -euo pipefail
before=${1:?usage: compare-gallery.sh BEFORE_PROGRAM AFTER_PROGRAM}
after=${2:?usage: compare-gallery.sh BEFORE_PROGRAM AFTER_PROGRAM}
langs=${LANGS:-C en_US de_DE ja_JP ar_EG he_IL zh_TW hi_IN th_TH}
scales=${SCALES:-1 2 3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
kept=${KEEP_DIR:-/tmp/compare-gallery-differences} # where the pairs that differ are copied
mkdir -p "$work/home"
compared=0
differ=0
for lang in $langs; do
  for scale in $scales; do
    for side in before after; do
      program=$before
      [ "$side" = after ] && program=$after
      LANG=$lang.UTF-8 LC_ALL=$lang.UTF-8 LANGUAGE=${lang%%_*} HOME=$work/home \
        "$program" gallery --scale "$scale" --now 2026-10-15T09:30:00.000Z -o "$work/$side-$lang-$scale" >/dev/null
    done
    for image in "$work/before-$lang-$scale"/*.png; do
      compared=$((compared + 1))
      if ! cmp -s "$image" "$work/after-$lang-$scale/$(basename "$image")"; then
        echo "differs: $lang, scale $scale, $(basename "$image")"
        differ=$((differ + 1))
        mkdir -p "$kept"
        cp "$image" "$kept/before-$lang-$scale-$(basename "$image")"
        cp "$work/after-$lang-$scale/$(basename "$image")" "$kept/after-$lang-$scale-$(basename "$image")"
      fi
    done
  done
done
echo "$compared images compared, $differ differ$([ "$differ" -eq 0 ] || echo " (pairs in $kept)")"
[ "$differ" -eq 0 ]
