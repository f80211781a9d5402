#!/usr/bin/env bash
# Regenerates widgets/link-order.txt: the functions of the program that a gallery run executes, which
# the program's link lays out side by side so that the pages of code a run touches are few (see
# widgets/CMakeLists.txt). Run it after changes that move much code; a stale list costs memory, never
# correctness. Needs valgrind (not installed by bootstrap: it is only for this).
set -euo pipefail
cd "$(dirname "$0")/.."
command -v valgrind >/dev/null || { echo "link-order: needs valgrind (apt-get install valgrind)" >&2; exit 1; }
bash scripts/build.sh build >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
valgrind --tool=callgrind --demangle=no --callgrind-out-file="$work/profile" \
  build/bin/tessaro-widgets gallery -o "$work/gallery" >/dev/null 2>&1
# A profile names each object and function once in full, then by number; keep the functions whose
# costs are booked to the program itself.
python3 - "$work/profile" >widgets/link-order.txt <<'PY'
import re, sys
objects, functions, hot, current = {}, {}, set(), None
for line in open(sys.argv[1]):
    m = re.match(r"^(c?ob)=\((\d+)\)(?: (.*))?$", line.rstrip("\n"))
    if m:
        if m.group(3):
            objects[m.group(2)] = m.group(3)
        if m.group(1) == "ob":
            current = objects.get(m.group(2), "")
        continue
    m = re.match(r"^(c?fn)=\((\d+)\)(?: (.*))?$", line.rstrip("\n"))
    if m:
        if m.group(3):
            functions[m.group(2)] = m.group(3)
        if m.group(1) == "fn" and current.endswith("/tessaro-widgets"):
            hot.add(re.sub(r"'\d+$", "", functions[m.group(2)]))
print("\n".join(sorted(name for name in hot if not name.startswith(("0x", "(")))))
PY
echo "link-order: $(wc -l <widgets/link-order.txt) functions in widgets/link-order.txt"
