#include "platform/swiftui/GeometryReader.h"

#include "platform/swiftui/layout/LayoutElement.h"

namespace swiftui {

namespace detail {

namespace {

// The size a reader takes when nothing is proposed, as the platform's does.
constexpr double kIdealLength = 10;

// The content depends on the size, so it is built only when the reader is placed.
class GeometryReaderElement final : public LayoutElement {
public:
    GeometryReaderElement(std::function<View(const GeometryProxy&)> content, Environment environment,
                          const BuildContext& context)
        : content_(std::move(content)), environment_(std::move(environment)), measurer_(context.measurer),
          depth_(context.depth) {}

protected:
    std::string_view kind() const override { return "GeometryReader"; }

    Size computeSize(ProposedSize proposal) override {
        return {proposal.width.value_or(kIdealLength), proposal.height.value_or(kIdealLength)};
    }

    // The content built last keeps counting: the reader's own size never depends on it, but a text in
    // it that now reads differently needs the tree placed again.
    bool retimeContent(foundation::Date now) override {
        environment_.now = now;
        return retimeEach(built_, now);
    }

    // The content is built for the size the reader is placed at, and kept while that size stays.
    void placeContent(Rect bounds, ProposedSize, LaidOutView& node, DisplayList& list) override {
        if (!content_) {
            return;
        }
        const Size size = bounds.size();
        if (builtFor_ != size) {
            BuildContext context{measurer_, std::nullopt, std::nullopt, depth_};
            built_ = ElementList{};
            buildView(content_(GeometryProxy{size}), environment_, context, built_);
            builtFor_ = size;
        }
        placeOverlaid(built_, bounds, ProposedSize::exactly(size), Alignment::topLeading, node, list);
    }

private:
    std::function<View(const GeometryProxy&)> content_;
    Environment environment_;
    const TextMeasurer& measurer_;
    int depth_;
    ElementList built_;
    std::optional<Size> builtFor_;
};

class GeometryReaderNode final : public ViewNode {
public:
    explicit GeometryReaderNode(std::function<View(const GeometryProxy&)> content)
        : content_(std::move(content)) {}

    void build(const Environment& environment, BuildContext& context, ElementList& out) const override {
        out.add(std::make_unique<GeometryReaderElement>(content_, environment, context));
    }

private:
    std::function<View(const GeometryProxy&)> content_;
};

} // namespace

} // namespace detail

GeometryReader::GeometryReader(std::function<View(const GeometryProxy&)> content)
    : View(std::make_shared<const detail::GeometryReaderNode>(std::move(content))) {}

} // namespace swiftui
