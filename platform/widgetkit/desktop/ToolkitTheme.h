#pragma once

namespace widgetkit::desktop {

// The toolkit's theme while the host runs. Widget windows paint every pixel themselves, so the desktop's
// theme (its style sheet, parsed into about 1.7 MB of style data, and the toolkit's code that matches
// it) only serves the menu and the gallery: the host styles with a bare theme of no rules and puts the
// desktop's theme back while one of those is open. A theme the user names in GTK_THEME wins over both,
// as the toolkit decides, and is left alone. Over any theme, the menu's size marks are drawn without the
// theme's SVG pictures, so no menu loads an SVG renderer.
class ToolkitTheme {
public:
    // Before the toolkit starts: the bare theme becomes the toolkit's first theme (through GTK_THEME,
    // which the toolkit reads when it opens the display), unless the user named one. True when it did:
    // the caller takes GTK_THEME away again once the display is open, so programs the host opens get
    // the user's environment.
    static bool startBare();

    // Once the display is open and GTK_THEME is back as the user set it: the menu's marks, and the bare
    // theme unless the user named one.
    ToolkitTheme();
    ToolkitTheme(const ToolkitTheme&) = delete;
    ToolkitTheme& operator=(const ToolkitTheme&) = delete;

    // A window styled by the theme is about to be built, or has gone: the desktop's theme is in use
    // while any is open.
    void hold();
    void release();

private:
    void useBare(bool bare);

    bool switches_; // false when the user's GTK_THEME decides
    int holders_ = 0;
};

} // namespace widgetkit::desktop
