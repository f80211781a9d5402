#pragma once

#include "platform/widgetkit/TimelineProvider.h"
#include "platform/widgetkit/host/HostedEntry.h"

#include <functional>
#include <optional>
#include <stdexcept>

namespace widgetkit::host {

// A provider with its entry type taken away, so the host's verbs need no template. A provider that
// never calls its completion makes the request throw ProviderDidNotComplete instead of returning
// something made up.
struct HostedProvider {
    std::function<HostedEntry(const TimelineProviderContext&)> placeholder;
    std::function<HostedEntry(const TimelineProviderContext&)> snapshot;
    std::function<HostedTimeline(const TimelineProviderContext&)> timeline;
};

struct ProviderDidNotComplete : std::runtime_error {
    using std::runtime_error::runtime_error;
};

template <TimelineProvider Provider>
using EntryDescriber = std::function<EntryDescription(const typename Provider::Entry&)>;

// Wraps `provider`; `describe` turns each of its entries into what the host prints.
template <TimelineProvider Provider>
HostedProvider hostedProvider(Provider provider, EntryDescriber<Provider> describe) {
    using Entry = typename Provider::Entry;
    const auto hosted = [describe](const Entry& entry) { return HostedEntry{entry.date, describe(entry)}; };
    HostedProvider result;
    result.placeholder = [provider, hosted](const TimelineProviderContext& context) {
        return hosted(provider.placeholder(context));
    };
    result.snapshot = [provider, hosted](const TimelineProviderContext& context) {
        std::optional<HostedEntry> answer;
        provider.getSnapshot(context, [&](Entry entry) { answer = hosted(entry); });
        if (!answer) {
            throw ProviderDidNotComplete("the provider did not complete the snapshot request");
        }
        return *answer;
    };
    result.timeline = [provider, hosted](const TimelineProviderContext& context) {
        std::optional<HostedTimeline> answer;
        provider.getTimeline(context, [&](Timeline<Entry> timeline) {
            HostedTimeline converted{{}, timeline.policy()};
            for (const Entry& entry : timeline.entries()) {
                converted.entries.push_back(hosted(entry));
            }
            answer = std::move(converted);
        });
        if (!answer) {
            throw ProviderDidNotComplete("the provider did not complete the timeline request");
        }
        return *answer;
    };
    return result;
}

} // namespace widgetkit::host
