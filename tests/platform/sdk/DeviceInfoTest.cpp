/*
 * Checks the facts a desktop build reports about its device, above all the device id, which is
 * kept in a file and has to stay the same between runs until that file is damaged. It also covers
 * deriving a locale from an environment value, and the fake that returns preset facts.
 */
#include "platform/sdk/DeviceInfo.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Guid.h"
#include "platform/core/Log.h"
#include "tests/support/TempDir.h"

namespace hm::sdk {
namespace {

TEST(DesktopDeviceInfo, KeepsOneDeviceIdPerInstallationAndReplacesADamagedOne) {
    test::TempDir dir;
    const auto file = dir / kDeviceIdFileName;
    const DesktopDeviceInfo first(file, "0.1.0");
    EXPECT_TRUE(core::IsGuidText(first.DeviceId()));
    // A second object on the same file acts as the next run and must read the stored id back.
    EXPECT_EQ(DesktopDeviceInfo(file, "0.1.0").DeviceId(), first.DeviceId());
    EXPECT_EQ(first.AppVersion(), "0.1.0");
    EXPECT_FALSE(first.OsVersion().empty());
    EXPECT_FALSE(first.Model().empty());
    EXPECT_FALSE(first.Locale().empty());

    { std::ofstream(file, std::ios::binary) << "../../etc/passwd"; }
    core::ScopedLogCapture capture;
    const DesktopDeviceInfo replaced(file, "0.1.0");
    EXPECT_TRUE(core::IsGuidText(replaced.DeviceId()));
    EXPECT_NE(replaced.DeviceId(), first.DeviceId());
    EXPECT_TRUE(capture->ContainsFragment("holds no device id"));
    // Shows that the new id was written to the file and not just held in memory.
    EXPECT_EQ(DesktopDeviceInfo(file, "0.1.0").DeviceId(), replaced.DeviceId());
}

TEST(DesktopDeviceInfo, LocaleComesFromTheEnvironmentValue) {
    struct Case {
        const char* value;
        const char* locale;
    };
    // Anything from "." or "@" on is cut, "_" becomes "-", and case is normalized, so "PT_br"
    // gives "pt-BR". C and POSIX name no language and give an empty locale, as do malformed values
    // such as a one-letter language.
    for (const auto& c :
         {Case{"en_US.UTF-8", "en-US"}, Case{"de_DE@euro", "de-DE"}, Case{"fr", "fr"}, Case{"PT_br", "pt-BR"},
          Case{"C", ""}, Case{"POSIX", ""}, Case{"C.UTF-8", ""}, Case{"e_x", ""}, Case{"en_US1", ""}, Case{"", ""}})
        EXPECT_EQ(DesktopDeviceInfo::LocaleFromEnvironmentValue(c.value), c.locale) << c.value;
}

TEST(FakeDeviceInfo, AnswersWithTheValuesSet) {
    FakeDeviceInfo fake;
    fake.facts.locale = "de-DE";
    fake.facts.deviceId = "abc";
    const IDeviceInfo& device = fake;
    EXPECT_EQ(device.Locale(), "de-DE");
    EXPECT_EQ(device.DeviceId(), "abc");
}

}  // namespace
}  // namespace hm::sdk
