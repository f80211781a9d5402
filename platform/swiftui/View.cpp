#include "platform/swiftui/View.h"

#include "platform/swiftui/layout/LayoutElement.h"
#include "platform/swiftui/layout/MirroredElement.h"

namespace swiftui {

View::View() = default;

namespace detail {

namespace {

class EnvironmentNode final : public ViewNode {
public:
    EnvironmentNode(View content, std::function<void(Environment&)> change)
        : content_(std::move(content)), change_(std::move(change)) {}

    void build(const Environment& environment, BuildContext& context, ElementList& out) const override {
        Environment changed = environment;
        if (change_) {
            change_(changed);
        }
        if (changed.layoutDirection == environment.layoutDirection) {
            buildView(content_, changed, context, out);
            return;
        }
        // The direction turns around here: the content is mirrored within its own place.
        ElementList built;
        buildView(content_, changed, context, built);
        ElementList turned = mirrored(std::move(built));
        for (auto& element : turned.elements()) {
            out.add(std::move(element));
        }
    }

private:
    View content_;
    std::function<void(Environment&)> change_;
};

class ContainerBackgroundNode final : public ViewNode {
public:
    ContainerBackgroundNode(View content, Color color) : content_(std::move(content)), color_(color) {}

    void build(const Environment& environment, BuildContext& context, ElementList& out) const override {
        if (!context.containerBackground) {
            context.containerBackground = color_;
        }
        buildView(content_, environment, context, out);
    }

private:
    View content_;
    Color color_;
};

class IdentifierNode final : public ViewNode {
public:
    IdentifierNode(View content, std::string identifier)
        : content_(std::move(content)), identifier_(std::move(identifier)) {}

    void build(const Environment& environment, BuildContext& context, ElementList& out) const override {
        ElementList built;
        buildView(content_, environment, context, built);
        for (auto& element : built.elements()) {
            // An identifier set closer to the element stays.
            if (element->identifier().empty()) {
                element->setIdentifier(identifier_);
            }
            out.add(std::move(element));
        }
    }

private:
    View content_;
    std::string identifier_;
};

} // namespace

void buildView(const View& view, const Environment& environment, BuildContext& context, ElementList& out) {
    if (!view.node() || context.depth >= kMaxBuildDepth) {
        return;
    }
    ++context.depth;
    view.node()->build(environment, context, out);
    --context.depth;
}

void buildBody(const View& body, const Environment& environment, BuildContext& context, ElementList& out) {
    buildView(body, environment, context, out);
}

View withEnvironment(View content, std::function<void(Environment&)> change) {
    return View(std::make_shared<const EnvironmentNode>(std::move(content), std::move(change)));
}

View withContainerBackground(View content, Color color, ContainerBackgroundPlacement /*placement*/) {
    return View(std::make_shared<const ContainerBackgroundNode>(std::move(content), color));
}

View withIdentifier(View content, std::string identifier) {
    return View(std::make_shared<const IdentifierNode>(std::move(content), std::move(identifier)));
}

} // namespace detail

} // namespace swiftui
