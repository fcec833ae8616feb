/*
 * Gathers device, app and install facts and passes them on as SDK properties. `ScrapeDeviceData`
 * fills the process-wide `DeviceState` from the native JSON, then hands `SetScrapedData` to
 * `SDK::Started`; that step copies the facts, follows the two consents and derives the install
 * values from the preferences. There `InstallId` has to run before the install date is read, since
 * on a new installation it writes the date and timestamp keys that the later steps parse. The
 * getters read the same shared state and give an empty text for a missing fact.
 */
#include "publisher/core/device/DeviceInfo.h"

#include <cctype>
#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include "platform/core/Clock.h"
#include "platform/core/Guid.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/engine/Engine.h"
#include "platform/engine/prefs/Preferences.h"
#include "publisher/SDK.h"
#include "publisher/core/config/Config.h"
#include "publisher/core/device/InvariantDateText.h"
#include "publisher/core/native/NativeUtils.h"
#include "publisher/core/properties/PreferencesFlush.h"
#include "publisher/core/properties/Properties.h"

namespace Quenmark {
namespace {

using hm::core::DateTime;
using Text = std::optional<std::string>;
constexpr const char* kTag = "DeviceInfo";
// Counted in bytes; a longer text is dropped whole, not cut.
constexpr size_t kMaxFactLength = 256;

// An empty optional means the fact was not given, which is kept apart from a fact given as an
// empty text.
struct Facts {
    Text bundleId, gameVersion, gameBuildNumber, locale, country, osVersion, family, make, platform, androidId;
    std::string gaid;
};

// Keeps the consent together with its token, as both are needed to unsubscribe. The consent is not
// owned and must still exist when `Follow` or `Unfollow` next runs.
struct ConsentFollower {
    Consent* consent = nullptr;
    hm::core::SignalToken token = 0;
};

struct DeviceState {
    Facts facts;
    ConsentFollower ads;
    ConsentFollower age;
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

// The shared empty string lets the getters return a reference even for a missing fact. Callers
// should not hold the reference across a scrape or reset, which clears the optional it points
// into.
const std::string& Shown(const Text& text) {
    static const std::string none;
    return text ? *text : none;
}

// Gives none for a missing key, a text over the limit or a value that is no JSON string: the
// number 12 is not converted to "12".
Text Field(const nlohmann::json& json, const char* name) {
    const auto it = json.find(name);
    if (it == json.end() || !it->is_string()) return std::nullopt;
    std::string value = it->get<std::string>();
    if (value.size() > kMaxFactLength) return std::nullopt;
    return value;
}

DateTime UtcNow() { return DateTime::FromSystemTime(hm::core::Clocks::UtcNow()); }

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::optional<std::int64_t> ParseTimestamp(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
    const std::optional<long long> parsed = hm::core::ParseInt64(std::string_view(text).substr(start));
    if (!parsed) return std::nullopt;
    return static_cast<std::int64_t>(*parsed);
}

// Drops the earlier subscription first, so a second `SetScrapedData` leaves one handler per
// consent instead of two. The handler looks up `SDK::Properties()` at each change and holds no
// reference to it.
void Follow(ConsentFollower& follower, Consent& consent, void (Properties::*set)(bool)) {
    if (follower.consent) follower.consent->OnChanged().Unsubscribe(follower.token);
    follower.consent = &consent;
    follower.token = consent.OnChanged().Subscribe([set](bool value) { (SDK::Properties().*set)(value); });
}

void Unfollow(ConsentFollower& follower) {
    if (follower.consent) follower.consent->OnChanged().Unsubscribe(follower.token);
    follower = {};
}

// What "quenmark.sdk.install_date" held when install_datetime is gone: the permanent
// `InstallDate` ("yyyyMMdd"), from which the install date-time is rebuilt (the timestamp is
// exact; the date alone gives its midnight).
std::string RebuiltInstallDateTime(hm::engine::Preferences& prefs, DateTime installDate) {
    DateTime when = installDate;
    if (const std::optional<std::int64_t> ms = ParseTimestamp(prefs.GetString(DeviceInfo::kInstallTimestampKey, ""))) {
        // Dividing before multiplying drops the milliseconds: 1709280900750 becomes 1709280900
        // seconds, which are turned into ticks and added to those of 1970.
        const std::int64_t ticks = DeviceInfo::Epoch().Ticks() + *ms / 1000 * DateTime::TicksPerSecond;
        // A result outside the range of DateTime leaves `when` at the midnight of `installDate`.
        if (ticks >= 0 && ticks <= DateTime::MaxTicks) when = DateTime(ticks, hm::core::DateTimeKind::Utc);
    }
    return InvariantDateText::FormatGeneral(when);
}

std::string InstallDateTimeText(hm::engine::Preferences& prefs) {
    // The older key matters only when the newer one is absent. With neither key the result is an
    // empty text and nothing is written.
    if (prefs.HasKey(DeviceInfo::kInstallDateTimeKey) || !prefs.HasKey(DeviceInfo::kLegacyInstallDateKey))
        return prefs.GetString(DeviceInfo::kInstallDateTimeKey, "");
    const std::string legacy = prefs.GetString(DeviceInfo::kLegacyInstallDateKey, "");
    std::string text;
    // A valid compact date such as "20240301" marks the permanent install date. Any other text is
    // taken for the older date-time and moved unchanged.
    if (const std::optional<DateTime> installDate = InvariantDateText::ParseCompactDate(legacy)) {
        text = RebuiltInstallDateTime(prefs, *installDate);
        hm::core::Log::Warning(kTag, "The install date-time was missing; rebuilt as " + text);
    } else {
        text = legacy;
        // Removed in this branch only: in the one above the key holds the permanent date, which
        // has to stay.
        prefs.DeleteKey(DeviceInfo::kLegacyInstallDateKey);
    }
    // Both branches store their result, so the next start finds the newer key and takes the early
    // return.
    prefs.SetString(DeviceInfo::kInstallDateTimeKey, text);
    FlushPreferences(prefs, kTag);
    return text;
}

}  // namespace

DateTime DeviceInfo::Epoch() { return DateTime(DateTime::UnixEpochTicks, hm::core::DateTimeKind::Utc); }

std::int64_t DeviceInfo::ConvertToTimestamp(DateTime when) {
    // The tick difference is cut to whole seconds and then scaled, so 1.75 seconds after the epoch
    // gives 1000, not 1750.
    return (when.Ticks() - Epoch().Ticks()) / DateTime::TicksPerSecond * 1000;
}

void DeviceInfo::ScrapeDeviceData() {
    Facts& facts = State().facts;
    // Cleared before the parse, so a failed read leaves no facts of an earlier scrape behind.
    facts = {};
    try {
        // The `false` turns parse exceptions off. Malformed text gives a discarded value, which is
        // no object and so ends in the same error as a valid array or number.
        const nlohmann::json info = nlohmann::json::parse(NativeUtils::GetCompleteAndroidDeviceInfo(), nullptr, false);
        if (!info.is_object()) throw std::runtime_error("the native side gave no JSON object");
        facts.bundleId = Field(info, "packageName");
        facts.gameVersion = Field(info, "versionName");
        facts.gameBuildNumber = Field(info, "versionCode");
        facts.androidId = Field(info, "androidId");
        facts.locale = Field(info, "locale");
        facts.country = Field(info, "localeCountry");
        facts.osVersion = Field(info, "osVersionNumber");
        facts.family = Field(info, "deviceFamily");
        facts.make = Field(info, "deviceBrand");
    } catch (const std::exception& error) {
        hm::core::Log::Error(kTag, std::string("Cannot read the device facts: ") + error.what());
    }
    // Placed after the catch, so the advertising id, the platform name and the wait for the start
    // do not depend on usable JSON.
    facts.gaid = NativeUtils::GetGoogleAdvertisingIdSynchronous();
    facts.platform = "Android";
    SDK::Started().OnTrue([] { SetScrapedData(); });
}

void DeviceInfo::SetScrapedData() {
    const Facts& facts = State().facts;
    Properties& props = SDK::Properties();
    hm::engine::Engine* engine = hm::engine::Engine::Current();
    const hm::engine::Application* app = engine ? &engine->GetApplication() : nullptr;
    // Reads one fact of the engine's application, or gives none without an engine, which spares
    // each use below its own null check.
    auto appFact = [app](const std::string& (hm::engine::Application::*fact)() const) -> Text {
        return app ? Text((app->*fact)()) : std::nullopt;
    };

    props.SetDeviceLanguage(appFact(&hm::engine::Application::SystemLanguage));
    props.SetDeviceLocale(facts.locale);
    props.SetDeviceCountry(facts.country);
    props.SetDeviceModel(appFact(&hm::engine::Application::DeviceModel));
    props.SetDeviceMake(facts.make);
    props.SetDeviceFamily(facts.family);
    props.SetDeviceVendorId(facts.androidId);
    props.SetPlatformName(facts.platform);
    props.SetPlatformVersion(facts.osVersion);
    props.SetGameVersionName(facts.gameVersion);
    props.SetGameVersionCode(facts.gameBuildNumber);
    props.SetGameBundleId(facts.bundleId);
    props.SetGameIsTestflight(false);
    // Without an engine this property is left as it was, while the calls above pass the missing
    // value on.
    if (const Text mode = appFact(&hm::engine::Application::InstallMode)) props.SetGameInstallMode(Lower(*mode));
    props.SetGameEnvironment(std::string(Config::SandboxMode() ? "sandbox" : "production"));
    props.SetGameName(Config::QmGameName());
    props.SetGameId(Config::QmGameId());

    Consent& ads = SDK::AdTargetingConsent();
    Consent& age = SDK::Age13OrAboveConsent();
    // Consents answered before this point are copied here, and the subscriptions below pass on
    // later changes. An unset consent leaves its property alone.
    if (ads.IsSet()) props.SetConsentAds(ads.Value());
    if (age.IsSet()) props.SetConsentAge(age.Value());
    Follow(State().ads, ads, &Properties::SetConsentAds);
    Follow(State().age, age, &Properties::SetConsentAge);

    props.SetInstallId(InstallId());
    props.SetGameSourceStore(std::string(Store));
    props.SetGameEngineVersion(appFact(&hm::engine::Application::EngineVersion));
    props.SetGameBuildId(appFact(&hm::engine::Application::BuildGuid));

    // One reading of the clock serves both day counts, so they are measured from the same moment.
    const DateTime now = UtcNow();
    const std::string lastPurchase = props.LastPurchaseDate();
    if (!lastPurchase.empty())
        if (const std::optional<DateTime> when = InvariantDateText::ParseInvariant(lastPurchase))
            props.SetDaysSinceLastPurchase(InvariantDateText::WholeDaysBetween(*when, now));

    hm::engine::Preferences& prefs = SDK::Prefs();
    // Has to come before `SetInstallDate` below: that property and the older date-time share a
    // key, so the old text must be moved before the compact date is written.
    const std::string installText = InstallDateTimeText(prefs);
    if (!installText.empty())
        if (const std::optional<DateTime> installed = InvariantDateText::ParseInvariant(installText)) {
            props.SetInstallAge(InvariantDateText::WholeDaysBetween(*installed, now));
            props.SetInstallDate(InvariantDateText::FormatCompactDate(*installed));
        }

    // Zero stands for no timestamp yet. A value already present is kept, and an unreadable stored
    // text changes nothing.
    if (props.InstallTimestamp() == 0)
        if (const std::optional<std::int64_t> stamp = ParseTimestamp(prefs.GetString(kInstallTimestampKey, "")))
            props.SetInstallTimestamp(*stamp);
}

std::string DeviceInfo::InstallId() {
    hm::engine::Preferences& prefs = SDK::Prefs();
    // The id key alone decides whether the installation is new. If it is gone, the date and
    // timestamp are made anew with the id, even when older ones are still stored.
    if (!prefs.HasKey(kInstallIdKey)) {
        const DateTime now = UtcNow();
        prefs.SetString(kInstallDateTimeKey, InvariantDateText::FormatGeneral(now));
        Properties& props = SDK::Properties();
        props.SetInstallDate(InvariantDateText::FormatCompactDate(now));
        const std::int64_t stamp = ConvertToTimestamp(now);
        prefs.SetString(kInstallTimestampKey, hm::core::FormatInt(stamp));
        props.SetInstallTimestamp(stamp);
        // Written after the date and timestamp, so within this method the id is not stored before
        // the values that belong to it.
        prefs.SetString(kInstallIdKey, hm::core::NewGuid());
        FlushPreferences(prefs, kTag);
    }
    return prefs.GetString(kInstallIdKey, "");
}

bool DeviceInfo::IsFirstLaunch() {
    hm::engine::Preferences& prefs = SDK::Prefs();
    // The presence of the key is the flag and its value is not read. The first call writes it, so
    // a second call in the same run already gives false.
    if (prefs.HasKey(kPreviouslyLaunchedKey)) return false;
    prefs.SetInt(kPreviouslyLaunchedKey, 1);
    FlushPreferences(prefs, kTag);
    return true;
}

const std::string& DeviceInfo::BundleId() { return Shown(State().facts.bundleId); }
const std::string& DeviceInfo::GameVersion() { return Shown(State().facts.gameVersion); }
const std::string& DeviceInfo::GameBuildNumber() { return Shown(State().facts.gameBuildNumber); }
const std::string& DeviceInfo::Locale() { return Shown(State().facts.locale); }
const std::string& DeviceInfo::Country() { return Shown(State().facts.country); }
const std::string& DeviceInfo::OSVersion() { return Shown(State().facts.osVersion); }
const std::string& DeviceInfo::Family() { return Shown(State().facts.family); }
const std::string& DeviceInfo::Make() { return Shown(State().facts.make); }
const std::string& DeviceInfo::Platform() { return Shown(State().facts.platform); }
const std::string& DeviceInfo::Gaid() { return State().facts.gaid; }
const std::string& DeviceInfo::AndroidId() { return Shown(State().facts.androidId); }

void DeviceInfo::ResetForTests() {
    Unfollow(State().ads);
    Unfollow(State().age);
    State().facts = {};
}

}  // namespace Quenmark
