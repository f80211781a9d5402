#!/usr/bin/env bash
# The desktop host with five placed widgets over a simulated day on Xvfb: its clock runs PACE times as
# fast as the wall's (libfaketime, installed here when missing; the main loop's timeouts shrink with
# it), the companion's file is written again every simulated minute (a fresh updatedAt and total, so
# footers count seconds and every widget changes), and every 15 simulated minutes all timelines are
# reloaded over the bus. Prints the host's memory by mapping at the start and at the end, and its
# resident and anonymous memory every simulated hour.
#     bench/desktop/measure-day.sh [BUILD_DIR] [HOURS] [PACE]
# HOURS defaults to 24 and PACE to 120 (a day in 12 minutes); HOURS=0 only measures the start.
# ATTACH, when set, is a command given the host's process id once the start is measured, and run
# beside it for the day: ATTACH="heaptrack -o FILE -p" records what the host allocates and frees
# (heaptrack started with the host fails beside libfaketime; attached, it does not).
set -euo pipefail
. "$(dirname "$0")/common.sh"
here=$(dirname "$(realpath "$0")")
build=$(realpath "${1:-build}")
hours=${2:-24}
pace=${3:-120}
home=$(mktemp -d)
display=:$((200 + RANDOM % 50))
pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; rm -rf "$home"; }
trap cleanup EXIT

faketime=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
if [ ! -e "$faketime" ]; then
  echo "installing libfaketime, the moved clock" >&2
  apt-get install -y -qq --no-install-recommends libfaketime >/dev/null
fi

Xvfb "$display" -screen 0 1920x1080x24 -br -nolisten tcp >/dev/null 2>&1 & pids+=($!)
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.05; done
export DISPLAY=$display WAYLAND_DISPLAY= XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data HOME=$home \
  LC_ALL=C NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory
dbus-daemon --session --nofork --nopidfile --address="unix:path=$home/bus" >/dev/null 2>&1 & pids+=($!)
for _ in $(seq 100); do [ -e "$home/bus" ] && break; sleep 0.05; done
export DBUS_SESSION_BUS_ADDRESS=unix:path=$home/bus
container=$XDG_DATA_HOME/group-containers/group.tessaro.shared
mkdir -p "$XDG_CONFIG_HOME/tessaro-widgets" "$container"
write_sample "$build" "$home/sample.json"
write_five_placements "$XDG_CONFIG_HOME/tessaro-widgets/placements.json"

# The simulated day starts at a fixed instant; the script reckons the host's clock from the wall's.
day_start=$(date -u -d '2026-10-15 06:00:00' +%s)
wall_start=0
simulated() { awk -v s="$day_start" -v w="$wall_start" -v p="$pace" -v n="$(date +%s.%N)" \
  'BEGIN {printf "%d", s + (n - w) * p}'; }
# The companion's write: the sample with this minute's updatedAt and a total that moves, renamed over.
write_file() {
  local now=$1
  python3 - "$home/sample.json" "$container/widget.json" "$now" <<'PY'
import json, os, sys, time
snapshot = json.load(open(sys.argv[1]))
now = int(sys.argv[3])
snapshot["updatedAt"] = time.strftime("%Y-%m-%dT%H:%M:%S.000Z", time.gmtime(now))
snapshot["total"] = round(snapshot["total"] + (now // 60 % 1440) * 0.37, 2)
with open(sys.argv[2] + ".tmp", "w") as out:
    json.dump(snapshot, out)
os.rename(sys.argv[2] + ".tmp", sys.argv[2])
PY
}
write_file "$day_start"

mapped() { xdotool search --onlyvisible --class '^tessaro\.Widgets$' 2>/dev/null | wc -l; }
wall_start=$(date +%s.%N)
LD_PRELOAD=$faketime FAKETIME="@2026-10-15 06:00:00 x$pace" \
  "$build/bin/tessaro-desktop" >"$home/host.log" 2>&1 & host=$!; pids+=($host)
while [ "$(mapped)" -lt 5 ]; do sleep 0.01; done
sleep 2

memory() { awk -v key="$2" '$1 == key ":" {printf "%.1f", $2 / 1024}' "/proc/$1/smaps_rollup"; }
echo "== start: by mapping (kB)"
"$here/memory-by-mapping.sh" "$host" "${FILES:-4}"
[ "$hours" = 0 ] && exit 0
if [ -n "${ATTACH:-}" ]; then
  read -r -a attach <<<"$ATTACH"
  "${attach[@]}" "$host" >"$home/attach.log" 2>&1 & pids+=($!)
  sleep 5
fi

end=$((day_start + hours * 3600))
next_write=$((day_start + 60)) next_reload=$((day_start + 900)) next_report=$((day_start + 3600))
echo "== simulated hour, resident MB, anonymous MB"
printf '%4d %6s %6s\n' 0 "$(memory $host Rss)" "$(memory $host Anonymous)"
while now=$(simulated) && [ "$now" -lt "$end" ]; do
  kill -0 "$host" 2>/dev/null || { echo "the host ended; its log:" >&2; cat "$home/host.log" >&2; exit 1; }
  if [ "$now" -ge "$next_write" ]; then
    write_file "$now"
    next_write=$((next_write + 60))
  fi
  if [ "$now" -ge "$next_reload" ]; then
    gdbus call --session --dest tessaro.Widgets --object-path /tessaro/Widgets \
      --method tessaro.Widgets.ReloadAllTimelines >/dev/null
    next_reload=$((next_reload + 900))
  fi
  if [ "$now" -ge "$next_report" ]; then
    printf '%4d %6s %6s\n' $(((now - day_start) / 3600)) "$(memory $host Rss)" "$(memory $host Anonymous)"
    next_report=$((next_report + 3600))
  fi
  sleep 0.05
done
echo "== end: by mapping (kB)"
"$here/memory-by-mapping.sh" "$host" "${FILES:-4}"
if [ -s "$home/host.log" ]; then
  echo "== the host's messages (last 5 lines)"
  tail -n 5 "$home/host.log"
fi
