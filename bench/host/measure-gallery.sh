#!/usr/bin/env bash
# Measures `tessaro-widgets gallery` next to its yardstick in the same run: plain_cairo_baseline, five
# widget-like images drawn with Cairo and Pango and written with Cairo's PNG writer. For each build tree
# given (default: build): the median wall time of each under hyperfine (both commands in one hyperfine
# run, so they share the machine's load), their mean user + system CPU, the median and range of their
# peak resident memory (/usr/bin/time, runs alternated), and the gallery's wall time as a share of the
# yardstick's. The targets: peak RSS at most 20 MB, wall time at most 0.4 of the yardstick's.
#     bench/host/measure-gallery.sh [BUILD_DIR...]
#     RUNS=60 RSS_RUNS=15 bench/host/measure-gallery.sh build build-static
# No widget.json (an empty home), so the gallery shows the sample; the language is the caller's
# (LANG=ja_JP.UTF-8 bench/host/measure-gallery.sh measures the Japanese gallery).
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${RUNS:-40}
rss_runs=${RSS_RUNS:-9}
[ $# -gt 0 ] || set -- build

missing=()
command -v hyperfine >/dev/null || missing+=(hyperfine)
[ -x /usr/bin/time ] || missing+=(time)
command -v jq >/dev/null || missing+=(jq)
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing ${missing[*]}" >&2
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/gallery" "$work/yardstick"
export HOME=$work/home XDG_DATA_HOME=$work/home/data XDG_CONFIG_HOME=$work/home/config \
  XDG_CACHE_HOME=$work/home/cache

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
# Peak resident memory of RSS_RUNS runs of each, alternated: "median (min–max)" in MB.
peak_rss() {
  local file=$1
  sort -n "$file" | awk '{v[NR] = $1 / 1024} END {printf "%.1f MB (%.1f–%.1f)", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2, v[1], v[NR]}'
}

for tree in "$@"; do
  gallery=("$tree/bin/tessaro-widgets" gallery -o "$work/gallery")
  yardstick=("$tree/bin/plain_cairo_baseline" "$work/yardstick")
  for program in "${gallery[0]}" "${yardstick[0]}"; do
    [ -x "$program" ] || { echo "$program: not built" >&2; exit 1; }
  done
  "${gallery[@]}" >/dev/null
  "${yardstick[@]}"

  hyperfine -N -w 5 -r "$runs" --export-json "$work/times.json" --style none \
    "${gallery[*]}" "${yardstick[*]}" >/dev/null
  seconds() { jq -r ".results[$1].$2" "$work/times.json"; }
  : >"$work/gallery.rss"
  : >"$work/yardstick.rss"
  for _ in $(seq "$rss_runs"); do
    /usr/bin/time -f %M -a -o "$work/gallery.rss" "${gallery[@]}" >/dev/null
    /usr/bin/time -f %M -a -o "$work/yardstick.rss" "${yardstick[@]}"
  done

  gallery_ms=$(awk -v s="$(seconds 0 median)" 'BEGIN {printf "%.1f", s * 1000}')
  yardstick_ms=$(awk -v s="$(seconds 1 median)" 'BEGIN {printf "%.1f", s * 1000}')
  gallery_cpu=$(awk -v u="$(seconds 0 user)" -v s="$(seconds 0 system)" 'BEGIN {printf "%.1f", (u + s) * 1000}')
  yardstick_cpu=$(awk -v u="$(seconds 1 user)" -v s="$(seconds 1 system)" 'BEGIN {printf "%.1f", (u + s) * 1000}')
  gallery_peak=$(median <"$work/gallery.rss")
  ratio=$(awk -v g="$gallery_ms" -v y="$yardstick_ms" 'BEGIN {printf "%.2f", g / y}')

  runtime=shared
  ldd "${gallery[0]}" | grep libicuuc >/dev/null || runtime=static # grep -q would end ldd early: a broken pipe
  echo "== $tree (ICU and C++ runtime: $runtime; LANG=${LANG:-unset}; $runs timed runs, $rss_runs for memory; load $(cut -d' ' -f1-3 /proc/loadavg))"
  printf '%-24s %14s %16s %24s\n' "" "median wall" "user+sys CPU" "peak RSS"
  printf '%-24s %11s ms %13s ms %24s\n' "gallery" "$gallery_ms" "$gallery_cpu" "$(peak_rss "$work/gallery.rss")"
  printf '%-24s %11s ms %13s ms %24s\n' "yardstick" "$yardstick_ms" "$yardstick_cpu" "$(peak_rss "$work/yardstick.rss")"
  awk -v r="$ratio" -v p="$gallery_peak" 'BEGIN {
    printf "gallery / yardstick wall: %s (target at most 0.40: %s); gallery peak RSS %.1f MB (target at most 20 MB: %s)\n",
      r, (r <= 0.40) ? "met" : "not met", p / 1024, (p / 1024 <= 20) ? "met" : "not met" }'
done
