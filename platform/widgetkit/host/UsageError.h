#pragma once

#include <stdexcept>

namespace widgetkit::host {

// A request the command line parsed but the program cannot serve as asked (an unknown kind, a family the
// widget does not support, an output it cannot write): the host prints the message, which names what
// is valid, and exits 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace widgetkit::host
