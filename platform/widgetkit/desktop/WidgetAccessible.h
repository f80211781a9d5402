#pragma once

#include <gtk/gtk.h>
#include <string>

namespace widgetkit::desktop {

// A toplevel window that screen readers see as a read-only panel (role panel, state read-only)
// rather than as an application's frame: what a widget window is to them.
GtkWidget* readableWindowNew();

// Tells screen readers the widget's name and what it shows. A text that reads as before is not set
// again, so a redraw that changes nothing a reader is told announces nothing.
void describeToReaders(GtkWidget* window, const std::string& name, const std::string& description);

} // namespace widgetkit::desktop
