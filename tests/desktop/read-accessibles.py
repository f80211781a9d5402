#!/usr/bin/python3
"""Prints, as JSON, every accessible object of one running application as a screen reader sees it
over AT-SPI: role, name, description, states and depth, in tree order. The application is the one
whose process id is given. Exits 1 (printing nothing) while no such application is on the bus."""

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


def main():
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
