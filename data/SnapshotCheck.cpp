#include "data/SnapshotCheck.h"

#include "data/SnapshotDecoder.h"
#include "data/SnapshotFile.h"
#include "data/SnapshotSummary.h"
#include "platform/foundation/FileProblem.h"
#include "platform/foundation/GroupContainer.h"
#include "platform/foundation/ISO8601.h"
#include "platform/foundation/PlainName.h"
#include "platform/foundation/PropertyList.h"

#include <algorithm>
#include <filesystem>

namespace tessaro {

namespace {

constexpr const char* kSettingKey = "TessaroAppGroup";
constexpr const char* kFileName = "widget.json";
constexpr std::string_view kBadDate = "bad date ";

std::string typeName(const foundation::PropertyListValue& value) {
    switch (value.index()) {
    case 1:
        return "a boolean";
    case 2:
    case 3:
        return "a number";
    case 4:
        return "an array";
    default:
        return "not a string";
    }
}

std::string joined(const std::vector<std::string>& texts) {
    std::string line;
    for (const std::string& text : texts) {
        line += (line.empty() ? "" : ", ") + text;
    }
    return line;
}

// The setting's line: the key's value, or why there is none.
CheckStep settingStep(const foundation::Bundle& bundle,
                      const std::optional<foundation::PropertyListValue>& value) {
    const std::filesystem::path info = bundle.bundlePath() / "Info.plist";
    if (!value) {
        const bool readable = foundation::readPropertyListDictionary(info).has_value();
        return {"setting", false,
                readable ? info.string() + " has no " + kSettingKey + " key"
                         : info.string() + " is missing or is not a property list dictionary"};
    }
    if (const auto* group = std::get_if<std::string>(&*value)) {
        return {"setting", true, info.string() + ": " + kSettingKey + " = " + *group};
    }
    return {"setting", false,
            info.string() + ": " + kSettingKey + " is " + typeName(*value) + ", not a string"};
}

// The entitlement's line, once the container lookup has refused or allowed `group`.
CheckStep entitlementStep(const foundation::Bundle& bundle, const std::string& group) {
    if (!foundation::isPlainName(group)) {
        return {"entitlement", false,
                "'" + group +
                    "' is not a plain group name (empty, '.', '..', or with '/' or a control character)"};
    }
    const auto name = bundle.objectForInfoDictionaryKey("CFBundleName");
    const std::string* bundleName = name ? std::get_if<std::string>(&*name) : nullptr;
    if (bundleName == nullptr || !foundation::isPlainName(*bundleName)) {
        return {"entitlement", false,
                "Info.plist has no plain CFBundleName, so there are no entitlements to read"};
    }
    const std::filesystem::path file = bundle.bundlePath() / (*bundleName + ".entitlements");
    const std::vector<std::string> groups = bundle.applicationGroups();
    if (std::find(groups.begin(), groups.end(), group) == groups.end()) {
        return {"entitlement", false,
                file.string() + " does not list " + group + " under application-groups" +
                    (groups.empty() ? " (it lists none, or cannot be read)"
                                    : " (it lists " + joined(groups) + ")")};
    }
    return {"entitlement", true, file.string() + " lists " + group};
}

std::string decodedDetail(const Snapshot& snapshot) {
    const std::vector<std::string> summary = snapshotSummary(snapshot);
    return summary.empty() ? "decoded" : "decoded: " + summary.front();
}

FileFault faultOf(std::string_view contents, const LocatedDecodingError& located) {
    FileFault fault;
    fault.path = located.error.codingPath;
    fault.reason = located.error.description;
    // The decoder says only that the date was refused; the date reader says why.
    if (fault.reason.starts_with(kBadDate)) {
        auto read = foundation::readInternetDateTime(std::string_view(fault.reason).substr(kBadDate.size()));
        if (const auto* why = std::get_if<std::string>(&read)) {
            fault.reason = *why;
        }
    }
    fault.offset = std::min(located.offset, contents.size());
    std::tie(fault.line, fault.column) = lineAndColumn(contents, fault.offset);
    return fault;
}

} // namespace

std::string describeFault(const FileFault& fault) {
    return (fault.path.empty() ? "" : fault.path + ": ") + fault.reason + ", line " +
           std::to_string(fault.line) + ", column " + std::to_string(fault.column);
}

std::variant<Snapshot, FileFault> checkSnapshotContents(std::string_view contents) {
    const DateReader readDate = [](std::string_view text) {
        return foundation::dateFromInternetDateTime(text);
    };
    auto decoded = decodeSnapshotLocated(contents, readDate);
    if (auto* snapshot = std::get_if<Snapshot>(&decoded)) {
        return std::move(*snapshot);
    }
    return faultOf(contents, std::get<LocatedDecodingError>(decoded));
}

std::pair<std::size_t, std::size_t> lineAndColumn(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n') {
            ++line;
            column = 1;
        } else if ((byte & 0xC0) != 0x80) { // UTF-8 continuation bytes belong to the character before
            ++column;
        }
    }
    return {line, column};
}

SnapshotCheck checkSnapshot(const std::optional<foundation::Bundle>& bundle) {
    SnapshotCheck check;
    auto& steps = check.steps;
    if (!bundle) {
        steps.push_back({"bundle", false, "unknown: the system does not say where this program is"});
        return check;
    }
    steps.push_back({"bundle", true, bundle->bundlePath().string()});

    const auto setting = bundle->objectForInfoDictionaryKey(kSettingKey);
    steps.push_back(settingStep(*bundle, setting));
    const auto* group = setting ? std::get_if<std::string>(&*setting) : nullptr;
    if (group == nullptr) {
        return check;
    }

    const auto container = foundation::containerURLForSecurityApplicationGroupIdentifier(*bundle, *group);
    steps.push_back(entitlementStep(*bundle, *group));
    if (!steps.back().ok) {
        return check;
    }
    if (!container) {
        steps.push_back({"container", false, "none: neither XDG_DATA_HOME nor HOME is an absolute path"});
        return check;
    }
    std::error_code error;
    steps.push_back(
        {"container", true,
         container->string() + (std::filesystem::is_directory(*container, error) ? "" : " (missing)")});

    const std::filesystem::path file = *container / kFileName;
    const auto contents = readSnapshotFile(file);
    if (!contents) {
        steps.push_back(
            {"file", false,
             file.string() + ": " + foundation::whyFileIsUnreadable(file, kMaximumSnapshotFileSize)});
        return check;
    }
    steps.push_back({"file", true, file.string() + ", " + std::to_string(contents->size()) + " bytes"});

    const auto decoded = checkSnapshotContents(*contents);
    if (const auto* snapshot = std::get_if<Snapshot>(&decoded)) {
        steps.push_back({"contents", true, decodedDetail(*snapshot)});
        check.shows = true;
        return check;
    }
    check.fault = std::get<FileFault>(decoded);
    steps.push_back({"contents", false, describeFault(*check.fault)});
    return check;
}

} // namespace tessaro
