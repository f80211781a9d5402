#!/usr/bin/python3
"""Prints, as JSON, every accessible object of one running application as a screen reader sees it
over AT-SPI: role, name, description, states and depth, in tree order. The application is the one
whose process id is given. Exits 1 (printing nothing) while no such application is on the bus.

With --listen SECONDS it instead listens that long for changes of that application's descriptions,
as a reader is told of them, and prints them as a JSON list of {name, description}."""

import json
import sys

import pyatspi


def walk(accessible, depth, found):
    if accessible is None or depth > 32:
        return
    found.append({
        "depth": depth,
        "role": accessible.getRoleName(),
        "name": accessible.name or "",
        "description": accessible.description or "",
        "states": sorted(state.value_nick for state in accessible.getState().getStates()),
    })
    for index in range(accessible.childCount):
        walk(accessible.getChildAtIndex(index), depth + 1, found)


def listen(pid, seconds):
    from gi.repository import GLib

    changes = []

    def changed(event):
        source = event.source
        if source is not None and source.get_process_id() == pid:
            text = event.any_data if isinstance(event.any_data, str) else source.description
            changes.append({"name": source.name or "", "description": text or ""})

    pyatspi.Registry.registerEventListener(changed, "object:property-change:accessible-description")
    GLib.timeout_add(int(seconds * 1000), lambda: pyatspi.Registry.stop())
    pyatspi.Registry.start()
    json.dump(changes, sys.stdout, ensure_ascii=False)
    return 0


def main():
    if len(sys.argv) == 4 and sys.argv[2] == "--listen":
        return listen(int(sys.argv[1]), float(sys.argv[3]))
    pid = int(sys.argv[1])
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        if application is not None and application.get_process_id() == pid:
            found = []
            walk(application, 0, found)
            json.dump(found, sys.stdout, ensure_ascii=False)
            return 0
    return 1


if __name__ == "__main__":
    sys.exit(main())
