#include "platform/swiftui/LaidOutView.h"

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

} // namespace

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
