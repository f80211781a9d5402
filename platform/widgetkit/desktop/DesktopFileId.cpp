#include "platform/widgetkit/desktop/DesktopFileId.h"

namespace widgetkit::desktop {

namespace {

constexpr std::string_view kEnding = ".desktop";
constexpr std::size_t kLongest = 255; // a file name's limit

bool allowed(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.';
}

} // namespace

bool isDesktopFileId(std::string_view text) {
    if (text.size() <= kEnding.size() || text.size() > kLongest || !text.ends_with(kEnding) ||
        text.front() == '.' || text.front() == '-') {
        return false;
    }
    for (const char c : text) {
        if (!allowed(c)) {
            return false;
        }
    }
    return true;
}

} // namespace widgetkit::desktop
