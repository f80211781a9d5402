# Sourced by the desktop benchmark scripts: what they set up alike, so their figures stay comparable.

# The sample the gallery shows, as the companion would write it, to FILE.
write_sample() { # BUILD FILE
  "$1/bin/tessaro-widgets" snapshot --gallery --json |
    /usr/bin/python3 -c 'import json,sys; print(json.dumps(json.load(sys.stdin)["snapshot"]))' > "$2"
}

# Five widgets placed apart on the screen: a small and a medium Total, a medium Categories, a medium
# and a large Sources.
write_five_placements() { # FILE
  cat > "$1" <<'JSON'
{"widgets":[
 {"kind":"TessaroTotal","family":"systemSmall","monitor":"screen","x":20,"y":20},
 {"kind":"TessaroTotal","family":"systemMedium","monitor":"screen","x":220,"y":20},
 {"kind":"TessaroCategories","family":"systemMedium","monitor":"screen","x":620,"y":20},
 {"kind":"TessaroSources","family":"systemMedium","monitor":"screen","x":20,"y":420},
 {"kind":"TessaroSources","family":"systemLarge","monitor":"screen","x":420,"y":420}]}
JSON
}

# The yardstick's configuration: conky-std showing one line of text on the desktop, redrawn every
# second, nothing else sampled.
write_yardstick_conf() { # FILE
  cat > "$1" <<'CONF'
conky.config = {
  out_to_x = true, out_to_console = false, own_window = true, own_window_type = 'desktop',
  own_window_title = 'yardstick', double_buffer = true, use_xft = true, font = 'DejaVu Sans:size=10',
  alignment = 'bottom_right', update_interval = 1, background = false,
}
conky.text = [[Updated ${time %M} min, ${time %S} sec ago]]
CONF
}
