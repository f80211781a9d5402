#include "platform/swiftui/LocalizedStringKey.h"

#include <cstddef>
#include <filesystem>
#include <libintl.h>
#include <system_error>

namespace swiftui {

namespace {

constexpr const char* kDomain = "tessaro-widgets";

// The translations sit in "locale" beside the program, whatever the working directory.
void bindDomainOnce() {
    static const bool bound = [] {
        std::error_code error;
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
        if (!error) {
            const std::string folder = (program.parent_path() / "locale").string();
            bindtextdomain(kDomain, folder.c_str());
        }
        bind_textdomain_codeset(kDomain, "UTF-8");
        return true;
    }();
    (void)bound;
}

// Reads the digits of a "%N$@" placeholder starting at `position` (just after the "%"); returns the
// argument number and moves `position` past the "@", or returns 0 when there is no such placeholder.
std::size_t positionalIndex(const std::string& format, std::size_t& position) {
    std::size_t cursor = position;
    std::size_t index = 0;
    while (cursor < format.size() && format[cursor] >= '0' && format[cursor] <= '9' && index < 1000) {
        index = index * 10 + static_cast<std::size_t>(format[cursor] - '0');
        ++cursor;
    }
    if (cursor == position || index == 0 || cursor + 1 >= format.size() || format[cursor] != '$' ||
        format[cursor + 1] != '@') {
        return 0;
    }
    position = cursor + 2;
    return index;
}

} // namespace

LocalizedStringKey::LocalizedStringKey(std::string key, std::vector<std::string> arguments)
    : key_(std::move(key)), arguments_(std::move(arguments)) {}

std::string LocalizedStringKey::resolved() const {
    // An empty message id would fetch the catalogue's header instead of a translation.
    if (key_.empty()) {
        return interpolate(key_, arguments_);
    }
    bindDomainOnce();
    const char* translated = dgettext(kDomain, key_.c_str());
    return interpolate(translated != nullptr ? std::string(translated) : key_, arguments_);
}

std::string interpolate(const std::string& format, const std::vector<std::string>& arguments) {
    std::string result;
    result.reserve(format.size());
    std::size_t next = 0;
    std::size_t i = 0;
    while (i < format.size()) {
        if (format[i] != '%' || i + 1 >= format.size()) {
            result += format[i++];
            continue;
        }
        if (format[i + 1] == '%') {
            result += '%';
            i += 2;
        } else if (format[i + 1] == '@') {
            if (next < arguments.size()) {
                result += arguments[next];
            }
            ++next;
            i += 2;
        } else {
            std::size_t position = i + 1;
            const std::size_t index = positionalIndex(format, position);
            if (index == 0) {
                result += format[i++];
                continue;
            }
            if (index <= arguments.size()) {
                result += arguments[index - 1];
            }
            i = position;
        }
    }
    return result;
}

} // namespace swiftui
