# Prints every push button of the running application named argv[1], as the screen reader reads it
# over AT-SPI: its name, then "focusable" or "not focusable", tab-separated, one a line in tree order.
import sys

import pyatspi


def walk(node, found):
    if node is None:
        return
    if node.getRole() == pyatspi.ROLE_PUSH_BUTTON:
        focusable = node.getState().contains(pyatspi.STATE_FOCUSABLE)
        found.append(f"{node.name}\t{'focusable' if focusable else 'not focusable'}")
    for index in range(node.childCount):
        walk(node.getChildAtIndex(index), found)


found = []
for application in pyatspi.Registry.getDesktop(0):
    if application is not None and application.name == sys.argv[1]:
        walk(application, found)
print("\n".join(found))
