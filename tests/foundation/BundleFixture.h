#pragma once

#include "tests/foundation/TemporaryDirectory.h"

#include <string>
#include <string_view>

namespace testing_support {

// Property-list text for a bundle folder.
inline std::string plistDocument(std::string_view body) {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                       "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                       "<plist version=\"1.0\">\n<dict>\n") +
           std::string(body) + "</dict>\n</plist>\n";
}

inline std::string stringEntry(std::string_view key, std::string_view value) {
    return "<key>" + std::string(key) + "</key><string>" + std::string(value) + "</string>\n";
}

// A bundle folder named "TestWidgets" whose Info.plist names `group` under "TessaroAppGroup" and whose
// entitlements list `entitled`; a data home beside it, set as XDG_DATA_HOME while the value lives.
class BundleFolder {
public:
    explicit BundleFolder(std::string_view group = "group.test.shared", std::string_view entitled = "")
        : dataHome_("XDG_DATA_HOME", (root_.path() / "data").c_str()) {
        writeInfo(stringEntry("CFBundleName", "TestWidgets") + stringEntry("TessaroAppGroup", group));
        writeEntitlements("<key>application-groups</key><array><string>" +
                          std::string(entitled.empty() ? group : entitled) + "</string></array>\n");
    }

    std::filesystem::path bundlePath() const { return root_.path() / "bundle"; }
    std::filesystem::path dataHome() const { return root_.path() / "data"; }
    std::filesystem::path container(std::string_view group) const {
        return dataHome() / "group-containers" / std::string(group);
    }

    void writeInfo(std::string_view body) const { root_.write("bundle/Info.plist", plistDocument(body)); }
    void writeEntitlements(std::string_view body) const {
        root_.write("bundle/TestWidgets.entitlements", plistDocument(body));
    }
    std::filesystem::path write(const std::filesystem::path& relative, std::string_view contents) const {
        return root_.write(relative, contents);
    }

private:
    TemporaryDirectory root_;
    ScopedEnvironment dataHome_;
};

} // namespace testing_support
