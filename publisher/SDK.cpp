/*
 * Runs the kit from one lazily made shared object that holds the consents, the properties, the
 * started promise and the queue of early events. Start loads the stored id, scrapes device facts,
 * tracks the launch and completes the promise, which releases the queue. From then on Track hands
 * an event straight to Deliver, which updates the purchase totals, takes the changed properties
 * and invokes the signal the trackers subscribe to. The shared object stays bound to the
 * preferences it was made over, so changing them means resetting the kit first.
 */
#include "publisher/SDK.h"

#include <any>
#include <cmath>
#include <exception>
#include <memory>

#include "platform/core/Clock.h"
#include "platform/core/DateTime.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/prefs/Preferences.h"
#include "publisher/ads/Ads.h"
#include "publisher/attribution/CorvellTracker.h"
#include "publisher/core/config/Config.h"
#include "publisher/core/device/DeviceInfo.h"
#include "publisher/core/device/InvariantDateText.h"
#include "publisher/core/device/PackageVersionsCollector.h"
#include "publisher/core/device/TechInfo.h"
#include "publisher/core/events/CustomEvent.h"
#include "publisher/core/events/EventsBlacklist.h"
#include "publisher/core/events/IapEvents.h"
#include "publisher/core/events/SdkEvents.h"
#include "publisher/core/native/MainThreadDispatcher.h"
#include "publisher/core/native/NativeAlertMessages.h"
#include "publisher/core/native/NativeUtils.h"
#include "publisher/core/native/SceneBehaviourExtension.h"
#include "publisher/core/native/VantorThread.h"
#include "publisher/core/properties/EncryptedPlayerPrefs.h"
#include "publisher/core/properties/Properties.h"
#include "publisher/core/properties/StringExtension.h"
#include "publisher/core/registration/DeviceRegistration.h"
#include "publisher/core/registration/RuntimeInitPrioritizer.h"
#include "publisher/core/time/SessionController.h"
#include "publisher/core/time/TimeKeeper.h"
#include "publisher/core/web/DovikCurrencyService.h"
#include "publisher/core/web/RESTRequest.h"
#include "publisher/purchasing/Purchaser.h"

namespace Quenmark {
namespace {

constexpr const char* kTag = "SDK";

// The ad consent and the properties are given the address of age13OrAbove inside this same object,
// so it must never be copied or moved; it is built in place on the heap. Members are destroyed in
// reverse order, so both go before the consent they point to.
struct Shared {
    explicit Shared(hm::engine::Preferences& prefs)
        : data(prefs, SDK::kDataConsentKey, true),
          age13OrAbove(prefs, SDK::kAge13OrAboveConsentKey, true),
          adTargeting(prefs, SDK::kAdTargetingConsentKey, true, {&age13OrAbove}),
          properties(prefs, &age13OrAbove) {}

    Consent data;
    Consent age13OrAbove;
    Consent adTargeting;  // after its dependency, so it goes first
    Quenmark::Properties properties;
    std::shared_ptr<BinOnce<>> started = std::make_shared<BinOnce<>>();
    // Events tracked before the start, delivered once everything waiting for `started` has run.
    std::vector<std::shared_ptr<Event>> pendingEvents;
    bool delivering = false;  // the pending events are being delivered, or have been
};

struct SdkState {
    // Not owned: whoever sets it keeps the preferences alive until the next reset. Null means the
    // running engine's.
    hm::engine::Preferences* prefsOverride = nullptr;
    // Null until the first use and again after a reset.
    std::unique_ptr<Shared> shared;
};

SdkState& State() {
    static SdkState state;
    return state;
}

Shared& TheShared() {
    SdkState& state = State();
    if (!state.shared) state.shared = std::make_unique<Shared>(SDK::Prefs());
    return *state.shared;
}

void ResetKitState() {
    // The requests on the wire end first: nothing may queue a completion after the queue is cleared.
    RESTRequest::ResetForTests();
    // Whatever subscribed to the consents or properties goes before them.
    Ads::ResetForTests();
    DeviceRegistration::ResetForTests();
    TimeKeeper::ResetForTests();
    DovikCurrencyService::ResetForTests();
    EventsBlacklist::ResetForTests();
    Purchaser::ResetForTests();
    CorvellTracker::ResetForTests();
    RuntimeInitPrioritizer::ResetForTests();
    DeviceInfo::ResetForTests();
    EncryptedPlayerPrefs::ResetForTests();
    Config::ResetForTests();
    PackageVersionsCollector::ResetForTests();
    TechInfo::ResetForTests();
    MainThreadDispatcher::ResetForTests();
    NativeAlertMessages::ResetForTests();
    VantorThread::ResetForTests();
    VantorMainThread::ResetForTests();
    State().shared.reset();
}

}  // namespace

Consent& SDK::DataConsent() { return TheShared().data; }
Consent& SDK::Age13OrAboveConsent() { return TheShared().age13OrAbove; }
Consent& SDK::AdTargetingConsent() { return TheShared().adTargeting; }
Quenmark::Properties& SDK::Properties() { return TheShared().properties; }
IBinOnce<>& SDK::Started() { return *TheShared().started; }
namespace {
// Declared early because CompleteStarted calls it; the definition further down is in the same
// unnamed namespace, so it is the same function.
void DeliverPending();
}  // namespace

void SDK::CompleteStarted() {
    Shared& shared = TheShared();
    if (shared.started->IsComplete()) return;
    // The queue is released only after this call, so an event tracked by a handler that runs here
    // still finds `delivering` false and lines up behind the earlier ones, AppLaunch included.
    shared.started->CompleteTrue({});
    DeliverPending();
}

// -------------------------------------------------------------------------------------------
// Start

void SDK::StartSDK() { Start(); }

void SDK::Start() {
    if (Started().IsComplete()) return;
    hm::core::Log::Info(kTag, "QM SDK core is starting");

    // An empty result means no id is stored yet, and the property is then left as it is.
    const std::string storedId = Prefs().GetString(kQmDIdKey, "");
    if (!storedId.empty()) {
        Properties().SetQmdid(storedId);
        if (IsDevelopmentBuild()) hm::core::Log::Info(kTag, "Loaded QMDID: " + NativeUtils::MaskId(storedId));
    }
    DeviceInfo::ScrapeDeviceData();
    // Only queued at this point, since `Started` is not complete; the trackers get it from
    // CompleteStarted below, with the properties set up to then.
    Track(std::make_shared<AppLaunch>(DeviceInfo::InstallId(), DeviceInfo::IsFirstLaunch()));
    DeviceRegistration::Start();
    if (hm::engine::Engine::Current())
        SceneBehaviourExtension::GetSceneBehaviour<SessionController>();
    else
        hm::core::Log::Error(kTag, "No engine runs: sessions are not counted");
    // Reached without an engine too: that costs the session count, not the start.
    CompleteStarted();
    TrackPackageVersions();
}

bool SDK::IsTestMode() { return Config::SandboxMode() || Properties().DeviceIsTest(); }

// Decided by how this source file is compiled, not by the flags of the calling code, because the
// check is not in the header.
bool SDK::IsDevelopmentBuild() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

std::string SDK::RegistrationEndpoint() {
    return RESTRequest::ServiceAddress(ConfigKeys::RegistrationHost, kRegistrationPath);
}

std::string SDK::GetShortenVersion(const std::string& version) {
    if (version.find('-') == std::string::npos) return version;
    std::string shortened = version;
    // The search resumes where the last replacement was made, so repeats are shortened as well:
    // "1.0.0-alpha.2-beta" becomes "1.0.0a.2-beta" and then "1.0.0a.2b". No short form contains
    // "-", so the loop cannot match its own output. Other suffixes, such as "-rc.1", stay.
    for (const auto& [longForm, shortForm] : {std::pair{"-preview", "p"}, {"-alpha", "a"}, {"-beta", "b"}})
        for (size_t at = shortened.find(longForm); at != std::string::npos; at = shortened.find(longForm, at))
            shortened.replace(at, std::string_view(longForm).size(), shortForm);
    return shortened;
}

void SDK::TrackPackageVersions() {
    EventProperties versions;
    for (const auto& [name, version] :
         PackageVersionsCollector::GetVersionsDictionary({kQuenmarkPackagePrefix, kEnginePurchasingPackageId}))
        versions.emplace(StringExtension::ToSnakeCase(name),
                         EventValue(nlohmann::ordered_json(GetShortenVersion(version))));
    Track(std::make_shared<CustomEvent>("package_versions", std::move(versions)));
}

// -------------------------------------------------------------------------------------------
// The event bus

namespace {

// A purchase success counts, and its amount in US dollars adds to the totals once converted.
void UpdateUserProperties(const Event& trackedEvent) {
    const auto* purchase = dynamic_cast<const IapTransactionDidSucceed*>(&trackedEvent);
    if (!purchase) return;
    Quenmark::Properties& props = SDK::Properties();
    // Counted at once, before the conversion, so a purchase whose price cannot be converted still
    // raises the count but not the spend.
    props.SetUserTotalPurchases(props.UserTotalPurchases() + 1);
    DovikCurrencyService::ConvertToUSD(purchase->Price, purchase->CurrencyCode)
        ->OnTrue([](const double& usd) {
            // A price that is no number must not spoil the totals for good.
            if (!std::isfinite(usd)) return;
            // Fetched again rather than captured, because the conversion may finish after this
            // function has returned. With a total of 10 and a highest of 5, a purchase of 7 gives
            // 17 and 7.
            Quenmark::Properties& totals = SDK::Properties();
            totals.SetUserTotalSpend(totals.UserTotalSpend() + usd);
            if (usd > totals.UserHighestSpend()) totals.SetUserHighestSpend(usd);
        })
        .OnFalse([code = purchase->CurrencyCode](const std::any& error) {
            const auto* request = std::any_cast<RequestError>(&error);
            hm::core::Log::Warning(kTag, "The purchase in '" + code + "' is not in the spend totals: " +
                                             (request ? request->Message : std::string("conversion failed")));
        });
    props.SetDaysSinceLastPurchase(0);
    props.SetLastPurchaseDate(
        InvariantDateText::FormatGeneral(hm::core::DateTime::FromSystemTime(hm::core::Clocks::UtcNow())));
}

void Deliver(const std::shared_ptr<Event>& trackedEvent) {
    UpdateUserProperties(*trackedEvent);
    // Asked again because a held event was last checked when it was queued. Returning here leaves
    // the changed properties untouched, so they go out with the next delivered event.
    if (EventsBlacklist::IsMutedForAll(trackedEvent->Identifier())) return;
    PropertyMap& changed = SDK::Properties().Storage().ChangedProps();
    // Copied and cleared before the trackers run: each gets the same snapshot, and a property set
    // by a tracker meanwhile is kept for the next delivery instead of being wiped.
    const PropertyMap copy = changed;
    changed.clear();
    SDK::OnEventTracked().InvokeIsolated(kTag, trackedEvent, copy);
}

// After the start's other work (the device facts among it): in tracking order, also what the
// deliveries track meanwhile.
void DeliverPending() {
    Shared& shared = TheShared();
    shared.delivering = true;
    // By index and with the size read each time, because a delivery may track more events and grow
    // the vector, which would invalidate iterators. With A, B and C queued, an event D tracked
    // during A is delivered after C.
    for (size_t i = 0; i < shared.pendingEvents.size(); ++i) {
        // A copy of the pointer, not a reference, as the vector may reallocate during the
        // delivery.
        const std::shared_ptr<Event> next = shared.pendingEvents[i];
        Deliver(next);
    }
    shared.pendingEvents.clear();
}

}  // namespace

void SDK::Track(std::shared_ptr<Event> trackedEvent) {
    if (!trackedEvent || EventsBlacklist::IsMutedForAll(trackedEvent->Identifier())) return;
    Shared& shared = TheShared();
    // Queues before the start and also while the queue is being drained, which keeps the tracking
    // order. Once DeliverPending has cleared the queue, `delivering` stays true and events go out
    // directly.
    if (!shared.delivering || !shared.pendingEvents.empty()) {
        shared.pendingEvents.push_back(std::move(trackedEvent));
        return;
    }
    Deliver(trackedEvent);
}

SDK::EventTracked& SDK::OnEventTracked() {
    static EventTracked tracked;
    return tracked;
}

hm::engine::Preferences& SDK::Prefs() {
    SdkState& state = State();
    return state.prefsOverride ? *state.prefsOverride : hm::engine::Engine::Instance().Prefs();
}

void SDK::UsePreferencesForTests(hm::engine::Preferences* prefs) {
    // The reset comes before the switch, so whatever it still reads through Prefs comes from the
    // old preferences, and the next use builds the shared object over the new ones.
    ResetKitState();
    State().prefsOverride = prefs;
}

void SDK::ResetForTests() {
    ResetKitState();
    State().prefsOverride = nullptr;
}

}  // namespace Quenmark
