#include "platform/foundation/IcuData.h"

#include "platform/foundation/CurrencyFormat.h"
#include "platform/foundation/IcuPackages.h"
#include "platform/foundation/MonthName.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <unicode/udata.h>
#include <unicode/utypes.h>

// ICU's whole data, as its library carries it.
extern "C" const unsigned char U_ICUDATA_ENTRY_POINT[];

namespace foundation {
namespace {

// The items of a package in ICU's common format: a data header, then a table of contents of
// (name offset, data offset) pairs, both from the table's start. Each item runs to the next one's start;
// the last to `end` when given.
std::map<std::string, std::pair<const unsigned char*, std::size_t>> itemsOf(const unsigned char* package,
                                                                            const unsigned char* end) {
    std::uint16_t headerSize = 0;
    std::memcpy(&headerSize, package, sizeof headerSize);
    const unsigned char* table = package + headerSize;
    std::uint32_t count = 0;
    std::memcpy(&count, table, sizeof count);
    std::map<std::string, std::pair<const unsigned char*, std::size_t>> items;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t offsets[4] = {};
        std::memcpy(offsets, table + 4 + 8 * i, i + 1 < count ? 16 : 8);
        const unsigned char* data = table + offsets[1];
        const std::size_t length = i + 1 < count
                                       ? offsets[3] - offsets[1]
                                       : (end != nullptr ? static_cast<std::size_t>(end - data) : 0);
        items[reinterpret_cast<const char*>(table + offsets[0])] = {data, length};
    }
    return items;
}

// What the packages hold is ICU's own items, byte for byte: a text formatted from them is the text ICU
// formats from its own data. (icupkg pads items to 16 bytes; the padding is not compared.)
TEST(CompactIcuData, EveryItemIsIcusOwnByteForByte) {
    const auto whole = itemsOf(U_ICUDATA_ENTRY_POINT, nullptr);
    ASSERT_FALSE(icuPackages().empty()) << "built without icupkg";
    for (const IcuPackage& package : icuPackages()) {
        const auto items = itemsOf(package.begin, package.end);
        EXPECT_FALSE(items.empty()) << package.language;
        for (const auto& [name, item] : items) {
            const auto own = whole.find(name);
            ASSERT_NE(own, whole.end()) << name << " is not one of ICU's items";
            const std::size_t compared =
                std::min(item.second, own->second.second == 0 ? item.second : own->second.second);
            EXPECT_GT(compared + 16, item.second) << name;
            EXPECT_EQ(std::memcmp(item.first, own->second.first, compared), 0)
                << name << " differs from ICU's";
        }
    }
}

// One package for each language with a catalogue (po/LINGUAS), holding its locale, money and units.
TEST(CompactIcuData, OnePackageForEachLanguageWithACatalogue) {
    std::set<std::string> packaged;
    for (const IcuPackage& package : icuPackages()) {
        packaged.insert(std::string(package.language));
        if (package.language.empty()) {
            continue;
        }
        const auto items = itemsOf(package.begin, package.end);
        const std::string language(package.language);
        for (const std::string tree : {"", "curr/", "unit/"}) {
            EXPECT_TRUE(items.contains("icudt" U_ICU_VERSION_SHORT "l/" + tree + language + ".res"))
                << tree << language;
        }
    }
    std::ifstream linguas(TESSARO_SOURCE_DIR "/po/LINGUAS");
    ASSERT_TRUE(linguas);
    for (std::string line; std::getline(linguas, line);) {
        if (!line.empty() && line[0] != '#') {
            EXPECT_TRUE(packaged.contains(line.substr(0, line.find('_')))) << line;
        }
    }
    EXPECT_TRUE(packaged.contains("")) << "the common package";
}

bool inside(const void* data, const IcuPackage& package) {
    const auto* at = static_cast<const unsigned char*>(data);
    return at >= package.begin && at < package.end;
}

// Runs in a process of its own (ctest runs each test alone): the packages are chosen once, by the user's
// languages when ICU is first used.
TEST(CompactIcuData, ItemsComeFromThePackagesAndTheRestFromIcusOwnData) {
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    useCompactIcuData();
    const IcuPackage* common = nullptr;
    const IcuPackage* japanese = nullptr;
    for (const IcuPackage& package : icuPackages()) {
        if (package.language.empty()) {
            common = &package;
        } else if (package.language == "ja") {
            japanese = &package;
        }
    }
    ASSERT_NE(common, nullptr);
    ASSERT_NE(japanese, nullptr);
    const auto from = [](const char* tree, const char* name) -> const void* {
        UErrorCode status = U_ZERO_ERROR;
        UDataMemory* data = udata_open(tree, "res", name, &status);
        const void* memory = U_SUCCESS(status) ? udata_getMemory(data) : nullptr;
        udata_close(data);
        return memory;
    };
    EXPECT_TRUE(inside(from(nullptr, "root"), *common));
    EXPECT_TRUE(inside(from("icudt" U_ICU_VERSION_SHORT "l-curr", "pool"), *common));
    EXPECT_TRUE(inside(from(nullptr, "ja"), *japanese));
    EXPECT_TRUE(inside(from("icudt" U_ICU_VERSION_SHORT "l-unit", "ja"), *japanese));
    // Finnish has no catalogue: found all the same, in ICU's own data.
    const void* finnish = from(nullptr, "fi");
    ASSERT_NE(finnish, nullptr);
    for (const IcuPackage& package : icuPackages()) {
        EXPECT_FALSE(inside(finnish, package)) << package.language;
    }
    EXPECT_EQ(monthName("2026-01", "fi_FI"), "tammikuuta");
    EXPECT_EQ(monthName("2026-10", "ja_JP"), "10月");
    EXPECT_EQ(formatCurrency(1234.5, "EUR", 2, "de_DE"), "1.234,50\u00a0€");
}

} // namespace
} // namespace foundation
