/*
 * Checks what is learned about the device and the install, and how it reaches the stored
 * preferences and the SDK's Properties. A fake device supplies the facts and a manual clock stands
 * at a fixed noon, so dates and ages come out as exact numbers. Handing the same preferences to
 * the SDK again plays the next run of the app. Several tests plant older or partly wiped install
 * data first and expect the gaps to be filled from what is left. The date parser and the package
 * version list are tested on their own, without a device.
 */
#include "publisher/core/device/DeviceInfo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/sdk/NativeDevice.h"
#include "publisher/core/device/InvariantDateText.h"
#include "publisher/core/device/PackageVersionsCollector.h"
#include "publisher/core/native/NativeUtils.h"
#include "publisher/core/properties/Properties.h"
#include "tests/publisher/PublisherFixture.h"

namespace Quenmark {
namespace {

using hm::core::DateTime;

// 2024-03-11 12:00:00 UTC.
const hm::core::SystemTime kNow = hm::core::FromUnixSeconds(1710158400);

class DeviceInfoTest : public test::PublisherFixture {
protected:
    // NativeUtils gets the address of a member. The destructor body runs before members are
    // destroyed, so the pointer is cleared while the device still exists.
    DeviceInfoTest() { NativeUtils::SetDevice(&device); }
    ~DeviceInfoTest() override { NativeUtils::SetDevice(nullptr); }

    // Asks the SDK each time, so no reference is held across a call that hands over the
    // preferences again.
    Properties& Props() { return SDK::Properties(); }
    std::string Stored(const char* key) { return Props().Storage().Get<std::string>(key); }

    // Must be declared before clocks, which is built from it and has to be destroyed first.
    hm::core::ManualClock clock{0.0, kNow};
    hm::core::ScopedClocks clocks{clock};
    hm::sdk::FakeNativeDevice device;
    hm::core::ScopedLogCapture log;
};

TEST_F(DeviceInfoTest, IsFirstLaunchIsTrueOnceAndTheFlagIsSaved) {
    EXPECT_TRUE(DeviceInfo::IsFirstLaunch());
    EXPECT_FALSE(DeviceInfo::IsFirstLaunch());
    // The test calls no save itself, so the first call must have written the flag out. Otherwise a
    // crash could make the next run look like a first launch.
    EXPECT_FALSE(prefs.HasUnsavedChanges());
    SDK::UsePreferencesForTests(&prefs);  // the next run
    EXPECT_FALSE(DeviceInfo::IsFirstLaunch());
}

TEST_F(DeviceInfoTest, TheInstallIdIsMadeOnceWithItsDateAndTimestamp) {
    // Asking for the id is what creates the install record: the date-time and the timestamp are
    // stored along with it.
    const std::string id = DeviceInfo::InstallId();
    // The usual text form of a UUID has 32 hexadecimal digits and 4 hyphens.
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(prefs.GetString(DeviceInfo::kInstallDateTimeKey), "03/11/2024 12:00:00");
    // The timestamp is in milliseconds: 1710158400 seconds times 1000.
    EXPECT_EQ(prefs.GetString(DeviceInfo::kInstallTimestampKey), "1710158400000");
    EXPECT_EQ(Props().InstallTimestamp(), 1710158400000);
    EXPECT_EQ(Props().InstallDate(), "20240311");
    EXPECT_FALSE(prefs.HasUnsavedChanges());

    // One day later the id and its date must be unchanged, or every install age would start again
    // from zero.
    clock.Advance(86400.0);
    EXPECT_EQ(DeviceInfo::InstallId(), id);
    EXPECT_EQ(prefs.GetString(DeviceInfo::kInstallDateTimeKey), "03/11/2024 12:00:00");
}

TEST_F(DeviceInfoTest, TheFactsReachThePropertiesOnceTheKitHasStarted) {
    // The age is answered with no first, so that the country and vendor id are held back until the
    // yes further down.
    SDK::Age13OrAboveConsent().SetValue(false);
    DeviceInfo::ScrapeDeviceData();
    EXPECT_EQ(DeviceInfo::BundleId(), "com.hollowmere.test");
    EXPECT_EQ(DeviceInfo::Gaid(), "38400000-8cf0-11bd-b23e-10b96e40000d");
    EXPECT_EQ(DeviceInfo::Platform(), "Android");
    EXPECT_EQ(Props().GameBundleId(), "");  // waits for the start

    SDK::CompleteStarted();
    EXPECT_EQ(Props().GameBundleId(), "com.hollowmere.test");
    EXPECT_EQ(Props().GameVersionName(), "1.2.3");
    EXPECT_EQ(Props().GameVersionCode(), "10203");
    EXPECT_EQ(Props().DeviceMake(), "TestBrand");
    EXPECT_EQ(Props().PlatformName(), "Android");
    EXPECT_EQ(Props().GameSourceStore(), "googleplay");
    EXPECT_EQ(Stored("GameEnvironment"), "production");
    EXPECT_EQ(Stored("InstallId"), DeviceInfo::InstallId());
    EXPECT_EQ(Props().Storage().Get<std::int32_t>("InstallAge"), 0);
    EXPECT_FALSE(Props().Storage().Get<bool>("ConsentAge"));
    // Locale, country and vendor id are kept, but reported only once the player is 13 or older.
    EXPECT_EQ(Props().DeviceCountry(), "DE");
    // The value can be read from the properties but is not yet among the changes to be reported.
    // The yes adds it without a new scrape.
    EXPECT_EQ(Props().Storage().ChangedProps().count("device_country"), 0u);
    SDK::Age13OrAboveConsent().SetValue(true);
    EXPECT_EQ(Props().Storage().ChangedProps().count("device_country"), 1u);
    EXPECT_EQ(Props().Storage().ChangedProps().count("device_vendor_id"), 1u);
    EXPECT_TRUE(Props().Storage().Get<bool>("ConsentAge"));  // follows the consent from now on
}

TEST_F(DeviceInfoTest, WithoutAdvertisingIdOrFactsTheRestStillWorks) {
    device.advertisingId.reset();
    device.deviceJson = "not json";
    DeviceInfo::ScrapeDeviceData();
    EXPECT_EQ(DeviceInfo::Gaid(), "");
    EXPECT_TRUE(log->ContainsFragment("Could not retrieve GAID: The advertising id is not available"));
    EXPECT_TRUE(log->ContainsFragment("[DeviceInfo] Cannot read the device facts"));
    SDK::CompleteStarted();
    EXPECT_EQ(Props().GameBundleId(), "");
    // The platform name survives unreadable facts, so it does not depend on that JSON.
    EXPECT_EQ(Props().PlatformName(), "Android");
}

TEST_F(DeviceInfoTest, TheOlderInstallDateKeyMovesToInstallDateTime) {
    // With an id already stored this is an existing install. A newly made id would bring the
    // current date with it.
    prefs.SetString(DeviceInfo::kInstallIdKey, "3f2504e0-4f89-41d3-9a0c-0305e82c3301");
    prefs.SetString(DeviceInfo::kLegacyInstallDateKey, "03/01/2024 08:15:00");
    DeviceInfo::SetScrapedData();
    EXPECT_EQ(prefs.GetString(DeviceInfo::kInstallDateTimeKey), "03/01/2024 08:15:00");
    // From 1 March 08:15 to 11 March 12:00 is 10 days, 3 hours and 45 minutes, counted as 10 whole
    // days.
    EXPECT_EQ(Props().Storage().Get<std::int32_t>("InstallAge"), 10);
    EXPECT_EQ(Props().InstallDate(), "20240301");
    EXPECT_EQ(prefs.GetString(DeviceInfo::kLegacyInstallDateKey), "20240301");  // now the permanent InstallDate
    EXPECT_FALSE(prefs.HasUnsavedChanges());
}

// install_datetime wiped, install_date left: that is InstallDate's "yyyyMMdd", not a date-time.
TEST_F(DeviceInfoTest, APartialWipeDoesNotTurnTheInstallDateIntoABadDateTime) {
    const struct {
        const char* name;
        const char* timestamp;  // nullptr: wiped too
        // The timestamp 1709280900000 is 1 March 2024 08:15:00 UTC, so the exact time can be
        // restored. Without it only the day in "20240301" is left, which gives midnight.
        const char* rebuilt;
    } cases[] = {
        {"timestamp kept", "1709280900000", "03/01/2024 08:15:00"},
        {"timestamp wiped", nullptr, "03/01/2024 00:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prefs.DeleteAll();
        // The SDK takes the emptied store afresh, so that properties of the previous case do not
        // carry over.
        SDK::UsePreferencesForTests(&prefs);
        prefs.SetString(DeviceInfo::kInstallIdKey, "3f2504e0-4f89-41d3-9a0c-0305e82c3301");
        prefs.SetString(DeviceInfo::kLegacyInstallDateKey, "20240301");
        prefs.SetString(std::string(DeviceInfo::kLegacyInstallDateKey) + ".type", "String");
        if (c.timestamp) prefs.SetString(DeviceInfo::kInstallTimestampKey, c.timestamp);

        DeviceInfo::SetScrapedData();
        EXPECT_EQ(prefs.GetString(DeviceInfo::kInstallDateTimeKey), c.rebuilt);
        EXPECT_EQ(prefs.GetString(DeviceInfo::kLegacyInstallDateKey), "20240301");
        EXPECT_EQ(Props().InstallDate(), "20240301");
        // Both rebuilt times give 10: the age is 10 days and 3:45 hours in one case, 10 days and
        // 12 hours in the other.
        EXPECT_EQ(Props().Storage().Get<std::int32_t>("InstallAge"), 10);
        // The next run reads the repaired date-time as it is.
        SDK::UsePreferencesForTests(&prefs);
        DeviceInfo::SetScrapedData();
        EXPECT_EQ(prefs.GetString(DeviceInfo::kInstallDateTimeKey), c.rebuilt);
        EXPECT_EQ(SDK::Properties().Storage().Get<std::int32_t>("InstallAge"), 10);
    }
}

TEST_F(DeviceInfoTest, DaysSinceTheLastPurchaseAndTheStoredTimestamp) {
    prefs.SetString(DeviceInfo::kInstallIdKey, "3f2504e0-4f89-41d3-9a0c-0305e82c3301");
    // Blanks around the stored number are accepted.
    prefs.SetString(DeviceInfo::kInstallTimestampKey, " 1709280900000 ");
    Props().SetLastPurchaseDate("03/09/2024 13:00:00");
    DeviceInfo::SetScrapedData();
    // From 9 March 13:00 to 11 March 12:00 is 47 hours, so one whole day, although the calendar
    // dates are two apart.
    EXPECT_EQ(Props().Storage().Get<std::int32_t>("DaysSinceLastPurchase"), 1);
    EXPECT_EQ(Props().InstallTimestamp(), 1709280900000);
}

TEST(InvariantDateText, ReadsTheGeneralAndIsoFormsOnly) {
    // The month comes first, so "13/01/2024" is no date. Fractions of a second are dropped in the
    // general form. "20240301" must be refused, since that is how a stored InstallDate is told
    // from a date-time.
    const struct {
        const char* text;
        const char* general;  // nullptr: no date
    } cases[] = {
        {"03/01/2024 08:15:00", "03/01/2024 08:15:00"},
        {"3/1/2024 8:15", "03/01/2024 08:15:00"},
        {"03/01/2024", "03/01/2024 00:00:00"},
        {"2024-03-01T08:15:00Z", "03/01/2024 08:15:00"},
        {"2024-03-01 08:15:00.5", "03/01/2024 08:15:00"},
        {"20240301", nullptr},
        {"02/30/2024 00:00:00", nullptr},
        {"", nullptr},
        {"13/01/2024", nullptr},
        {"03/01/2024 24:00:00", nullptr},
    };
    for (const auto& c : cases) {
        const auto parsed = InvariantDateText::ParseInvariant(c.text);
        if (!c.general) {
            EXPECT_FALSE(parsed) << c.text;
            // There is no value to format when the text is not a date.
            continue;
        }
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(InvariantDateText::FormatGeneral(*parsed), c.general) << c.text;
    }
}

TEST(PackageVersionsCollector, ReadsTheShippedVersionsAndFilters) {
    PackageVersionsCollector::SetAssetsFolderForTests(HM_ASSETS_DIR);
    const auto versions = PackageVersionsCollector::GetVersionsDictionary({"com.quenmark"});
    EXPECT_EQ(versions.at("com.quenmark.sdk.support"), "1.6.0-preview.3");
    for (const auto& [name, version] : versions) EXPECT_EQ(name.rfind("com.quenmark", 0), 0u) << name;
    // The full list must be longer, which shows that the filter really left something out.
    EXPECT_GT(PackageVersionsCollector::GetVersions().size(), versions.size());

    hm::core::ScopedLogCapture log;
    PackageVersionsCollector::SetAssetsFolderForTests("/nonexistent");
    // A missing file gives an empty list and a logged error, not an exception.
    EXPECT_TRUE(PackageVersionsCollector::GetVersions().empty());
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error,
                              "[PackageVersionsCollector] Can not locate Versions.txt (Packages/Versions)"));
    // The folder was set through a static call and would otherwise stay in force for later tests
    // in the same process.
    PackageVersionsCollector::ResetForTests();
}

}  // namespace
}  // namespace Quenmark
