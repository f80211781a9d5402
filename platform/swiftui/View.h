#pragma once

#include "platform/swiftui/Color.h"
#include "platform/swiftui/ContainerBackgroundPlacement.h"
#include "platform/swiftui/Environment.h"
#include "platform/swiftui/Font.h"
#include "platform/swiftui/FrameParameters.h"

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace swiftui {

class View;

namespace detail {

struct BuildContext;
class ElementList;

// One immutable node of a view tree. Building turns it, in an environment, into layout elements
// (none, one, or several for a group); the layout engine is the only caller.
class ViewNode {
public:
    virtual ~ViewNode() = default;
    virtual void build(const Environment& environment, BuildContext& context, ElementList& out) const = 0;
};

void buildView(const View& view, const Environment& environment, BuildContext& context, ElementList& out);
View framed(View content, const FrameParameters& frame);
View withEnvironment(View content, std::function<void(Environment&)> change);
View withContainerBackground(View content, Color color, ContainerBackgroundPlacement placement);
View withIdentifier(View content, std::string identifier);

} // namespace detail

// The modifiers every view has, the built-in ones and the composite ones alike. Each returns a new view
// that wraps this one; nothing is changed in place.
template <typename Self> class Modifiers {
public:
    // Fixed lengths, or flexible bounds (see FrameParameters).
    View frame(const FrameParameters& frame) const;
    // Text settings: they apply to every text inside, the innermost setting winning.
    View font(Font font) const;
    View foregroundStyle(Color color) const;
    View tracking(double points) const;
    View lineLimit(int lines) const;
    View minimumScaleFactor(double factor) const;
    View monospacedDigit() const;
    // The filled part of the progress bars inside.
    View tint(Color color) const;
    // The background of the widget that shows this view; the outermost one wins.
    View containerBackground(Color color, ContainerBackgroundPlacement placement) const;
    // A name for finding this view's frame in a layout result (tests, dumps); changes nothing drawn.
    View accessibilityIdentifier(std::string identifier) const;
    // Any other change of the environment, e.g. the widget family for a preview.
    View transformEnvironment(std::function<void(Environment&)> change) const;

private:
    View self() const;
};

// A composite view: a value with fields and a body built from the environment. Such a value is a
// view by itself: it can be a child of a stack as it is.
//
//     struct Badge : swiftui::Modifiers<Badge> {
//         std::string label;
//         explicit Badge(std::string label) : label(std::move(label)) {}
//         swiftui::View body(const swiftui::Environment& environment) const;
//     };
template <typename T>
concept CompositeView = !std::derived_from<std::remove_cvref_t<T>, View> &&
                        requires(const T& view, const Environment& environment) {
    { view.body(environment) } -> std::convertible_to<View>;
};

// A view value: an immutable, shared tree node. Copying a view is cheap and never shares anything
// mutable. A default-constructed view is empty: it takes no space and draws nothing.
class View : public Modifiers<View> {
public:
    View();
    explicit View(std::shared_ptr<const detail::ViewNode> node) : node_(std::move(node)) {}

    template <CompositeView T>
    View(T composite); // NOLINT(google-explicit-constructor): composites are children as they are

    const std::shared_ptr<const detail::ViewNode>& node() const { return node_; }

private:
    std::shared_ptr<const detail::ViewNode> node_;
};

namespace detail {

void buildBody(const View& body, const Environment& environment, BuildContext& context, ElementList& out);

template <typename T> class CompositeNode final : public ViewNode {
public:
    explicit CompositeNode(T view) : view_(std::move(view)) {}
    void build(const Environment& environment, BuildContext& context, ElementList& out) const override {
        buildBody(View(view_.body(environment)), environment, context, out);
    }

private:
    T view_;
};

} // namespace detail

template <CompositeView T>
View::View(T composite) : node_(std::make_shared<const detail::CompositeNode<T>>(std::move(composite))) {}

template <typename Self> View Modifiers<Self>::self() const {
    return View(static_cast<const Self&>(*this));
}

template <typename Self> View Modifiers<Self>::frame(const FrameParameters& frame) const {
    return detail::framed(self(), frame);
}

template <typename Self> View Modifiers<Self>::font(Font font) const {
    return detail::withEnvironment(self(), [font](Environment& e) { e.font = font; });
}

template <typename Self> View Modifiers<Self>::foregroundStyle(Color color) const {
    return detail::withEnvironment(self(), [color](Environment& e) { e.foregroundStyle = color; });
}

template <typename Self> View Modifiers<Self>::tracking(double points) const {
    return detail::withEnvironment(self(), [points](Environment& e) { e.tracking = points; });
}

template <typename Self> View Modifiers<Self>::lineLimit(int lines) const {
    return detail::withEnvironment(self(), [lines](Environment& e) { e.lineLimit = lines < 0 ? 0 : lines; });
}

template <typename Self> View Modifiers<Self>::minimumScaleFactor(double factor) const {
    return detail::withEnvironment(self(), [factor](Environment& e) { e.minimumScaleFactor = factor; });
}

template <typename Self> View Modifiers<Self>::monospacedDigit() const {
    return detail::withEnvironment(self(), [](Environment& e) { e.monospacedDigit = true; });
}

template <typename Self> View Modifiers<Self>::tint(Color color) const {
    return detail::withEnvironment(self(), [color](Environment& e) { e.tint = color; });
}

template <typename Self>
View Modifiers<Self>::containerBackground(Color color, ContainerBackgroundPlacement placement) const {
    return detail::withContainerBackground(self(), color, placement);
}

template <typename Self> View Modifiers<Self>::accessibilityIdentifier(std::string identifier) const {
    return detail::withIdentifier(self(), std::move(identifier));
}

template <typename Self>
View Modifiers<Self>::transformEnvironment(std::function<void(Environment&)> change) const {
    return detail::withEnvironment(self(), std::move(change));
}

} // namespace swiftui
