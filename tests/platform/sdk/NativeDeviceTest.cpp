/*
 * Checks how the desktop device answers native calls made by class and method name. Device facts
 * come back as JSON text, the advertising id is kept in a file of the data directory, and an
 * unknown class throws. A table pins how a version name becomes a numeric code.
 */
#include "platform/sdk/NativeDevice.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/support/TempDir.h"

namespace hm::sdk {
namespace {

TEST(DesktopNativeDevice, AnswersWithTheAppInfoFactsAndKeepsItsAdvertisingId) {
    hm::test::TempDir dir;
    DesktopNativeDevice device(
        {.dataDirectory = dir.Path(), .packageName = "com.hollowmere.game", .versionName = "0.1.0"});
    const nlohmann::json facts =
        nlohmann::json::parse(device.CallStaticString(INativeDevice::kAppInfoClass, INativeDevice::kDeviceInfoMethod));
    for (const char* field : {"androidId", "packageName", "versionName", "versionCode", "osVersionNumber",
                              "deviceBrand", "locale", "localeCountry", "deviceFamily"})
        EXPECT_TRUE(facts.contains(field) && facts[field].is_string()) << field;
    EXPECT_EQ(facts["packageName"], "com.hollowmere.game");
    EXPECT_EQ(facts["versionCode"], "100");
    EXPECT_EQ(facts["androidId"].get<std::string>().size(), 16u);

    // The temporary device shares only the directory with the first one, so equal ids show that
    // the id comes from the file.
    EXPECT_EQ(DesktopNativeDevice({.dataDirectory = dir.Path()}).AdvertisingId(), device.AdvertisingId());
    { std::ofstream(dir / DesktopNativeDevice::kAdvertisingIdFileName) << "damaged"; }
    // Damaged content is no error: a fresh instance comes up with a different id.
    EXPECT_NE(DesktopNativeDevice({.dataDirectory = dir.Path()}).AdvertisingId(), device.AdvertisingId());

    EXPECT_THROW(device.CallStaticString("com.quenmark.android.Nothing", "call"), NativeCallException);
    EXPECT_THROW(device.CallStatic(INativeDevice::kSupportClass, INativeDevice::kShowAlertMethod, "[1]"),
                 NativeCallException);
}

TEST(DesktopNativeDevice, VersionCodeOfAVersionName) {
    // Minor and patch take two digits each: 1.4.2 gives 1 * 10000 + 4 * 100 + 2 = 10402. Missing
    // parts count as 0, a suffix such as -beta is ignored, and a name without a number gives 1.
    const struct {
        const char* name;
        const char* code;
    } cases[] = {{"1.4.2", "10402"},      {"0.1.0", "100"}, {"2.0", "20000"}, {"3", "30000"},
                 {"1.2.3-beta", "10203"}, {"", "1"},        {"beta", "1"}};
    for (const auto& c : cases) EXPECT_EQ(DesktopNativeDevice::VersionCode(c.name), c.code) << c.name;
}

}  // namespace
}  // namespace hm::sdk
