#pragma once

#include <stdexcept>

namespace widgetkit::host {

// An output the program was asked for and could not write (a folder it cannot make or write in, a file
// it cannot write, a full disk): the request was valid, so the host prints the message and exits 1, as
// for any other failure, without the help that follows a usage error.
struct OutputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace widgetkit::host
