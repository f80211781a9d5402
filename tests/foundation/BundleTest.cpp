#include "platform/foundation/Bundle.h"

#include "platform/foundation/GroupContainer.h"
#include "tests/foundation/BundleFixture.h"

#include <gtest/gtest.h>

namespace foundation {
namespace {

using testing_support::BundleFolder;
using testing_support::ScopedEnvironment;
using testing_support::stringEntry;

TEST(Bundle, MainBundleIsTheExecutablesFolderWithThePackagedFiles) {
    const auto bundle = Bundle::main();
    ASSERT_TRUE(bundle.has_value());
    EXPECT_EQ(bundle->bundlePath(), std::filesystem::path(TESSARO_BIN_DIR));
    EXPECT_EQ(bundle->objectForInfoDictionaryKey("TessaroAppGroup"),
              PropertyListValue(std::string("group.tessaro.shared")));
    EXPECT_EQ(bundle->applicationGroups(), std::vector<std::string>{"group.tessaro.shared"});
}

TEST(Bundle, InfoDictionaryValuesKeepTheirKinds) {
    const BundleFolder folder;
    folder.writeInfo("<key>text</key><string>a b</string>\n"
                     "<key>flag</key><true/>\n"
                     "<key>count</key><integer>42</integer>\n"
                     "<key>ratio</key><real>0.5</real>\n"
                     "<key>names</key><array><string>x</string></array>\n"
                     "<key>mixed</key><array><string>x</string><integer>1</integer></array>\n"
                     "<key>nested</key><dict/>\n");
    const Bundle bundle(folder.bundlePath());
    EXPECT_EQ(bundle.objectForInfoDictionaryKey("text"), PropertyListValue(std::string("a b")));
    EXPECT_EQ(bundle.objectForInfoDictionaryKey("flag"), PropertyListValue(true));
    EXPECT_EQ(bundle.objectForInfoDictionaryKey("count"), PropertyListValue(std::int64_t{42}));
    EXPECT_EQ(bundle.objectForInfoDictionaryKey("ratio"), PropertyListValue(0.5));
    EXPECT_EQ(bundle.objectForInfoDictionaryKey("names"), PropertyListValue(std::vector<std::string>{"x"}));
    EXPECT_EQ(bundle.objectForInfoDictionaryKey("mixed"), PropertyListValue(OtherPropertyListValue{}));
    EXPECT_EQ(bundle.objectForInfoDictionaryKey("nested"), PropertyListValue(OtherPropertyListValue{}));
    EXPECT_EQ(bundle.objectForInfoDictionaryKey("Text"), std::nullopt);
}

TEST(Bundle, UnreadableInfoDictionaryHasNoKeys) {
    const BundleFolder folder;
    const Bundle bundle(folder.bundlePath());
    for (const char* contents :
         {"", "not a plist", "<plist version=\"1.0\"><array/></plist>", "<plist><dict>"}) {
        folder.write("bundle/Info.plist", contents);
        EXPECT_EQ(bundle.objectForInfoDictionaryKey("TessaroAppGroup"), std::nullopt) << contents;
    }
    EXPECT_EQ(Bundle("/nonexistent").objectForInfoDictionaryKey("CFBundleName"), std::nullopt);
}

TEST(Bundle, EntitlementsAreFoundOnlyThroughAPlainBundleName) {
    const BundleFolder folder;
    const Bundle bundle(folder.bundlePath());
    EXPECT_EQ(bundle.applicationGroups(), std::vector<std::string>{"group.test.shared"});

    // A bundle name with a path in it must not lead the read out of the bundle.
    folder.write(
        "outside.entitlements",
        testing_support::plistDocument("<key>application-groups</key><array><string>evil</string></array>"));
    for (const char* name : {"../outside", "", "Test\nWidgets"}) {
        folder.writeInfo(stringEntry("CFBundleName", name));
        EXPECT_TRUE(bundle.applicationGroups().empty()) << name;
    }
    folder.writeInfo("<key>CFBundleName</key><integer>1</integer>");
    EXPECT_TRUE(bundle.applicationGroups().empty());

    folder.writeInfo(stringEntry("CFBundleName", "TestWidgets"));
    folder.writeEntitlements("<key>application-groups</key><string>group.test.shared</string>");
    EXPECT_TRUE(bundle.applicationGroups().empty());
}

TEST(GroupContainer, EntitledPlainIdentifierLiesUnderTheDataHome) {
    const BundleFolder folder("group.test.shared");
    const Bundle bundle(folder.bundlePath());
    EXPECT_EQ(containerURLForSecurityApplicationGroupIdentifier(bundle, "group.test.shared"),
              folder.container("group.test.shared"));

    const ScopedEnvironment home("HOME", "/home/someone");
    const ScopedEnvironment noXdg("XDG_DATA_HOME", "");
    EXPECT_EQ(containerURLForSecurityApplicationGroupIdentifier(bundle, "group.test.shared"),
              std::filesystem::path("/home/someone/.local/share/group-containers/group.test.shared"));
    const ScopedEnvironment relativeXdg("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(containerURLForSecurityApplicationGroupIdentifier(bundle, "group.test.shared"),
              std::filesystem::path("/home/someone/.local/share/group-containers/group.test.shared"));
    const ScopedEnvironment noHome("HOME", nullptr);
    EXPECT_EQ(containerURLForSecurityApplicationGroupIdentifier(bundle, "group.test.shared"), std::nullopt);
}

TEST(GroupContainer, NoLocationUnlessEntitledAndPlain) {
    struct Case {
        const char* name;
        std::string entitled;
        std::string asked;
    };
    const Case cases[] = {
        {"not entitled", "group.test.shared", "group.other"},
        {"differs in case", "group.test.shared", "Group.test.shared"},
        {"empty", "", ""},
        {"dot", ".", "."},
        {"dot dot", "..", ".."},
        {"slash", "a/b", "a/b"},
        {"climbs out", "../../etc", "../../etc"},
        {"newline", "group\nx", "group\nx"},
        {"tab", "group\tx", "group\tx"},
        {"delete", "group\x7fx", "group\x7fx"},
        {"nul", std::string("group\0x", 7), std::string("group\0x", 7)},
    };
    for (const Case& c : cases) {
        const BundleFolder folder("group.test.shared");
        folder.writeEntitlements("<key>application-groups</key><array><string>" + c.entitled +
                                 "</string></array>");
        const Bundle bundle(folder.bundlePath());
        EXPECT_EQ(containerURLForSecurityApplicationGroupIdentifier(bundle, c.asked), std::nullopt) << c.name;
    }
}

} // namespace
} // namespace foundation
