#!/usr/bin/python3
# Starts a program and reports when its windows are on screen: the time from the start until every
# given box of the screen differs from what it showed before. X11 reads the root window (GDK); Wayland
# asks grim. Prints "ms" and, with --stderr FILE, keeps the program's stderr there; the program is
# stopped with SIGTERM once it is seen (and a moment later, so its trace is complete).
#     watch-start.py x11|wayland --box X,Y,W,H [--box ...] [--stderr FILE] -- COMMAND...
import argparse
import os
import signal
import subprocess
import sys
import time

parser = argparse.ArgumentParser()
parser.add_argument("display", choices=["x11", "wayland"])
parser.add_argument("--box", action="append", required=True)
parser.add_argument("--stderr", default=os.devnull)
parser.add_argument("--timeout", type=float, default=20)
split = sys.argv.index("--") if "--" in sys.argv else len(sys.argv)
options = parser.parse_args(sys.argv[1:split])
command = sys.argv[split + 1:]
boxes = [tuple(int(v) for v in box.split(",")) for box in options.box]
left = min(b[0] for b in boxes)
top = min(b[1] for b in boxes)
right = max(b[0] + b[2] for b in boxes)
bottom = max(b[1] + b[3] for b in boxes)
width, height = right - left, bottom - top

if options.display == "x11":
    import gi
    gi.require_version("Gdk", "3.0")
    from gi.repository import Gdk
    Gdk.init([])
    root = Gdk.get_default_root_window()

    def grab():
        pixbuf = Gdk.pixbuf_get_from_window(root, left, top, width, height)
        return pixbuf.get_pixels(), pixbuf.get_rowstride(), pixbuf.get_n_channels()
else:
    def grab():
        shot = subprocess.run(["grim", "-t", "ppm", "-g", f"{left},{top} {width}x{height}", "-"],
                              capture_output=True, check=True).stdout
        # P6\nW H\n255\n then RGB
        header_end = 0
        for _ in range(3):
            header_end = shot.index(b"\n", header_end) + 1
        return shot[header_end:], width * 3, 3

# Samples every few pixels of each box: a box is on screen when a third of them changed.
STEP = 6
def samples(image):
    pixels, stride, channels = image
    for (x, y, w, h) in boxes:
        points = []
        for sy in range(y - top + STEP // 2, y - top + h, STEP):
            for sx in range(x - left + STEP // 2, x - left + w, STEP):
                offset = sy * stride + sx * channels
                points.append(bytes(pixels[offset:offset + 3]))
        yield points

before = list(samples(grab()))
with open(options.stderr, "wb") as errors:
    launched = time.time()
    started = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=errors)
    seen = None
    while time.monotonic() - started < options.timeout and process.poll() is None:
        now = list(samples(grab()))
        if all(sum(a != b for a, b in zip(old, new)) * 3 >= len(old) for old, new in zip(before, now)):
            seen = time.monotonic()
            break
        time.sleep(0.002)
    time.sleep(0.3)
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
if seen is None:
    print("never")
    sys.exit(1)
print(f"{(seen - started) * 1000:.0f} {launched:.6f}")
