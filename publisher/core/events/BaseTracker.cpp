/*
 * Carries bus events to one outside service. Connect subscribes to the bus and hooks the service's
 * setup to the data consent; each event then passes through EventTracked, which holds it until the
 * service is ready, to Deliver, which picks a custom handler or builds the flat data for OnEvent.
 * Callbacks hold the tracker weakly, so a pending one does nothing once the tracker is gone.
 */
#include "publisher/core/events/BaseTracker.h"

#include <cctype>

#include "platform/core/Log.h"
#include "publisher/SDK.h"
#include "publisher/core/events/EventsBlacklist.h"
#include "publisher/core/events/IapEvents.h"
#include "publisher/core/properties/StringExtension.h"

namespace Quenmark {
namespace {

constexpr const char* kTag = "BaseTracker";

bool IsBlank(const std::string& text) {
    // The cast matters because isspace is undefined for negative char values, which non-ASCII
    // bytes can be. Empty text counts as blank.
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Gives empty text for a missing field and for one that is not a string, so callers need a single
// test.
std::string NonEmptyText(const nlohmann::json& object, const char* name) {
    const auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

BaseTracker::~BaseTracker() {
    if (token_) SDK::OnEventTracked().Unsubscribe(*token_);
}

void BaseTracker::Connect() {
    if (token_) return;
    // weak_from_this yields an empty pointer inside a constructor, which is why connecting is a
    // separate step after make_shared.
    const std::weak_ptr<BaseTracker> weak = weak_from_this();
    token_ =
        SDK::OnEventTracked().Subscribe([weak](const std::shared_ptr<Event>& trackedEvent, const PropertyMap& props) {
            if (const std::shared_ptr<BaseTracker> self = weak.lock()) self->EventTracked(trackedEvent, props);
        });
    SDK::DataConsent().OnGiven([weak] {
        if (const std::shared_ptr<BaseTracker> self = weak.lock()) self->TrackerSetup();
    });
}

void BaseTracker::EventTracked(const std::shared_ptr<Event>& trackedEvent, const PropertyMap& changedProps) {
    if (TrackerReady().False()) return;
    // Asked at the first event and not during construction, when the derived class's override
    // could not be reached yet.
    if (!_customEventDelegates) _customEventDelegates = GetCustomEventDelegates();
    const std::weak_ptr<BaseTracker> weak = weak_from_this();
    // The event pointer and the changed properties are captured by value because the callback may
    // run long after this call returns.
    TrackerReady().OnTrue([weak, trackedEvent, changedProps] {
        if (const std::shared_ptr<BaseTracker> self = weak.lock()) self->Deliver(trackedEvent, changedProps);
    });
}

void BaseTracker::Deliver(const std::shared_ptr<Event>& trackedEvent, const PropertyMap& changedProps) {
    // Comes before the mute test so that the tracker's view of the properties stays current even
    // when the event itself is held back.
    OnChangedProps(changedProps);
    const std::string& identifier = trackedEvent->Identifier();
    if (EventsBlacklist::IsMutedForTracker(identifier, _identifier)) return;

    const Event& tracked = *trackedEvent;
    // typeid gives the object's exact class, so a handler registered for a base class does not
    // receive events of a derived one.
    const auto handler = _customEventDelegates->find(std::type_index(typeid(tracked)));
    if (handler != _customEventDelegates->end()) {
        // Runs before the handler so that it sees the unwrapped receipt. The change is made in the
        // shared event object, not in a copy.
        if (auto* purchase = dynamic_cast<IapTransactionDidSucceed*>(trackedEvent.get())) CheckReceiptFormat(*purchase);
        handler->second(trackedEvent, changedProps);
        return;
    }
    if (IsBlank(identifier)) {
        hm::core::Log::Error(kTag, kEmptyNameMessage);
        return;
    }

    EventData data = EventData::object();
    for (const auto& [key, value] : trackedEvent->GetAllProperties()) {
        if (const auto* change = std::get_if<EconomyChange>(&value)) {
            SerializeEconomyChange(data, change);
            continue;
        }
        const nlohmann::ordered_json& json = std::get<nlohmann::ordered_json>(value);
        // The name is compared without regard to case. A null value falls through and is sent as
        // null under its snake-case key.
        if (Lower(key) == "economychange" && !json.is_null()) {
            // The nested object of the event's JSON form, read back as an economy change.
            const std::optional<EconomyChange> change = EconomyChange::FromJson(json);
            // An unreadable economy change is logged and left out, while the event's other
            // properties are still sent.
            if (change)
                SerializeEconomyChange(data, &*change);
            else
                hm::core::Log::Error(kTag, "Error tracking event's EconomyChange");
            continue;
        }
        data[StringExtension::ToSnakeCase(key)] = json;
    }
    OnEvent(identifier, data);
}

void BaseTracker::SerializeEconomyChange(EventData& data, const EconomyChange* change) {
    if (!change) return;
    if (!change->OfferId().empty()) data["economy_offer_id"] = change->OfferId();
    EventData types = EventData::array(), names = EventData::array();
    for (const auto& [name, item] : change->ItemChanges()) {
        // Item "gems" of type "currency" with value 100 becomes "economy_change.currency_gems" =
        // 100; its custom key "Source" is added as "economy_change.currency_gems.source".
        const std::string prefix = "economy_change." + item.Type + "_" + name;
        data[prefix] = item.Value;
        for (const auto& [customKey, customValue] : item.CustomData())
            data[prefix + "." + StringExtension::ToSnakeCase(customKey)] = customValue;
        types.push_back(item.Type);
        names.push_back(name);
    }
    // Both lists are written even without items, as empty arrays, and run in the same order, so
    // equal positions describe the same item.
    data["economy_types"] = std::move(types);
    data["economy_names"] = std::move(names);
}

bool BaseTracker::CheckReceiptFormat(IapTransactionFilled& purchase) {
    // With exceptions turned off, text that is not JSON gives a discarded value, which fails the
    // object test, and the receipt stays as it was.
    const nlohmann::json receipt = nlohmann::json::parse(purchase.Receipt, nullptr, false);
    if (!receipt.is_object()) return false;
    const std::string payload = NonEmptyText(receipt, "Payload");
    if (NonEmptyText(receipt, "Store").empty() || NonEmptyText(receipt, "TransactionID").empty() || payload.empty())
        return false;
    hm::core::Log::Warning("[QM BaseTracker] Wrong receipt parameter detected. Replacing it with Receipt.Payload");
    purchase.Receipt = payload;
    return true;
}

}  // namespace Quenmark
