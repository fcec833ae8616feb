/*
 * Decides how a shop item can be bought and carries the purchase out. GetAvailability ranks the
 * ways to buy from the constructions, the currencies held, the saved slot times and a clock
 * refreshed by OnUpdate. Purchase asks it again instead of trusting an earlier answer, then takes
 * the payment or closes the slot, queues the drop, saves and raises the event. OnAwake must run
 * first: it creates the item lookup and the clock, and Dispose drops both.
 */
#include "meta/economy/store/CurrenciesStorePurchaseSystem.h"

#include <limits>

#include "foundation/ecs/LookupExtensions.h"
#include "foundation/globals/GlobalsSaveControl.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ScriptableReferences.h"
#include "foundation/install/SingletonScriptableModule.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "services/notifications/GameNotificationsModule.h"

namespace BWK::Hollowmere::ECS::Code::CurrenciesStore {

namespace {

using Type = CurrenciesStorePurchaseAvailabilityType;
using hm::core::DateTime;
using Velloran::DropSystem::DropSourceType;

constexpr const char* kTag = "CurrenciesStorePurchaseSystem";

DateTime AddSeconds(DateTime time, std::int32_t seconds) {
    // Multiplied in 64 bits, as a timeout in ticks soon outgrows 32. The next line compares with
    // the room left before MaxTicks instead of adding first, so the sum itself cannot overflow.
    const std::int64_t add = static_cast<std::int64_t>(seconds) * DateTime::TicksPerSecond;
    // Past the calendar's end the slot simply never comes back.
    const std::int64_t ticks = add > DateTime::MaxTicks - time.Ticks() ? DateTime::MaxTicks : time.Ticks() + add;
    // Keeps the clock's kind, so the stored slot time is of the same kind as the clock it is later
    // compared with.
    return DateTime(ticks, time.Kind());
}

}  // namespace

const char* ToString(CurrenciesStorePurchaseAvailabilityType type) {
    switch (type) {
        case Type::Locked: return "Locked";
        case Type::KeysHardCurrency: return "KeysHardCurrency";
        case Type::SpecialFree: return "SpecialFree";
        case Type::SpecialVideo: return "SpecialVideo";
        case Type::HardCurrency: return "HardCurrency";
        case Type::NoEnoughHardCurrency: return "NoEnoughHardCurrency";
    }
    // Reached only by a number outside the enum, such as one cast from an integer. The switch has
    // no default, which lets compilers warn about a value without a case.
    return "Unknown";
}

void CurrenciesStorePurchaseSystem::ReadFields(hm::engine::AssetReader& reader) {
    // May be absent: GetAvailability complains only when an item actually requires constructions.
    setup_.constructions = Velloran::Install::ReadOptionalReference<Currencies::IConstructionRanks>(reader, "constructions");
    setup_.hardCurrencies = Velloran::Install::ReadReference<Currencies::HardCurrenciesModel>(reader, "hardCurrencies");
    if (setup_.hardCurrencies == nullptr) reader.Fail("hardCurrencies", "needs the hard currency table model");
    setup_.pendingDrops =
        &Skerrow::Globals::ScriptableGlobal<Velloran::DropSystem::GlobalVariableListPendingDrop>::Read(reader,
                                                                                                        "pendingDrops");
    setup_.purchasedEvent =
        &Skerrow::Globals::ScriptableGlobal<CurrenciesStorePurchasedEvent>::Read(reader, "purchasedEvent");
}

void CurrenciesStorePurchaseSystem::OnAwake() {
    if (setup_.hardCurrencies == nullptr || setup_.pendingDrops == nullptr || setup_.purchasedEvent == nullptr)
        throw hm::core::InvalidOperationException(
            "CurrenciesStorePurchaseSystem needs the hard currencies, the pending drops and the purchased event");
    currenciesStoreItemLookupFilter_ = std::make_unique<Skerrow::LookupFilter<CurrenciesStoreItemDefComponent>>(
        Skerrow::LookupExtensions::FilterLookup<CurrenciesStoreItemDefComponent>(World()));
    // Stamped at once: a clock still on its default date (year 1) would offer every slot and
    // schedule its reminder in the past.
    currentTime_ = std::make_unique<Skerrow::Globals::GlobalVariableDateTime>(
        Skerrow::Globals::GlobalVariableDateTime::Setup{.name = "CurrenciesStoreCurrentTime",
                                                        .customKey = "",
                                                        .defaultValue = DateTime::Now()});
    // The clock was stamped just above, so the first refresh is due a full period from now.
    currentTimeTick_ = 0.0f;
}

void CurrenciesStorePurchaseSystem::OnUpdate(float deltaTime) {
    currentTimeTick_ += deltaTime;
    if (currentTimeTick_ >= kClockPeriodSeconds) {
        // Subtracts the period instead of zeroing, so the overshoot counts towards the next
        // refresh: 0.2 seconds late leaves 0.2 on the counter. After a very long frame the
        // following frames refresh too, until the counter is below the period.
        currentTimeTick_ -= kClockPeriodSeconds;
        currentTime_->SetValue(DateTime::Now());
    }
}

void CurrenciesStorePurchaseSystem::Dispose() {
    currentTime_.reset();
    currenciesStoreItemLookupFilter_.reset();
}

std::optional<DateTime> CurrenciesStorePurchaseSystem::CurrentTime() const {
    // None before OnAwake and after Dispose. GetAvailability then skips both timed slots, while a
    // lookup by key throws in that state.
    if (!currentTime_) return std::nullopt;
    return currentTime_->Value();
}

CurrenciesStoreItemDefComponent& CurrenciesStorePurchaseSystem::GetItem(const std::string& itemKey) const {
    if (!currenciesStoreItemLookupFilter_)
        throw hm::core::InvalidOperationException("CurrenciesStorePurchaseSystem has not started");
    return currenciesStoreItemLookupFilter_->GetDataRef(itemKey).Value();
}

CurrenciesStorePurchaseAvailability CurrenciesStorePurchaseSystem::GetAvailability(const std::string& itemKey) const {
    return GetAvailability(GetItem(itemKey));
}

// The first match wins, in this order: locked, key, free, advert, price. For an item at 5 Gems
// with a free timeout of 14400 and no key currency or advert slot, taking it at 10:00 closes the
// free slot until 14:00; in between the answer is HardCurrency with at least 5 Gems held, else
// NoEnoughHardCurrency.
CurrenciesStorePurchaseAvailability CurrenciesStorePurchaseSystem::GetAvailability(
    const CurrenciesStoreItemDefComponent& itemDef) const {
    if (!itemDef.requiredConstructions.empty()) {
        if (setup_.constructions == nullptr)
            throw hm::core::InvalidOperationException("Currencies store item '" + itemDef.key +
                                                      "' requires constructions, but the shop has no construction model");
        // One construction of rank 0 locks the item, whatever the player holds and whichever slot
        // is open.
        for (const std::string& construction : itemDef.requiredConstructions)
            if (setup_.constructions->ConstructionRank(construction) == 0)
                return CurrenciesStorePurchaseAvailability::Locked();
    }
    // Tested before the slots, so a held key is spent even while the item could be had for free,
    // and the free slot stays open for later.
    if (!itemDef.keyHardCurrency.empty() && setup_.hardCurrencies->Get(itemDef.keyHardCurrency).HasEnoughAmount(1))
        return CurrenciesStorePurchaseAvailability::KeyHardCurrency(itemDef.keyHardCurrency, 1);
    if (const std::optional<DateTime> now = CurrentTime()) {
        // The timeout decides whether the slot exists at all; with 0 the saved time is not read.
        // The comparison includes the exact moment the slot is due.
        if (itemDef.specialFreeTimeout != 0 && *now >= itemDef.nextFreeTime->Value())
            return CurrenciesStorePurchaseAvailability::SpecialFree();
        if (itemDef.specialVideoTimeout != 0 && *now >= itemDef.nextVideoTime->Value())
            return CurrenciesStorePurchaseAvailability::SpecialVideo();
    }
    if (setup_.hardCurrencies->Get(itemDef.type).HasEnoughAmount(itemDef.price))
        return CurrenciesStorePurchaseAvailability::HardCurrency(itemDef.type, itemDef.price);
    return CurrenciesStorePurchaseAvailability::NoEnoughHardCurrency(itemDef.type, itemDef.price);
}

void CurrenciesStorePurchaseSystem::Purchase(const std::string& itemKey, Velloran::DropSystem::Drop drop) {
    Purchase(GetItem(itemKey), std::move(drop));
}

// The caller builds the drop and hands it over; it is queued as given, without being compared with
// the item's `drops`.
void CurrenciesStorePurchaseSystem::Purchase(const CurrenciesStoreItemDefComponent& itemDef,
                                             Velloran::DropSystem::Drop drop) {
    const CurrenciesStorePurchaseAvailability availability = GetAvailability(itemDef);
    // A refusal is logged and leaves currencies, slots and the queue unchanged; the drop passed in
    // is discarded.
    if (availability.Type == Type::Locked || availability.Type == Type::NoEnoughHardCurrency) {
        hm::core::Log::Error(std::string("Failed to purchase currencies store item: ") + ToString(availability.Type));
        return;
    }
    switch (availability.Type) {
        case Type::SpecialFree: {
            // The clock is there: SpecialFree and SpecialVideo are answered only when CurrentTime
            // has a value. The new wait runs from now, not from when the slot opened, so unused
            // periods do not add up.
            const DateTime next = AddSeconds(*CurrentTime(), itemDef.specialFreeTimeout);
            itemDef.nextFreeTime->SetValue(next);
            if (!itemDef.specialFreeNotification.empty()) Schedule(itemDef.specialFreeNotification, next);
            break;
        }
        case Type::SpecialVideo: {
            const DateTime next = AddSeconds(*CurrentTime(), itemDef.specialVideoTimeout);
            itemDef.nextVideoTime->SetValue(next);
            if (!itemDef.specialVideoNotification.empty()) Schedule(itemDef.specialVideoNotification, next);
            break;
        }
        default:
            // Left for this branch are KeysHardCurrency and HardCurrency, both of which carry a
            // currency key. The item's key goes along with the spending.
            setup_.hardCurrencies->Get(*availability.HardCurrencyKey)
                .UseCurrency(availability.HardCurrencyPrice, "currency_store", itemDef.key);
            break;
    }
    setup_.pendingDrops->Add(std::move(drop),
                             availability.Type == Type::SpecialVideo ? DropSourceType::Ads : DropSourceType::InGame,
                             "currencies_store", itemDef.key);
    // Saved after both the payment or slot time and the queued drop are in place, so that the save
    // does not take one without the other.
    Skerrow::Globals::GlobalsSaveControl::Save();
    setup_.purchasedEvent->NextFrame({.currenciesStoreItemKey = itemDef.key});
}

void CurrenciesStorePurchaseSystem::Schedule(const std::string& key, DateTime at) const {
    // The reminder is a courtesy: failing to schedule it must not cost the player the reward.
    try {
        // A callback given in the setup replaces the notifications module, so the module's
        // singleton is not touched then.
        if (setup_.scheduleNotification) {
            setup_.scheduleNotification(key, at);
        } else {
            using Brindlewick::Modules::Notifications::GameNotificationsModule;
            Velloran::Install::SingletonScriptableModule<GameNotificationsModule>::Instance().ScheduleNotification(key,
                                                                                                                  at);
        }
    } catch (const std::exception& e) {
        hm::core::Log::Warning(kTag, "Reminder '" + key + "' not scheduled: " + e.what());
    }
}

}  // namespace BWK::Hollowmere::ECS::Code::CurrenciesStore
