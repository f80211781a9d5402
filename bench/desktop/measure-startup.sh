#!/usr/bin/env bash
# Measures the desktop host's start with five placed widgets, on Xvfb and on headless sway, each run
# next to its yardstick started on the same server right after it: Debian's conky-std showing one text
# block (as bench/desktop/measure-desktop.sh configures it; on sway it goes through XWayland, started
# beforehand as a session has it). "On screen" is seen in the pixels: the root window read through GDK
# on X11, grim on sway, polled until every widget's box (conky's text box) differs from the ground it
# covered. The host also times its own steps (TESSARO_STARTUP_TRACE=1): process start and linking is
# the time from the launch until its entry, the rest are its steps, the last one "first frame"; what
# follows it is the server putting the frame on screen and the poll seeing it. Medians of RUNS runs
# (default 7), after one run each that is not counted (caches filled).
#     bench/desktop/measure-startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
. "$(dirname "$0")/common.sh"
here=$(dirname "$(realpath "$0")")
build=$(realpath "${1:-build}")
runs=${2:-7}
home=$(mktemp -d)
chmod 755 "$home"
nobody=65534
pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; rm -rf "$home"; }
trap cleanup EXIT

needed=()
command -v conky >/dev/null || needed+=(conky-std)
command -v Xwayland >/dev/null || needed+=(xwayland)
/usr/bin/python3 -c 'import gi; gi.require_version("Gdk", "3.0")' 2>/dev/null || needed+=(python3-gi gir1.2-gtk-3.0)
if [ ${#needed[@]} -gt 0 ]; then
  echo "installing ${needed[*]}" >&2
  apt-get install -y -qq --no-install-recommends "${needed[@]}" >/dev/null
fi

# One home per server: the placements, the shared file and conky's configuration.
prepare() {
  local dir=$1
  mkdir -p "$dir/config/tessaro-widgets" "$dir/data/group-containers/group.tessaro.shared" "$dir/runtime"
  chmod 700 "$dir/runtime"
  write_sample "$build" "$dir/data/group-containers/group.tessaro.shared/widget.json"
  write_five_placements "$dir/config/tessaro-widgets/placements.json"
  write_yardstick_conf "$dir/conky.conf"
}

# Inner boxes of the five widgets (the rounded corners left out), at one pixel a point.
widget_boxes=(--box 40,40,130,130 --box 240,40,324,130 --box 640,40,324,130 --box 40,440,324,130
  --box 440,440,324,342)
conky_display=
results=$home/results.tsv
: > "$results"

# measure SERVER RUN CONKY_BOX ENVIRONMENT... : one host start, then one conky start (on $conky_display
# when set), as the environment's user.
measure() {
  local server=$1 run=$2 conky_box=$3 seen=x11
  shift 3
  local log=$dir/host-$run.log out
  [ "$server" = sway ] && seen=wayland
  out=$("$@" TESSARO_STARTUP_TRACE=1 /usr/bin/python3 "$here/watch-start.py" "$seen" \
    "${widget_boxes[@]}" --stderr "$log" -- "$build/bin/tessaro-desktop")
  if [ "$run" -gt 0 ]; then
    local shown=${out% *} launched=${out#* }
    printf '%s\thost\tstart to all on screen\t%s\n' "$server" "$shown" >> "$results"
    awk -v server="$server" -v launched="$launched" '
      / start-up: entry at / { printf "%s\thost\tprocess start and linking\t%.1f\n", server, ($5 - launched) * 1000 }
      / start-up: / && /\(\+/ { step = $0; sub(/^.*start-up: /, "", step); sub(/ [0-9.]+ ms \(\+.*$/, "", step)
        delta = $0; sub(/^.*\(\+/, "", delta); sub(/ ms\)$/, "", delta)
        if (!seen[step]++) printf "%s\thost\t%s\t%s\n", server, step, delta }' "$log" >> "$results"
  fi
  out=$("$@" ${conky_display:+DISPLAY=$conky_display} /usr/bin/python3 "$here/watch-start.py" "$seen" \
    --box "$conky_box" -- conky -c "$dir/conky.conf")
  if [ "$run" -gt 0 ]; then
    printf '%s\tconky\tstart to all on screen\t%s\n' "$server" "${out% *}" >> "$results"
  fi
}

# X11: Xvfb, no window manager, a client of its own connected all along (a session always has one; the
# server resets when its last client leaves).
dir=$home/x11
prepare "$dir"
for number in $(seq 150 199); do [ -e "/tmp/.X$number-lock" ] || break; done
display=:$number
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 & pids+=($!)
for _ in $(seq 200); do [ -e "/tmp/.X11-unix/X$number" ] && break; sleep 0.05; done
DISPLAY=$display xsetroot -solid '#3a6ea5'
DISPLAY=$display xprop -root -spy >/dev/null 2>&1 & pids+=($!)
dbus-daemon --session --nofork --nopidfile --address="unix:path=$dir/bus" >/dev/null 2>&1 & pids+=($!)
for _ in $(seq 100); do [ -e "$dir/bus" ] && break; sleep 0.05; done
x11_env=(env DISPLAY="$display" WAYLAND_DISPLAY= HOME="$dir" XDG_CONFIG_HOME="$dir/config"
  XDG_DATA_HOME="$dir/data" XDG_RUNTIME_DIR="$dir/runtime" DBUS_SESSION_BUS_ADDRESS="unix:path=$dir/bus"
  LC_ALL=C NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory)
for run in $(seq 0 "$runs"); do
  measure x11 "$run" 1715,1002,200,19 "${x11_env[@]}"
done

# Wayland: headless sway as an unprivileged user, the widgets on layer-shell surfaces.
dir=$home/sway
prepare "$dir"
cat > "$dir/sway.config" <<CONF
output HEADLESS-1 mode 1920x1080 position 0 0 scale 1
output HEADLESS-1 bg #3a6ea5 solid_color
default_border none
focus_follows_mouse no
xwayland force
exec_always env > $dir/sway.env
CONF
chown -R $nobody:$nobody "$dir"
as_nobody=(setpriv --reuid=$nobody --regid=$nobody --clear-groups)
"${as_nobody[@]}" env -i PATH="$PATH" HOME="$dir" XDG_RUNTIME_DIR="$dir/runtime" WLR_BACKENDS=headless \
  WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 sway -c "$dir/sway.config" >"$dir/sway.log" 2>&1 & pids+=($!)
for _ in $(seq 200); do grep -q '^DISPLAY=' "$dir/sway.env" 2>/dev/null && break; sleep 0.05; done
xwayland=$(sed -n 's/^DISPLAY=//p' "$dir/sway.env")
"${as_nobody[@]}" dbus-daemon --session --nofork --nopidfile --address="unix:path=$dir/runtime/bus" \
  >/dev/null 2>&1 & pids+=($!)
for _ in $(seq 100); do [ -e "$dir/runtime/bus" ] && break; sleep 0.05; done
sleep 1 # the background drawn, XWayland up
sway_env=("${as_nobody[@]}" env WAYLAND_DISPLAY=wayland-1 DISPLAY= HOME="$dir" XDG_CONFIG_HOME="$dir/config"
  XDG_DATA_HOME="$dir/data" XDG_RUNTIME_DIR="$dir/runtime" DBUS_SESSION_BUS_ADDRESS="unix:path=$dir/runtime/bus"
  LC_ALL=C NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory)
conky_display=$xwayland # conky is an X client
for run in $(seq 0 "$runs"); do
  measure sway "$run" 1715,1002,200,19 "${sway_env[@]}"
done

/usr/bin/python3 - "$results" "$runs" <<'PY'
import collections, statistics, sys
values = collections.defaultdict(list)
order = []
for line in open(sys.argv[1]):
    server, program, step, value = line.rstrip("\n").split("\t")
    key = (server, program, step)
    if key not in values:
        order.append(key)
    values[key].append(float(value))
print(f"medians of {sys.argv[2]} runs, ms")
print(f"{'':48} {'Xvfb':>12} {'sway':>12}")
steps = [step for (server, program, step) in order if server == "x11" and program == "host" and step != "start to all on screen"]
def cell(server, program, step):
    found = values.get((server, program, step))
    return f"{statistics.median(found):12.1f}" if found else f"{'-':>12}"
for step in steps:
    print(f"{'host: ' + step:48} {cell('x11', 'host', step)} {cell('sway', 'host', step)}")
for program, name in (("host", "tessaro-desktop, 5 widgets"), ("conky", "conky-std, 1 text block")):
    print(f"{name + ': start to on screen':48} {cell('x11', program, 'start to all on screen')} {cell('sway', program, 'start to all on screen')}")
    for server in ("x11", "sway"):
        found = values.get((server, program, "start to all on screen"), [])
        print(f"{'':6}{server} runs: {' '.join(str(int(v)) for v in found)}")
PY
