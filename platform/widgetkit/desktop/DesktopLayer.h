#pragma once

#include "platform/widgetkit/desktop/DesktopBackend.h"

#include <gtk/gtk.h>

namespace widgetkit::desktop {

// Puts a widget's window on the desktop's layer for `backend`, before it is first shown: below normal
// windows and above a desktop shell's own desktop window, on every workspace, out of the taskbar, pager
// and switcher, and never taking keyboard focus or activation from the window that has it.
void keepOnDesktop(GtkWindow* window, DesktopBackend backend);

} // namespace widgetkit::desktop
