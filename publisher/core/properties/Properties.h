#pragma once
// The publisher's named user and device properties (`SDK::Properties()`), over one
// `PropertyStorage`. Each is stored under the snake-case form of its name (`DeviceIsTest` under
// device_is_test); getters exist for the properties the kit reads, setters for those it writes.
//
//   Properties& props = SDK::Properties();
//   props.SetDeviceCountry("DE");       // kept now; reported once the age consent is given
//   props.SetUserTotalSessions(4);      // permanent: in the preferences, saved at once
//   props.Set("attribution_network", false, PropertyValue(std::string("organic")));   // the indexer
//   auto token = props.PropertyChanged().Subscribe([](const std::string& name) { ... });
//
// A text setter given no text (std::nullopt) changes nothing. A property never set reads as its
// type's empty value (empty text, 0, false). `PropertyChanged` gets the name as the caller wrote
// it ("DeviceCountry", or the indexer's key); handlers that throw are logged and the others run.
// The preferences and the age consent must outlive the properties. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Signal.h"
#include "publisher/core/properties/PropertyStorage.h"

namespace Quenmark {

class Consent;

class Properties {
public:
    using Text = std::optional<std::string>;

    // `age13OrAbove` locks the reporting of locale, country and vendor id (null: nothing locked).
    Properties(hm::engine::Preferences& prefs, Consent* age13OrAbove);
    Properties(const Properties&) = delete;
    Properties& operator=(const Properties&) = delete;

    PropertyStorage& Storage() { return storage_; }
    hm::core::Signal<const std::string&>& PropertyChanged() { return propertyChanged_; }
    void NotifyOnPropertyChange(const std::string& key);

    // The indexer: stores any value under `key`, permanently or for the run, locked by nothing.
    void Set(std::string_view key, bool permanent, const PropertyValue& value);

    // ---- publisher identity and device (memory)
    std::string Qmdid() const { return Get<std::string>("Qmdid"); }
    void SetQmdid(const Text& value) { SetText("Qmdid", value); }
    bool DeviceIsTest() const { return Get<bool>("DeviceIsTest"); }
    void SetDeviceIsTest(bool value) { storage_.Set(value, nullptr, "DeviceIsTest"); }
    std::string UserId() const { return Get<std::string>("UserId"); }
    std::string DeviceLanguage() const { return Get<std::string>("DeviceLanguage"); }
    void SetDeviceLanguage(const Text& value) { SetText("DeviceLanguage", value); }
    void SetDeviceLocale(const Text& value) { SetText("DeviceLocale", value, age13OrAbove_); }
    std::string DeviceCountry() const { return Get<std::string>("DeviceCountry"); }
    void SetDeviceCountry(const Text& value) { SetText("DeviceCountry", value, age13OrAbove_); }
    std::string DeviceModel() const { return Get<std::string>("DeviceModel"); }
    void SetDeviceModel(const Text& value) { SetText("DeviceModel", value); }
    std::string DeviceMake() const { return Get<std::string>("DeviceMake"); }
    void SetDeviceMake(const Text& value) { SetText("DeviceMake", value); }
    std::string DeviceFamily() const { return Get<std::string>("DeviceFamily"); }
    void SetDeviceFamily(const Text& value) { SetText("DeviceFamily", value); }
    void SetDeviceVendorId(const Text& value) { SetText("DeviceVendorId", value, age13OrAbove_); }
    std::string DeviceAppHardwareId() const { return Get<std::string>("DeviceAppHardwareId"); }
    std::string PlatformName() const { return Get<std::string>("PlatformName"); }
    void SetPlatformName(const Text& value) { SetText("PlatformName", value); }
    std::string PlatformVersion() const { return Get<std::string>("PlatformVersion"); }
    void SetPlatformVersion(const Text& value) { SetText("PlatformVersion", value); }

    // ---- the game (memory)
    std::string GameVersionName() const { return Get<std::string>("GameVersionName"); }
    void SetGameVersionName(const Text& value) { SetText("GameVersionName", value); }
    std::string GameVersionCode() const { return Get<std::string>("GameVersionCode"); }
    void SetGameVersionCode(const Text& value) { SetText("GameVersionCode", value); }
    std::string GameBundleId() const { return Get<std::string>("GameBundleId"); }
    void SetGameBundleId(const Text& value) { SetText("GameBundleId", value); }
    std::string GameSourceStore() const { return Get<std::string>("GameSourceStore"); }
    void SetGameSourceStore(const Text& value) { SetText("GameSourceStore", value); }
    void SetGameEnvironment(const Text& value) { SetText("GameEnvironment", value); }
    void SetGameInstallMode(const Text& value) { SetText("GameInstallMode", value); }
    void SetGameName(const Text& value) { SetText("GameName", value); }
    void SetGameId(const Text& value) { SetText("GameId", value); }
    void SetGameEngineVersion(const Text& value) { SetText("GameEngineVersion", value); }
    void SetGameBuildId(const Text& value) { SetText("GameBuildId", value); }
    void SetGameIsTestflight(bool value) { storage_.Set(value, nullptr, "GameIsTestflight"); }

    // ---- consents, install and purchases (memory)
    void SetConsentAds(bool value) { storage_.Set(value, nullptr, "ConsentAds"); }
    void SetConsentAge(bool value) { storage_.Set(value, nullptr, "ConsentAge"); }
    void SetInstallId(const Text& value) { SetText("InstallId", value); }
    void SetInstallAge(std::int32_t days) { storage_.Set(days, nullptr, "InstallAge"); }
    // Milliseconds since 1970 at the install, in whole seconds.
    std::int64_t InstallTimestamp() const { return Get<std::int64_t>("InstallTimestamp"); }
    void SetInstallTimestamp(std::int64_t value) { storage_.Set(value, nullptr, "InstallTimestamp"); }
    void SetDaysSinceLastPurchase(std::int32_t days) { storage_.Set(days, nullptr, "DaysSinceLastPurchase"); }
    void SetCorvellId(const Text& value) { SetText("CorvellId", value); }

    // ---- kept across runs (permanent)
    // "yyyyMMdd".
    std::string InstallDate() { return GetPermanent<std::string>("InstallDate"); }
    void SetInstallDate(const Text& value) { SetPermanentText("InstallDate", value); }
    // The invariant general form "MM/dd/yyyy HH:mm:ss" (InvariantDateText.h).
    std::string LastPurchaseDate() { return GetPermanent<std::string>("LastPurchaseDate"); }
    void SetLastPurchaseDate(const Text& value) { SetPermanentText("LastPurchaseDate", value); }
    std::int32_t UserTotalAdsWatched() { return GetPermanent<std::int32_t>("UserTotalAdsWatched"); }
    void SetUserTotalAdsWatched(std::int32_t value) { storage_.SetPermanent(value, nullptr, "UserTotalAdsWatched"); }
    std::int32_t UserTotalSessions() { return GetPermanent<std::int32_t>("UserTotalSessions"); }
    void SetUserTotalSessions(std::int32_t value) { storage_.SetPermanent(value, nullptr, "UserTotalSessions"); }
    double UserTotalSpend() { return GetPermanent<double>("UserTotalSpend"); }
    void SetUserTotalSpend(double value) { storage_.SetPermanent(value, nullptr, "UserTotalSpend"); }
    double UserHighestSpend() { return GetPermanent<double>("UserHighestSpend"); }
    void SetUserHighestSpend(double value) { storage_.SetPermanent(value, nullptr, "UserHighestSpend"); }
    std::int32_t UserTotalPurchases() { return GetPermanent<std::int32_t>("UserTotalPurchases"); }
    void SetUserTotalPurchases(std::int32_t value) { storage_.SetPermanent(value, nullptr, "UserTotalPurchases"); }

private:
    template <class T>
    T Get(std::string_view key) const {
        return storage_.Get<T>(key);
    }
    template <class T>
    T GetPermanent(std::string_view key) {
        return storage_.GetPermanent<T>(key, nullptr);
    }
    void SetText(std::string_view key, const Text& value, Consent* lockedBy = nullptr) {
        storage_.Set(value, lockedBy, key);
    }
    void SetPermanentText(std::string_view key, const Text& value) {
        if (value) storage_.SetPermanent<std::string>(*value, nullptr, key);
    }

    Consent* age13OrAbove_;
    hm::core::Signal<const std::string&> propertyChanged_;
    PropertyStorage storage_;
};

}  // namespace Quenmark
