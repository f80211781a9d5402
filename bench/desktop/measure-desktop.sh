#!/usr/bin/env bash
# Measures the desktop host with five placed widgets on Xvfb next to its yardstick on the same X server
# at the same time: Debian's conky-std showing one text block updated every second (installed here when
# missing; nothing else installs it). For each: time from start until its windows are mapped, resident
# and anonymous memory (smaps_rollup), and over IDLE seconds (default 120) its CPU time and wake-ups
# (context switches of all its threads).
#     bench/desktop/measure-desktop.sh [BUILD_DIR] [IDLE] [WIDGET_JSON]
# Without WIDGET_JSON the widgets show the sample, updated minutes ago: their footers count seconds,
# so two of them change every second. A file updated days ago is redrawn hourly.
set -euo pipefail
. "$(dirname "$0")/common.sh"
build=$(realpath "${1:-build}")
idle=${2:-120}
home=$(mktemp -d)
# A display no other server holds (two runs side by side, or a server a killed run left behind).
display=:150
while [ -e "/tmp/.X${display#:}-lock" ] || [ -e "/tmp/.X11-unix/X${display#:}" ]; do display=:$((${display#:} + 1)); done
pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; rm -rf "$home"; }
trap cleanup EXIT

if ! command -v conky >/dev/null; then
  echo "installing conky-std, the yardstick" >&2
  apt-get install -y -qq --no-install-recommends conky-std >/dev/null
fi

Xvfb "$display" -screen 0 1920x1080x24 -br -nolisten tcp >/dev/null 2>&1 & pids+=($!)
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.05; done
export DISPLAY=$display WAYLAND_DISPLAY= XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data HOME=$home \
  LC_ALL=C NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory
dbus-daemon --session --nofork --nopidfile --address="unix:path=$home/bus" >/dev/null 2>&1 & pids+=($!)
for _ in $(seq 100); do [ -e "$home/bus" ] && break; sleep 0.05; done
export DBUS_SESSION_BUS_ADDRESS=unix:path=$home/bus
mkdir -p "$XDG_CONFIG_HOME/tessaro-widgets" "$XDG_DATA_HOME/group-containers/group.tessaro.shared"
file=$XDG_DATA_HOME/group-containers/group.tessaro.shared/widget.json
if [ -n "${3:-}" ]; then
  cp "$3" "$file"
else
  write_sample "$build" "$file"
fi
write_five_placements "$XDG_CONFIG_HOME/tessaro-widgets/placements.json"
write_yardstick_conf "$home/conky.conf"

mapped() { xdotool search --onlyvisible "$@" 2>/dev/null | wc -l; }
start=$(date +%s%N)
"$build/bin/tessaro-desktop" >"$home/host.log" 2>&1 & host=$!; pids+=($host)
# Gives up after a minute rather than poll a server for ever.
wait_for() { # WHAT COUNT XDOTOOL-ARGS...
  local what=$1 count=$2 deadline=$((SECONDS + 60))
  shift 2
  while [ "$(mapped "$@")" -lt "$count" ]; do
    [ $SECONDS -lt $deadline ] || { echo "$what: no window after 60 s" >&2; exit 1; }
    sleep 0.005
  done
}
wait_for tessaro-desktop 5 --class '^tessaro\.Widgets$'
host_start=$(( ($(date +%s%N) - start) / 1000000 ))
start=$(date +%s%N)
conky -c "$home/conky.conf" >"$home/conky.log" 2>&1 & conky=$!; pids+=($conky)
wait_for conky 1 --name '^yardstick$'
conky_start=$(( ($(date +%s%N) - start) / 1000000 ))
sleep 2

switches() { cat /proc/"$1"/task/*/status | awk '/ctxt_switches/ {n += $2} END {print n}'; }
# Time on a CPU of all its threads in µs, from the scheduler's own clock (schedstat): the user and
# system times of /proc/PID/stat are counted in whole clock ticks (10 ms here), too coarse for a
# process that runs well under a millisecond at a time.
cpu_us() { cat /proc/"$1"/task/*/schedstat | awk '{n += $1} END {printf "%d", n / 1000}'; }
memory() { awk -v key="$2" '$1 == key ":" {printf "%.1f MB", $2 / 1024}' "/proc/$1/smaps_rollup"; }
row() { printf '%-44s %22s   %s\n' "$1" "$2" "$3"; }

hs0=$(switches $host); hc0=$(cpu_us $host); cs0=$(switches $conky); cc0=$(cpu_us $conky)
if [ -n "${TESSARO_PERF_DATA:-}" ]; then
  # Where the host's CPU goes over the same seconds (perf report -i FILE); the figures include perf's cost.
  perf record -q -F 2000 --call-graph dwarf,16384 -o "$TESSARO_PERF_DATA" -p "$host" -- sleep "$idle" 2>/dev/null
else
  sleep "$idle"
fi
hs1=$(switches $host); hc1=$(cpu_us $host); cs1=$(switches $conky); cc1=$(cpu_us $conky)

row "" "tessaro-desktop, 5" "conky-std, 1 text block"
row "start to windows mapped" "$host_start ms" "$conky_start ms"
ms() { awk -v us="$1" 'BEGIN {printf "%.1f ms", us / 1000}'; }
row "CPU over ${idle} s" "$(ms $((hc1 - hc0)))" "$(ms $((cc1 - cc0)))"
row "wake-ups (context switches) over ${idle} s" "$((hs1 - hs0))" "$((cs1 - cs0))"
row "resident memory (Rss)" "$(memory $host Rss)" "$(memory $conky Rss)"
row "anonymous memory (Anonymous)" "$(memory $host Anonymous)" "$(memory $conky Anonymous)"
