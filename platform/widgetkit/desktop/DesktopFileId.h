#pragma once

#include <string_view>

namespace widgetkit::desktop {

// Whether `text` is a desktop-file id, such as "org.example.App.desktop": a file name (no folder, no
// leading dot) of letters, digits, "-", "_" and ".", ending in ".desktop". Anything else (a path, a
// command, a name with spaces or quotes) is never handed to the application launcher.
bool isDesktopFileId(std::string_view text);

} // namespace widgetkit::desktop
