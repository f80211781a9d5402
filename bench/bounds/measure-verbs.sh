#!/usr/bin/env bash
# Peak memory and wall time of each verb of the program for each bounds case, as a Markdown table:
#     bash bench/bounds/measure-verbs.sh [BUILD_DIR] [RUNS]
# Each case is put as widget.json in a data home of its own (XDG_DATA_HOME); each verb runs RUNS times
# (default 3) under /usr/bin/time -v and the medians are shown: "peak MB / seconds". watch is stopped
# with SIGTERM after its first round, so only its memory is shown.
set -euo pipefail
build=${1:-build}
runs=${2:-3}
program="$build/bin/tessaro-widgets"
group=$(grep -A1 TessaroAppGroup "$build/bin/Info.plist" | sed -n 's:.*<string>\(.*\)</string>.*:\1:p')
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bin/bounds_bench" --write-cases="$work/cases" >/dev/null
cases=(sample series_10k series_100k series_1M categories_10k sources_10k names_100k file_at_cap)

verbs=("snapshot --json" "timeline --json" "layout TessaroTotal medium --json"
       "render TessaroSources large -o OUT/x.png" "gallery -o OUT/gallery" "watch -o OUT/live")

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Prints "peak MB / seconds" for one verb with the current data home.
measure() {
    local verb=${1//OUT/$work/out} memory=() times=() i
    for ((i = 0; i < runs; i++)); do
        rm -rf "$work/out" && mkdir -p "$work/out"
        if [[ $verb == watch* ]]; then
            # shellcheck disable=SC2086
            /usr/bin/time -v -o "$work/time" "$program" $verb >"$work/watch-out" 2>/dev/null &
            local timer=$! waited=0
            until grep -q drew "$work/watch-out" 2>/dev/null || ((waited > 300)); do
                sleep 0.1
                waited=$((waited + 1))
            done
            kill -TERM "$(pgrep -P "$timer")" || true
            wait "$timer" || true
        else
            # shellcheck disable=SC2086
            /usr/bin/time -v -o "$work/time" "$program" $verb >/dev/null 2>&1 || true
        fi
        memory+=("$(awk -F': ' '/Maximum resident set size/ { printf "%.1f", $2 / 1024 }' "$work/time")")
        times+=("$(awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0; for (j = 1; j <= n; j++) s = s * 60 + p[j]; printf "%.2f", s }' "$work/time")")
    done
    local mb seconds
    mb=$(printf '%s\n' "${memory[@]}" | median)
    seconds=$(printf '%s\n' "${times[@]}" | median)
    if [[ $1 == watch* ]]; then echo "$mb MB"; else echo "$mb MB / $seconds s"; fi
}

header="| case | file |"
rule="|---|---|"
for verb in "${verbs[@]}"; do
    header+=" \`${verb%% -o*}\` |"
    rule+="---|"
done
echo "$header"
echo "$rule"
for name in "${cases[@]}"; do
    home="$work/home-$name"
    mkdir -p "$home/group-containers/$group"
    cp "$work/cases/$name.json" "$home/group-containers/$group/widget.json"
    size="$(stat -c %s "$work/cases/$name.json" | awk '{ printf "%.1f kB", $1 / 1024 }')"
    row="| $name | $size |"
    for verb in "${verbs[@]}"; do
        row+=" $(XDG_DATA_HOME="$home" measure "$verb") |"
    done
    echo "$row"
done
