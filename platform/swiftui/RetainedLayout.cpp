#include "platform/swiftui/RetainedLayout.h"

#include "platform/swiftui/layout/LayoutElement.h"
#include "platform/swiftui/layout/MirroredElement.h"

namespace swiftui {

RetainedLayout::RetainedLayout(const View& view, Rect frame, const Environment& environment,
                               const TextMeasurer& measurer, Tree tree)
    : elements_(std::make_unique<detail::ElementList>()), frame_(detail::finiteRect(frame)), tree_(tree) {
    detail::BuildContext context{measurer, std::nullopt, std::nullopt, 0};
    detail::buildView(view, environment, context, *elements_);
    result_.containerBackground = context.containerBackground;
    if (result_.containerBackground) {
        result_.containerBackground = detail::cleanedColor(*result_.containerBackground);
    }
    // The display list is in left-to-right coordinates; a right-to-left layout is placed as its
    // mirror image.
    if (environment.layoutDirection == LayoutDirection::rightToLeft) {
        *elements_ = detail::mirrored(std::move(*elements_));
    }
    place();
}

RetainedLayout::~RetainedLayout() = default;
RetainedLayout::RetainedLayout(RetainedLayout&&) noexcept = default;
RetainedLayout& RetainedLayout::operator=(RetainedLayout&&) noexcept = default;

bool RetainedLayout::retime(foundation::Date now) {
    if (!detail::retimeEach(*elements_, now)) {
        return false;
    }
    place();
    return true;
}

void RetainedLayout::place() {
    result_.root = LaidOutView{};
    result_.root.kind = "root";
    result_.root.frame = frame_;
    result_.displayList.commands.clear();
    result_.displayList.size = {detail::canvasLength(frame_.maxX()), detail::canvasLength(frame_.maxY())};
    detail::placeOverlaid(*elements_, frame_, ProposedSize::exactly(frame_.size()), Alignment::center,
                          result_.root, result_.displayList);
    if (tree_ == Tree::dropped) {
        result_.root.children = {};
    }
}

} // namespace swiftui
