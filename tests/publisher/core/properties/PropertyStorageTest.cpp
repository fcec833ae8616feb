/*
 * Follows property values from a setter through the storage to the change signal and, for
 * permanent ones, into the preferences. Names are turned into snake case first, so different
 * spellings reach one entry. Setting a different value or type records a change and reports it,
 * unless the property is held back until the age consent. Permanent values are saved with a type
 * name beside them, which later reads rely on.
 */
#include "publisher/core/properties/PropertyStorage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "publisher/core/properties/Properties.h"
#include "publisher/core/properties/StringExtension.h"
#include "tests/publisher/PublisherFixture.h"

namespace Quenmark {
namespace {

using hm::core::LogLevel;

class PropertyStorageTest : public test::PublisherFixture {
protected:
    PropertyStorageTest() {
        // Collects the reported names in order. The members are already built when the constructor
        // body runs, so the callback has a vector to write to.
        SDK::Properties().PropertyChanged().Subscribe([this](const std::string& name) { changed.push_back(name); });
    }
    Properties& Props() { return SDK::Properties(); }
    PropertyStorage& Storage() { return Props().Storage(); }

    std::vector<std::string> changed;
    hm::core::ScopedLogCapture log;
};

TEST(StringExtension, ToSnakeCase) {
    const struct {
        const char* text;
        // An underscore goes before every capital but the first, so "CPM" is split into c_p_m
        // rather than kept as one word. Text already in snake case comes back unchanged.
        const char* snake;
    } cases[] = {{"InstallDate", "install_date"},      {"Qmdid", "qmdid"},    {"EncryptedCPM", "encrypted_c_p_m"},
                 {"device_country", "device_country"}, {"UserId", "user_id"}, {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(StringExtension::ToSnakeCase(c.text), c.snake) << c.text;
}

TEST_F(PropertyStorageTest, TheSameValueTwiceChangesNothingTheSecondTime) {
    EXPECT_TRUE(Storage().Set<std::string>("Pixel", nullptr, "DeviceModel"));
    // Both spellings map to device_model and the value is equal, so Set returns false and reports
    // nothing. The one report carries the name as the caller wrote it.
    EXPECT_FALSE(Storage().Set<std::string>("Pixel", nullptr, "device_model"));
    EXPECT_EQ(changed, std::vector<std::string>{"DeviceModel"});
    EXPECT_EQ(Storage().ChangedProps().size(), 1u);
    // Another type under the same key is a change.
    EXPECT_TRUE(Storage().Set<std::int32_t>(3, nullptr, "DeviceModel"));
    // A missing text changes nothing.
    EXPECT_FALSE(Storage().Set(std::optional<std::string>(), nullptr, "DeviceModel"));
}

TEST_F(PropertyStorageTest, ALockedCountryIsKeptAtOnceAndReportedOnceOnTheAgeConsent) {
    // Reading and reporting are separate: the value can be read back immediately, but it stays out
    // of the signal and ChangedProps until the consent turns true.
    Props().SetDeviceCountry("DE");
    EXPECT_EQ(Props().DeviceCountry(), "DE");
    EXPECT_TRUE(changed.empty());
    EXPECT_TRUE(Storage().ChangedProps().empty());

    SDK::Age13OrAboveConsent().SetValue(false);
    EXPECT_TRUE(changed.empty());
    SDK::Age13OrAboveConsent().SetValue(true);
    EXPECT_EQ(changed, std::vector<std::string>{"DeviceCountry"});
    EXPECT_EQ(std::get<std::string>(Storage().ChangedProps().at("device_country")), "DE");

    SDK::Age13OrAboveConsent().SetValue(false);
    SDK::Age13OrAboveConsent().SetValue(true);
    // Withdrawing and giving the consent again does not replay a change that was already reported.
    EXPECT_EQ(changed.size(), 1u);
    // Once given, a change reports at once.
    Props().SetDeviceCountry("AT");
    EXPECT_EQ(changed, (std::vector<std::string>{"DeviceCountry", "DeviceCountry"}));
}

TEST_F(PropertyStorageTest, GettingAnotherTypeLogsAndGivesTheEmptyValue) {
    Props().SetInstallAge(12);
    // Types are not converted: an Int32 read as a text gives the empty text and an error. A value
    // never set gives the same empty text, so the log is what separates the two.
    EXPECT_EQ(Storage().Get<std::string>("InstallAge"), "");
    EXPECT_TRUE(
        log->Contains(LogLevel::Error,
                      "[PropertyStorage] Attempted to get 'install_age' as type 'String', but its type is 'Int32'."));
    EXPECT_EQ(Props().UserId(), "");  // never set
}

TEST_F(PropertyStorageTest, PermanentValuesAreSavedAtOnceAndComeBackInTheNextRun) {
    Props().SetUserTotalSessions(4);
    Props().SetUserTotalSpend(12.5);
    Props().SetLastPurchaseDate("03/01/2024 08:15:00");
    // The setters save by themselves; no Save call is needed here.
    EXPECT_FALSE(prefs.HasUnsavedChanges());
    // The entry is the prefix plus the snake-case name, with a second entry ending in ".type". The
    // default of -1 would show if the value were missing.
    EXPECT_EQ(prefs.GetInt("quenmark.sdk.user_total_sessions", -1), 4);
    EXPECT_EQ(prefs.GetString("quenmark.sdk.user_total_sessions.type"), "Int32");
    EXPECT_EQ(prefs.GetString("quenmark.sdk.user_total_spend"), "12.5");
    EXPECT_EQ(prefs.GetString("quenmark.sdk.user_total_spend.type"), "Double");

    // The next run reads them back and reports each first read as a change.
    SDK::UsePreferencesForTests(&prefs);
    std::vector<std::string> reported;
    // Subscribed before the first read, because reading a saved value is what raises the report.
    SDK::Properties().PropertyChanged().Subscribe([&](const std::string& name) { reported.push_back(name); });
    EXPECT_EQ(SDK::Properties().UserTotalSessions(), 4);
    EXPECT_DOUBLE_EQ(SDK::Properties().UserTotalSpend(), 12.5);
    EXPECT_EQ(SDK::Properties().LastPurchaseDate(), "03/01/2024 08:15:00");
    // A second read comes from the cache, so the list below holds user_total_sessions only once.
    EXPECT_EQ(SDK::Properties().UserTotalSessions(), 4);
    EXPECT_EQ(reported, (std::vector<std::string>{"user_total_sessions", "user_total_spend", "last_purchase_date"}));

    // Read as another type: the cached-type error and the empty value.
    EXPECT_EQ(SDK::Properties().Storage().GetPermanent<double>("UserTotalSessions", nullptr), 0.0);
    EXPECT_TRUE(log->Contains(LogLevel::Error,
                              "[PropertyStorage] Attempted to get cached 'user_total_sessions' with as "
                              "type 'Double', but its type is 'Int32'."));
}

TEST_F(PropertyStorageTest, ALegacyIntegerGetsItsTypeNameAndReadAs64BitBecomesText) {
    // Written without a ".type" entry. Reading it as a 32-bit integer keeps the number and adds
    // the missing type name.
    prefs.SetInt("quenmark.sdk.user_total_purchases", 7);
    prefs.SetInt("quenmark.sdk.install_timestamp_legacy", 1700000000);
    EXPECT_EQ(Props().UserTotalPurchases(), 7);
    EXPECT_EQ(prefs.GetString("quenmark.sdk.user_total_purchases.type"), "Int32");

    // Asking for 64 bits converts the entry: the integer is replaced by its decimal text and the
    // type becomes Int64, and both are saved as part of the read.
    EXPECT_EQ(Storage().GetPermanent<std::int64_t>("InstallTimestampLegacy", nullptr), 1700000000);
    EXPECT_EQ(prefs.GetString("quenmark.sdk.install_timestamp_legacy.type"), "Int64");
    EXPECT_EQ(prefs.GetString("quenmark.sdk.install_timestamp_legacy"), "1700000000");
    EXPECT_FALSE(prefs.HasUnsavedChanges());
}

TEST_F(PropertyStorageTest, APermanentBoolIsRefusedButKeptForTheRun) {
    // Still returns true, because the value did change for this run; only the copy in the
    // preferences is refused, with an error.
    EXPECT_TRUE(Storage().SetPermanent(true, nullptr, "HasPaid"));
    EXPECT_TRUE(
        log->Contains(LogLevel::Error,
                      "[PropertyStorage] Attempted to set has_paid to permanent storage with the unsupported type."));
    EXPECT_TRUE(Storage().Get<bool>("has_paid"));
    EXPECT_FALSE(prefs.HasKey("quenmark.sdk.has_paid"));
    EXPECT_EQ(changed, std::vector<std::string>{"has_paid"});  // permanent writes report the snake-case key
}

TEST_F(PropertyStorageTest, TheIndexerStoresAnyValue) {
    Props().Set("attribution_network", false, PropertyValue(std::string("organic")));
    // The second argument chooses permanent storage: true puts this value into the preferences as
    // well, under the prefixed key.
    Props().Set("attribution_campaign", true, PropertyValue(std::string("spring")));
    EXPECT_EQ(Storage().Get<std::string>("attribution_network"), "organic");
    EXPECT_EQ(prefs.GetString("quenmark.sdk.attribution_campaign"), "spring");
    EXPECT_EQ(changed, (std::vector<std::string>{"attribution_network", "attribution_campaign"}));
}

}  // namespace
}  // namespace Quenmark
