#pragma once
// The common part of every tracker (an adapter to one outside analytics or attribution
// service): it takes the bus's events once the service is ready, mutes what the configuration
// mutes, and turns an event into one flat map with snake-case keys.
//
//   class MyTracker final : public BaseTracker {
//   public:
//       MyTracker() : BaseTracker("MyTracker") {}
//       ...the five operations below...
//   };
//   std::shared_ptr<MyTracker> tracker = BaseTracker::Create<MyTracker>();
//
// `Create` connects the tracker: it takes every event the bus delivers (SDK::OnEventTracked) and
// runs `TrackerSetup` once the data consent is given (at once when it is). Events wait, in
// order, until `TrackerReady` completes true and are dropped once it completed false. Each
// event first gives `OnChangedProps` the properties that changed (also when muted for this
// tracker); a custom handler of the event's exact class then takes it whole; otherwise its
// properties become the data of `OnEvent`: economy changes flattened (SerializeEconomyChange),
// every other key in snake case. An event without a name is dropped with the error
// "[BaseTracker] Event with empty name will not be tracked.". Destroying a tracker disconnects
// it. Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "platform/core/Signal.h"
#include "publisher/core/events/Event.h"
#include "publisher/core/promise/BinOnce.h"
#include "publisher/core/properties/PropertyValue.h"

namespace Quenmark {

class IapTransactionFilled;

// What a tracker sends for one event: a flat JSON object, keys in the order they were made.
using EventData = nlohmann::ordered_json;
using EventDelegate = std::function<void(const std::shared_ptr<Event>& trackedEvent, const PropertyMap& changedProps)>;
using CustomEventDelegates = std::map<std::type_index, EventDelegate>;

class BaseTracker : public std::enable_shared_from_this<BaseTracker> {
public:
    static constexpr const char* kEmptyNameMessage = "Event with empty name will not be tracked.";

    template <class T, class... Args>
    static std::shared_ptr<T> Create(Args&&... args) {
        auto tracker = std::make_shared<T>(std::forward<Args>(args)...);
        tracker->Connect();
        return tracker;
    }

    virtual ~BaseTracker();
    BaseTracker(const BaseTracker&) = delete;
    BaseTracker& operator=(const BaseTracker&) = delete;

    // The tracker's class name, as mute entries name it.
    const std::string& Identifier() const { return _identifier; }

    // The bus's delivery.
    void EventTracked(const std::shared_ptr<Event>& trackedEvent, const PropertyMap& changedProps);

    // Flattens `change` into `data` (nothing for null): "economy_offer_id" when there is an offer,
    // "economy_change.<type>_<name>" = value and ".<snake custom key>" = custom value per item,
    // then the lists "economy_types" and "economy_names".
    static void SerializeEconomyChange(EventData& data, const EconomyChange* change);
    // A receipt that is a store's wrapper (JSON with non-empty Store, TransactionID and Payload)
    // is replaced by its Payload (logged as a warning); true when it was.
    static bool CheckReceiptFormat(IapTransactionFilled& purchase);

protected:
    explicit BaseTracker(std::string identifier) : _identifier(std::move(identifier)) {}

    // Complete true when the service is ready, false when it never will be.
    virtual IBinOnce<>& TrackerReady() = 0;
    // Event classes the tracker handles itself; asked once.
    virtual CustomEventDelegates GetCustomEventDelegates() = 0;
    virtual void OnChangedProps(const PropertyMap& changedProps) = 0;
    virtual void OnEvent(const std::string& name, const EventData& data) = 0;
    // Starts the outside service.
    virtual void TrackerSetup() = 0;

private:
    void Connect();
    void Deliver(const std::shared_ptr<Event>& trackedEvent, const PropertyMap& changedProps);

    std::string _identifier;
    std::optional<CustomEventDelegates> _customEventDelegates;
    std::optional<hm::core::SignalToken> token_;
};

}  // namespace Quenmark
