#pragma once

#include <string>
#include <utility>

namespace render {

// Whether an image or document reached its file, and if not, why (a sentence naming the path).
class WriteResult {
public:
    static WriteResult success() { return WriteResult(); }
    static WriteResult failure(std::string message) { return WriteResult(std::move(message)); }

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }

private:
    WriteResult() = default;
    explicit WriteResult(std::string message) : error_(std::move(message)), failed_(true) {}

    std::string error_;
    bool failed_ = false;
};

} // namespace render
