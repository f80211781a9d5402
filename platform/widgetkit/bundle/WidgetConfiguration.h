#pragma once

#include "platform/foundation/Date.h"
#include "platform/swiftui/LocalizedStringKey.h"
#include "platform/swiftui/View.h"
#include "platform/widgetkit/Timeline.h"
#include "platform/widgetkit/TimelineProvider.h"
#include "platform/widgetkit/TimelineProviderContext.h"
#include "platform/widgetkit/TimelineReloadPolicy.h"
#include "platform/widgetkit/WidgetFamily.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace widgetkit {

// An entry with the widget's content already built for it: what the host draws from `date` on.
struct WidgetEntry {
    foundation::Date date;
    swiftui::View content;
};

struct WidgetTimeline {
    std::vector<WidgetEntry> entries;
    TimelineReloadPolicy policy;
};

// A provider that never calls its completion: the host reports it instead of drawing something made up.
struct ProviderDidNotComplete : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One widget as the host knows it: its kind, what the gallery says of it, the sizes it may be placed in,
// and its provider's three requests with the content callback applied to every entry. The entry type is
// taken away here, so the host needs no template. Build one with StaticConfiguration; each modifier
// returns a changed copy.
class WidgetConfiguration {
public:
    const std::string& kind() const { return kind_; }
    const swiftui::LocalizedStringKey& configurationDisplayName() const { return displayName_; }
    const swiftui::LocalizedStringKey& description() const { return description_; }
    // All families unless the widget names its own.
    const std::vector<WidgetFamily>& supportedFamilies() const { return families_; }
    bool supports(WidgetFamily family) const;

    WidgetConfiguration configurationDisplayName(swiftui::LocalizedStringKey name) const;
    WidgetConfiguration description(swiftui::LocalizedStringKey text) const;
    WidgetConfiguration supportedFamilies(std::vector<WidgetFamily> families) const;

    WidgetEntry placeholder(const TimelineProviderContext& context) const { return placeholder_(context); }
    WidgetEntry snapshot(const TimelineProviderContext& context) const { return snapshot_(context); }
    WidgetTimeline timeline(const TimelineProviderContext& context) const { return timeline_(context); }

protected:
    using EntryRequest = std::function<WidgetEntry(const TimelineProviderContext&)>;
    using TimelineRequest = std::function<WidgetTimeline(const TimelineProviderContext&)>;

    WidgetConfiguration(std::string kind, EntryRequest placeholder, EntryRequest snapshot,
                        TimelineRequest timeline)
        : kind_(std::move(kind)), placeholder_(std::move(placeholder)), snapshot_(std::move(snapshot)),
          timeline_(std::move(timeline)) {}

private:
    std::string kind_;
    swiftui::LocalizedStringKey displayName_{""};
    swiftui::LocalizedStringKey description_{""};
    std::vector<WidgetFamily> families_{WidgetFamily::systemSmall, WidgetFamily::systemMedium,
                                        WidgetFamily::systemLarge};
    EntryRequest placeholder_;
    EntryRequest snapshot_;
    TimelineRequest timeline_;
};

// A widget with no options the user can edit: a kind, a provider, and a content callback from the
// provider's entry to a view.
class StaticConfiguration : public WidgetConfiguration {
public:
    template <TimelineProvider Provider, typename Content>
    requires std::convertible_to<std::invoke_result_t<const Content&, const typename Provider::Entry&>,
                                 swiftui::View>
    StaticConfiguration(std::string kind, Provider provider, Content content)
        : WidgetConfiguration(std::move(kind), placeholderRequest(provider, content),
                              snapshotRequest(provider, content), timelineRequest(provider, content)) {}

private:
    template <typename Provider, typename Content>
    static WidgetEntry built(const Content& content, const typename Provider::Entry& entry) {
        return WidgetEntry{entry.date, swiftui::View(content(entry))};
    }

    template <typename Provider, typename Content>
    static EntryRequest placeholderRequest(const Provider& provider, const Content& content) {
        return [provider, content](const TimelineProviderContext& context) {
            return built<Provider>(content, provider.placeholder(context));
        };
    }

    template <typename Provider, typename Content>
    static EntryRequest snapshotRequest(const Provider& provider, const Content& content) {
        return [provider, content](const TimelineProviderContext& context) {
            std::optional<WidgetEntry> answer;
            provider.getSnapshot(
                context, [&](typename Provider::Entry entry) { answer = built<Provider>(content, entry); });
            if (!answer) {
                throw ProviderDidNotComplete("the provider did not complete the snapshot request");
            }
            return std::move(*answer);
        };
    }

    template <typename Provider, typename Content>
    static TimelineRequest timelineRequest(const Provider& provider, const Content& content) {
        return [provider, content](const TimelineProviderContext& context) {
            std::optional<WidgetTimeline> answer;
            provider.getTimeline(context, [&](Timeline<typename Provider::Entry> timeline) {
                WidgetTimeline converted{{}, timeline.policy()};
                for (const auto& entry : timeline.entries()) {
                    converted.entries.push_back(built<Provider>(content, entry));
                }
                answer = std::move(converted);
            });
            if (!answer) {
                throw ProviderDidNotComplete("the provider did not complete the timeline request");
            }
            return std::move(*answer);
        };
    }
};

// A widget: a value whose body is its configuration.
template <typename T>
concept Widget = requires(const T& widget) {
    { widget.body() } -> std::convertible_to<WidgetConfiguration>;
};

} // namespace widgetkit
