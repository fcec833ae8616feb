#pragma once
// The tracker that connects the publisher bus to the attribution service through its SDK
// (platform/sdk/AttributionKit.h; the host gives it with `UseKit`).
//
//   CorvellTracker::UseKit(&kit);     // the host, before the first scene
//   CorvellTracker::Start();          // the load-time hook: makes the one tracker
//
// Once the data consent is given it sets the SDK up: debug mode in sandbox mode or on a test
// device, the user id (and every later change of the property "UserId"), the player's age
// (anonymised while not 13 or older: the current answer at once, then every change), the
// response notifications, the callbacks component (CorvellCallbacks.h), the dev key and app id
// of the configuration ("attribution"/"corvell"), then the start; the SDK's device id becomes
// the property `CorvellId` and the tracker is ready. Ordinary bus events go to the service as
// in-app events with their values as text; an `IapTransactionDidSucceed` goes as the standard
// purchase event (its currency, its price as invariant text, quantity "1", content type
// "category_a"); the tracker's own error events are never sent. In a development build a
// request answered with a status other than 200 tracks `CorvellResponseError`. Without a kit
// the tracker is never ready (logged as an error). Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Signal.h"
#include "platform/engine/scene/Ref.h"
#include "platform/sdk/AttributionKit.h"
#include "publisher/core/events/BaseTracker.h"

namespace Quenmark {

class CorvellCallbacks;

class CorvellTracker final : public BaseTracker {
public:
    static constexpr std::int32_t AttUserAuthorizationDelay = 0;  // seconds
    static constexpr bool DelayInitialisationTillIdfa = true;
    static constexpr const char* CurrentNetworkKey = "quenmark.corvell.current_network";
    static constexpr const char* kPurchaseContentType = "category_a";

    enum class Platform { Android, IOS, Windows, Other };

    // The load-time hook (before the first scene): makes the tracker once.
    static void Start();
    static std::shared_ptr<CorvellTracker> Instance();
    // The SDK (not owned; null: none). It must stay until replaced or detached.
    static void UseKit(hm::sdk::IAttributionKit* kit);
    static hm::sdk::IAttributionKit* Kit();

    // The configuration's dev key and app id for this build's platform (Android), or another.
    static std::optional<std::string> CorvellDevKey(Platform platform = Platform::Android);
    static std::string CorvellAppId(Platform platform = Platform::Android);

    // Forgets the tracker (and the kit).
    static void ResetForTests();

    // `developmentBuild`: whether failed responses are tracked (a build with debug checks).
    explicit CorvellTracker(bool developmentBuild);
    CorvellTracker();
    ~CorvellTracker() override;

    // The component that takes the SDK's callbacks; null before the set-up.
    CorvellCallbacks* Callbacks() const { return _callbacks.Get(); }

protected:
    IBinOnce<>& TrackerReady() override { return *_corvellReady; }
    CustomEventDelegates GetCustomEventDelegates() override;
    void OnChangedProps(const PropertyMap&) override {}
    void OnEvent(const std::string& name, const EventData& data) override;
    void TrackerSetup() override;

private:
    void TrackIAP(const std::shared_ptr<Event>& trackedEvent);
    void StartKit(hm::sdk::IAttributionKit& kit);
    void HandleCorvellResponse(const hm::sdk::AttributionResponse& response);

    bool developmentBuild_;
    std::shared_ptr<BinOnce<>> _corvellReady = std::make_shared<BinOnce<>>();
    hm::engine::Ref<CorvellCallbacks> _callbacks;
    hm::sdk::IAttributionKit* kit_ = nullptr;  // the one set up, or none
    std::optional<hm::core::SignalToken> userIdToken_, ageToken_, responseToken_;
};

}  // namespace Quenmark
