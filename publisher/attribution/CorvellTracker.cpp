/*
 * Forwards publisher events and purchases to the attribution kit and keeps the kit's user id and
 * age consent up to date. Start creates the one shared tracker; TrackerSetup then configures the
 * kit, subscribes to changes, hands over the callback receiver and starts it. The kit must be
 * installed through UseKit before set-up, because a tracker set up without one drops its events.
 * Subscriptions hold the tracker weakly and so do not keep it alive.
 */
#include "publisher/attribution/CorvellTracker.h"

#include <typeindex>

#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/engine/Engine.h"
#include "publisher/SDK.h"
#include "publisher/attribution/CorvellCallbacks.h"
#include "publisher/attribution/CorvellErrors.h"
#include "publisher/core/config/Config.h"
#include "publisher/core/events/IapEvents.h"
#include "publisher/core/native/SceneBehaviourExtension.h"
#include "publisher/core/properties/Properties.h"

namespace Quenmark {
namespace {

constexpr const char* kTag = "CorvellTracker";

struct Shared {
    std::shared_ptr<CorvellTracker> instance;
    hm::sdk::IAttributionKit* kit = nullptr;
};

// Built on first use, so there is no dependence on the order in which globals are initialized.
Shared& S() {
    static Shared shared;
    return shared;
}

std::optional<std::string> CorvellKey(const char* name) { return Config::GetKey("attribution", "corvell", name); }

// A key that is present but blank counts as missing, which lets the fallbacks below take over.
bool IsEmpty(const std::optional<std::string>& value) { return !value || value->empty(); }

// An event's value as the service takes it: texts as they are, anything else in its JSON form.
std::string AsText(const EventData& value) {
    if (value.is_string()) return value.get<std::string>();
    // Floats use the same formatter as the revenue in TrackIAP, so numbers look alike in both
    // kinds of event.
    if (value.is_number_float()) return hm::core::FormatShortest(value.get<double>());
    return value.dump(-1, ' ', false, EventData::error_handler_t::replace);
}

}  // namespace

void CorvellTracker::Start() {
    if (S().instance) return;
    hm::core::Log::Info(kTag, "starting corvell tracker");
    S().instance = BaseTracker::Create<CorvellTracker>();
}

std::shared_ptr<CorvellTracker> CorvellTracker::Instance() { return S().instance; }
void CorvellTracker::UseKit(hm::sdk::IAttributionKit* kit) { S().kit = kit; }
hm::sdk::IAttributionKit* CorvellTracker::Kit() { return S().kit; }

// The members are assigned in declaration order, so the instance is released first. If that was
// its last owner, the destructor still finds the kit in place and can detach the receiver.
void CorvellTracker::ResetForTests() { S() = Shared{}; }

CorvellTracker::CorvellTracker(bool developmentBuild)
    : BaseTracker("CorvellTracker"), developmentBuild_(developmentBuild) {}

CorvellTracker::CorvellTracker() : CorvellTracker(SDK::IsDevelopmentBuild()) {}

CorvellTracker::~CorvellTracker() {
    // The consent and the properties live in the kit's shared state, which tests reset first.
    if (kit_ && responseToken_) kit_->Responses().Unsubscribe(*responseToken_);
    // Replaces the callback receiver with null, but only while this kit is still the installed
    // one.
    if (kit_ && S().kit == kit_) kit_->InitSdk("", "", nullptr);
}

// -------------------------------------------------------------------------------------------
// Keys

std::optional<std::string> CorvellTracker::CorvellDevKey(Platform platform) {
    std::optional<std::string> key;
    switch (platform) {
        case Platform::IOS:
            key = CorvellKey("dev_key_ios");
            break;
        case Platform::Windows:
            key = CorvellKey("dev_key_uwp");
            break;
        case Platform::Android:
            key = CorvellKey("dev_key_google");
            if (IsEmpty(key)) key = CorvellKey("dev_key_android");
            break;
        case Platform::Other:
            break;
    }
    if (IsEmpty(key)) key = CorvellKey("dev_key");
    return key;
}

// Unlike the dev key this has no general fallback: Platform::Other, or a platform without an
// entry, gives an empty text.
std::string CorvellTracker::CorvellAppId(Platform platform) {
    std::optional<std::string> id;
    switch (platform) {
        case Platform::Windows:
            id = CorvellKey("uwp_appstore_id");
            break;
        case Platform::IOS:
            id = CorvellKey("ios_appstore_id");
            break;
        case Platform::Android:
            id = CorvellKey("google_appstore_id");
            if (IsEmpty(id)) id = CorvellKey("android_appstore_id");
            break;
        case Platform::Other:
            break;
    }
    return id.value_or("");
}

// -------------------------------------------------------------------------------------------
// Set-up

void CorvellTracker::TrackerSetup() {
    hm::core::Log::Info(kTag, "setting up corvell tracker");
    hm::sdk::IAttributionKit* kit = S().kit;
    if (!kit) {
        hm::core::Log::Error(kTag, "No attribution SDK is installed; the tracker stays unready");
        return;
    }
    // Stays null when set-up stopped above, and OnEvent and TrackIAP use that to drop events.
    kit_ = kit;
    Properties& props = SDK::Properties();
    kit->SetIsDebug(Config::SandboxMode() || props.DeviceIsTest());

    // The subscription below reports later changes, so an id that is already known has to be
    // passed on here. An empty one is skipped.
    if (const std::string userId = props.UserId(); !userId.empty()) kit->SetCustomerUserId(userId);
    const std::weak_ptr<BaseTracker> weak = weak_from_this();
    // The signal carries the name of whichever property changed, so others are filtered out. The
    // kit is looked up at the time of the call, so a kit replaced or removed since set-up is not
    // used.
    userIdToken_ = props.PropertyChanged().Subscribe([weak](const std::string& name) {
        if (name != "UserId" || weak.expired()) return;
        if (hm::sdk::IAttributionKit* current = S().kit) current->SetCustomerUserId(SDK::Properties().UserId());
    });

    // The current answer first: a player known to be under 13 stays anonymised on every run.
    Consent& age = SDK::Age13OrAboveConsent();
    // The consent is inverted: true for 13 or older means no anonymising. It is applied before the
    // kit starts, so a young player's first data are covered.
    kit->AnonymizeUser(!age.Value());
    ageToken_ = age.OnChanged().Subscribe([weak](bool thirteenOrOlder) {
        if (weak.expired()) return;
        if (hm::sdk::IAttributionKit* current = S().kit) current->AnonymizeUser(!thirteenOrOlder);
    });

    responseToken_ = kit->Responses().Subscribe([weak](const hm::sdk::AttributionResponse& response) {
        // The downcast holds because the weak pointer was taken from this very tracker. The lock
        // keeps it alive while the response is handled.
        if (const auto self = std::static_pointer_cast<CorvellTracker>(weak.lock()))
            self->HandleCorvellResponse(response);
    });

    if (hm::engine::Engine::Current()) {
        CorvellCallbacks& callbacks = SceneBehaviourExtension::GetSceneBehaviour<CorvellCallbacks>();
        _callbacks = hm::engine::Ref<CorvellCallbacks>(callbacks);
    } else {
        hm::core::Log::Error(kTag, "No engine runs: the attribution callbacks have no receiver");
    }
    // A missing dev key is passed as an empty text; set-up does not stop for it.
    kit->InitSdk(CorvellDevKey().value_or(""), CorvellAppId(), _callbacks.Get());
    // The tracking permission is always granted on this platform, so the start is never deferred
    // and never waits for it (AttUserAuthorizationDelay is 0).
    StartKit(*kit);
}

void CorvellTracker::StartKit(hm::sdk::IAttributionKit& kit) {
    // Debug mode, user id, consent and receiver must all be in place by now, since the kit starts
    // working with them here.
    kit.StartSdk();
    SDK::Properties().SetCorvellId(kit.GetDeviceId());
    // Completed last, so code waiting for readiness finds the device id already stored.
    _corvellReady->CompleteTrue({});
}

void CorvellTracker::HandleCorvellResponse(const hm::sdk::AttributionResponse& response) {
    if (!developmentBuild_) return;
    // Only failed requests are reported: a Request with status 404 is tracked, one with 200 or a
    // response of another kind is not.
    if (response.kind != hm::sdk::AttributionResponse::Kind::Request || response.statusCode == 200) return;
    SDK::Track(std::make_shared<CorvellResponseError>(response.errorDescription));
}

// -------------------------------------------------------------------------------------------
// Events

CustomEventDelegates CorvellTracker::GetCustomEventDelegates() {
    const std::weak_ptr<BaseTracker> weak = weak_from_this();
    // Swallows the tracker's own error events. Sending a CorvellResponseError would be one more
    // request that could fail and raise the next error, in a loop.
    auto none = [](const std::shared_ptr<Event>&, const PropertyMap&) {};
    return {
        {std::type_index(typeid(IapTransactionDidSucceed)),
         [weak](const std::shared_ptr<Event>& trackedEvent, const PropertyMap&) {
             if (const auto self = std::static_pointer_cast<CorvellTracker>(weak.lock())) self->TrackIAP(trackedEvent);
         }},
        {std::type_index(typeid(AttributionFailed)), none},
        {std::type_index(typeid(ConversionFailed)), none},
        {std::type_index(typeid(InviteLinkGenerationFailed)), none},
        {std::type_index(typeid(CorvellResponseError)), none},
    };
}

void CorvellTracker::OnEvent(const std::string& name, const EventData& data) {
    if (!kit_) return;
    if (Config::LocalSettings().Log().trackEvents) hm::core::Log::Info(kTag, "event " + name + " will send to corvell");
    hm::sdk::AttributionValues values;
    // Data that are not an object still send the event, just without values.
    if (data.is_object())
        for (const auto& [key, value] : data.items()) values.emplace_back(key, AsText(value));
    kit_->SendEvent(name, values);
}

void CorvellTracker::TrackIAP(const std::shared_ptr<Event>& trackedEvent) {
    // Gives null for a null event as well as for one of another type, so both end in the error
    // below.
    const auto* purchase = dynamic_cast<const IapTransactionDidSucceed*>(trackedEvent.get());
    if (!purchase) {
        hm::core::Log::Error(kTag, "trackedEvent in TrackIAP is not of correct type");
        return;
    }
    if (!kit_) return;
    if (Config::LocalSettings().Log().trackEvents)
        hm::core::Log::Info(kTag, "purchase event " + purchase->PriceSku + " will send to corvell");
    using Kit = hm::sdk::IAttributionKit;
    // Revenue is the price as it stands, without conversion; the currency code beside it gives its
    // meaning. The quantity is fixed at one per transaction.
    kit_->SendEvent(Kit::kPurchaseEvent, {{Kit::kCurrency, purchase->CurrencyCode},
                                          {Kit::kRevenue, hm::core::FormatShortest(purchase->Price)},
                                          {Kit::kQuantity, "1"},
                                          {Kit::kContentType, kPurchaseContentType}});
}

}  // namespace Quenmark
