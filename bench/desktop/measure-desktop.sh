#!/usr/bin/env bash
# Measures the desktop host with five placed widgets on Xvfb: time from start until every window is
# mapped, resident memory, and over IDLE seconds (default 600) its CPU time and wake-ups (context
# switches of all its threads). Usage: bench/desktop/measure-desktop.sh [BUILD_DIR] [IDLE] [WIDGET_JSON]
# Without WIDGET_JSON the widgets show the sample, updated minutes ago: their footers count seconds,
# so two of them are redrawn every second. A file updated days ago is redrawn hourly.
set -euo pipefail
build=$(realpath "${1:-build}")
idle=${2:-600}
home=$(mktemp -d)
display=:$((150 + RANDOM % 50))
pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; rm -rf "$home"; }
trap cleanup EXIT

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
  "$build/bin/tessaro-widgets" snapshot --gallery --json |
    python3 -c 'import json,sys; print(json.dumps(json.load(sys.stdin)["snapshot"]))' > "$file"
fi
cat > "$XDG_CONFIG_HOME/tessaro-widgets/placements.json" <<'JSON'
{"widgets":[
 {"kind":"TessaroTotal","family":"systemSmall","monitor":"screen","x":20,"y":20},
 {"kind":"TessaroTotal","family":"systemMedium","monitor":"screen","x":220,"y":20},
 {"kind":"TessaroCategories","family":"systemMedium","monitor":"screen","x":620,"y":20},
 {"kind":"TessaroSources","family":"systemMedium","monitor":"screen","x":20,"y":420},
 {"kind":"TessaroSources","family":"systemLarge","monitor":"screen","x":420,"y":420}]}
JSON

start=$(date +%s%N)
"$build/bin/tessaro-desktop" >"$home/host.log" 2>&1 & host=$!; pids+=($host)
while [ "$(xdotool search --onlyvisible --name '^Tessaro' 2>/dev/null | wc -l)" -lt 5 ]; do sleep 0.005; done
echo "mapped: $(( ($(date +%s%N) - start) / 1000000 )) ms from start to all five windows mapped"
sleep 2
grep -E 'VmRSS|VmHWM' "/proc/$host/status"

switches() { cat /proc/$host/task/*/status | awk '/ctxt_switches/ {n += $2} END {print n}'; }
cputicks() { awk '{print $14 + $15}' "/proc/$host/stat"; }
s0=$(switches); c0=$(cputicks)
sleep "$idle"
s1=$(switches); c1=$(cputicks)
echo "idle ${idle} s: $((s1 - s0)) context switches (wake-ups), $(( (c1 - c0) * 1000 / $(getconf CLK_TCK) )) ms CPU"
grep -E 'VmRSS' "/proc/$host/status"
