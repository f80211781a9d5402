#pragma once

#include "platform/swiftui/Group.h"
#include "platform/swiftui/View.h"

#include <ranges>
#include <utility>
#include <vector>

namespace swiftui {

// One child per element of `data`, in order, standing in the parent as if written there.
//     ForEach(categories, &Category::id, [](const Category& c) { return Row(...); })
// The identity key names each child as the design of the view does; a still picture has no
// animation that would use it, so layout ignores it.
class ForEach : public View {
public:
    template <std::ranges::input_range Data, typename Content>
    ForEach(const Data& data, Content content) : View(makeGroup(data, content)) {}

    template <std::ranges::input_range Data, typename Key, typename Content>
    ForEach(const Data& data, Key /*identity*/, Content content) : View(makeGroup(data, content)) {}

private:
    template <typename Data, typename Content> static View makeGroup(const Data& data, Content& content) {
        std::vector<View> children;
        for (auto&& element : data) {
            children.emplace_back(View(content(element)));
        }
        return Group(std::move(children));
    }
};

} // namespace swiftui
