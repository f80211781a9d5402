#include "platform/swiftui/CachingTextMeasurer.h"

#include <cstring>

namespace swiftui {

namespace {

template <typename Value> void appendBytes(std::string& key, const Value& value) {
    char bytes[sizeof(Value)];
    std::memcpy(bytes, &value, sizeof(Value));
    key.append(bytes, sizeof(Value));
}

// Every argument, byte for byte: two requests share an answer only when they are the same request.
std::string keyOf(std::string_view text, const TextStyle& style, double maxWidth, int maxLines) {
    std::string key;
    key.reserve(text.size() + 64);
    appendBytes(key, style.font.size);
    appendBytes(key, style.font.weight);
    appendBytes(key, style.tracking);
    appendBytes(key, style.monospacedDigits);
    appendBytes(key, style.color.red);
    appendBytes(key, style.color.green);
    appendBytes(key, style.color.blue);
    appendBytes(key, style.color.opacity);
    appendBytes(key, maxWidth);
    appendBytes(key, maxLines);
    key.append(text);
    return key;
}

static_assert(sizeof(TextStyle) == 64, "a field added to TextStyle must be added to the key too");

} // namespace

MeasuredText CachingTextMeasurer::measure(std::string_view text, const TextStyle& style, double maxWidth,
                                          int maxLines) const {
    std::string key = keyOf(text, style, maxWidth, maxLines);
    if (const auto found = recent_.find(key); found != recent_.end()) {
        return found->second;
    }
    MeasuredText answer;
    if (const auto found = older_.find(key); found != older_.end()) {
        answer = std::move(found->second);
        older_.erase(found);
    } else {
        answer = measurer_.measure(text, style, maxWidth, maxLines);
    }
    if (recent_.size() >= capacity_) {
        older_ = std::move(recent_);
        recent_.clear();
    }
    recent_.emplace(std::move(key), answer);
    return answer;
}

} // namespace swiftui
