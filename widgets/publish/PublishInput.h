#pragma once

#include <optional>
#include <string>

namespace tessaro {

struct PublishInput {
    std::optional<std::string> contents; // the bytes as given, when they could be read
    std::string problem;                 // why not, otherwise
};

// The text to publish: the file at `name`, or standard input for "-". At most `limit` bytes are taken:
// a larger text is refused, since the widgets would refuse it too.
PublishInput readPublishInput(const std::string& name, std::size_t limit);

} // namespace tessaro
