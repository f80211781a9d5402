#include "platform/swiftui/LaidOutView.h"

#include <sstream>

namespace swiftui {

namespace {

void collect(const LaidOutView& view, std::string_view kind, std::vector<const LaidOutView*>& out) {
    if (view.kind == kind) {
        out.push_back(&view);
    }
    for (const LaidOutView& child : view.children) {
        collect(child, kind, out);
    }
}

void write(const LaidOutView& view, int depth, std::ostringstream& out) {
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << view.kind << " (" << view.frame.x << ", "
        << view.frame.y << ", " << view.frame.width << " × " << view.frame.height << ")";
    if (view.kind == "Text") {
        out << ' ' << view.fontSize << "pt \"" << view.text << '"';
    }
    if (!view.identifier.empty()) {
        out << " #" << view.identifier;
    }
    out << '\n';
    for (const LaidOutView& child : view.children) {
        write(child, depth + 1, out);
    }
}

} // namespace

std::string LaidOutView::dump() const {
    std::ostringstream out;
    write(*this, 0, out);
    return out.str();
}

std::vector<const LaidOutView*> LaidOutView::findAll(std::string_view wanted) const {
    std::vector<const LaidOutView*> found;
    collect(*this, wanted, found);
    return found;
}

const LaidOutView* LaidOutView::find(std::string_view wanted) const {
    if (identifier == wanted) {
        return this;
    }
    for (const LaidOutView& child : children) {
        if (const LaidOutView* found = child.find(wanted)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace swiftui
