/*
 * Plays the game unattended through two independent systems that each check their switch at the
 * start of every update. One counts down between requests to start a level. The other walks three
 * kinds of reward in a fixed order: store items, currency shop items, then advert offers. Each
 * walk turns definitions into drops, opens them through the shared opening helper and raises the
 * advert counter last, so a reward that throws on the way is not counted.
 */
#include "meta/bot/BotSystems.h"

#include <exception>

#include "foundation/drops/DropController.h"
#include "foundation/drops/DropUtils.h"
#include "foundation/drops/GlobalVariableListPendingDrop.h"
#include "foundation/drops/ScriptableDropDefinition.h"
#include "foundation/drops/module/DropSystemModule.h"
#include "foundation/ecs/LookupExtensions.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ModuleRegistry.h"
#include "foundation/install/ScriptableReferences.h"
#include "meta/ad_offers/AdOfferDefComponent.h"
#include "meta/economy/store/CurrenciesStoreItemDefComponent.h"
#include "meta/economy/store/CurrenciesStorePurchaseSystem.h"
#include "meta/economy/store/StoreItemDefComponent.h"
#include "meta/economy/store/StoreSystems.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"

namespace BWK::Hollowmere::ECS::Code::Bot {

namespace {

constexpr const char* kTag = "BotAutoWatchAdSystem";

using CurrenciesStore::CurrenciesStoreItemDefComponent;
using CurrenciesStore::CurrenciesStorePurchaseAvailabilityType;
using Skerrow::Globals::ScriptableGlobal;
using Store::StoreItemDefComponent;
using Velloran::DropSystem::Drop;
using Velloran::DropSystem::DropAmountType;
using Velloran::DropSystem::DropSourceType;

// Turns a missing dependency into an exception that names the system and the part. The OnAwake
// methods call it for the pointers that OnUpdate later uses without a check.
template <class T>
T& Required(T* value, const char* what, const char* system) {
    if (value == nullptr) throw hm::core::InvalidOperationException(std::string(system) + " has no " + what);
    return *value;
}

}  // namespace

// ---- BotAutoPlaySystem ----

void BotAutoPlaySystem::ReadFields(hm::engine::AssetReader& reader) {
    setup_.autoPlayFeature = &ScriptableGlobal<Skerrow::Globals::GlobalVariableBool>::Read(reader, "autoPlayFeature");
    setup_.startAutoPlayEvent = &ScriptableGlobal<Skerrow::Globals::GlobalEvent>::Read(reader, "startAutoPlayEvent");
    setup_.cityLoaded = &ScriptableGlobal<Skerrow::Globals::GlobalVariableBool>::Read(reader, "cityLoaded");
}

void BotAutoPlaySystem::OnAwake() {
    Required(setup_.autoPlayFeature, "autoplay switch", "BotAutoPlaySystem");
    Required(setup_.startAutoPlayEvent, "start event", "BotAutoPlaySystem");
    Required(setup_.cityLoaded, "city-loaded flag", "BotAutoPlaySystem");
    // Zero makes the first frame that passes both flags send a request without waiting.
    time_ = 0.0f;
}

void BotAutoPlaySystem::OnUpdate(float deltaTime) {
    if (!setup_.autoPlayFeature->Value() || !setup_.cityLoaded->Value()) return;
    // The timer is tested before it is lowered, and the requesting frame's own time is not
    // subtracted. With frames of 0.5 seconds, ten frames bring 5.0 down to 0 and the eleventh
    // sends the next request.
    if (time_ <= 0.0f) {
        time_ = WaitTime;
        setup_.startAutoPlayEvent->NextFrame();
    } else {
        time_ -= deltaTime;
    }
}

// ---- BotAutoWatchAdSystem ----

void BotAutoWatchAdSystem::ReadFields(hm::engine::AssetReader& reader) {
    using Skerrow::Globals::GlobalVariableBool;
    using Skerrow::Globals::GlobalVariableInt;
    setup_.adWatchCount = &ScriptableGlobal<GlobalVariableInt>::Read(reader, "adWatchCount");
    setup_.needToAutoWatchAd = &ScriptableGlobal<GlobalVariableBool>::Read(reader, "needToAutoWatchAd");
    setup_.purchaseSystem = Velloran::Install::ReadReference<CurrenciesStore::CurrenciesStorePurchaseSystem>(reader, "purchaseSystem");
    if (setup_.purchaseSystem == nullptr) reader.Fail("purchaseSystem", "needs the currency shop's purchase system");
    setup_.storeBreakSystem = Velloran::Install::ReadReference<Store::StoreBreakSystem>(reader, "storeBreakSystem");
    if (setup_.storeBreakSystem == nullptr) reader.Fail("storeBreakSystem", "needs the store's break system");
    setup_.pendingDrops = &ScriptableGlobal<Velloran::DropSystem::GlobalVariableListPendingDrop>::Read(reader, "pendingDrops");
}

void BotAutoWatchAdSystem::OnAwake() {
    constexpr const char* kSystem = "BotAutoWatchAdSystem";
    Required(setup_.adWatchCount, "advert counter", kSystem);
    Required(setup_.needToAutoWatchAd, "switch", kSystem);
    Required(setup_.purchaseSystem, "currency shop purchase system", kSystem);
    Required(setup_.storeBreakSystem, "store break system", kSystem);
    Required(setup_.pendingDrops, "pending-drop list", kSystem);
    storeItems_ = &World().With<StoreItemDefComponent>().Build();
    currenciesStoreItems_ = &World().With<CurrenciesStoreItemDefComponent>().Build();
    adOffers_ = &World().With<AdOffers::AdOfferDefComponent>().Build();
}

void BotAutoWatchAdSystem::OnUpdate(float) {
    if (!setup_.needToAutoWatchAd->Value()) return;
    CollectStoreItems();
    CollectCurrenciesStoreItems();
    CollectAdOffers();
}

// A controller set in the setup wins. Otherwise the module is asked on each call, so nothing is
// needed from it until a reward is handled.
Velloran::DropSystem::DropController& BotAutoWatchAdSystem::Drops() const {
    return setup_.dropController ? *setup_.dropController : Velloran::DropSystem::Module::DropSystemModule::Instance().DropController();
}

// Gives one drop per asset name, in the same order, which the round choice in CollectStoreItems
// relies on. An exception leaves the whole list unbuilt and reaches the caller's catch for that
// one reward.
std::vector<Drop> BotAutoWatchAdSystem::BuildDrops(const std::vector<std::string>& assets) {
    std::vector<Drop> drops;
    for (const std::string& asset : assets) {
        const std::shared_ptr<const Velloran::DropSystem::IDropDefinition> definition =
            setup_.loadDefinition ? setup_.loadDefinition(asset)
                                  : hm::engine::Engine::Instance().GetAssets().Load<Velloran::DropSystem::ScriptableDropDefinition>(asset);
        drops.push_back(Drops().BuildDrop(definition.get()));
    }
    return drops;
}

void BotAutoWatchAdSystem::Open(const Drop& drop, DropSourceType sourceType, const std::string& sourceName,
                                const std::optional<std::string>& sourceKey) {
    if (drop.AmountType() != DropAmountType::LootBox) {
        Drops().OpenDrop(drop, sourceType, sourceName, sourceKey);
        return;
    }
    // Unpacks one level only: an item that is itself a loot box goes to the controller as it is.
    for (const Drop& item : drop.LootBoxDrops()) Drops().OpenDrop(item, sourceType, sourceName, sourceKey);
}

void BotAutoWatchAdSystem::CountAdvert() { setup_.adWatchCount->SetValue(setup_.adWatchCount->Value() + 1); }

void BotAutoWatchAdSystem::CollectStoreItems() {
    // Keys are gathered first so that the filter walk is over before any purchase changes rows or
    // opens drops. Each row is then looked up again by its key.
    std::vector<std::string> keys;
    for (hm::ecs::Entity item : *storeItems_) {
        const StoreItemDefComponent& row = item.Get<StoreItemDefComponent>();
        if (row.currentEnabled && row.currentEnabled->Value() && row.type == StoreItemDefComponent::Type::Video) keys.push_back(row.key);
    }
    for (const std::string& key : keys) {
        try {
            if (!setup_.storeBreakSystem->CanPurchase(key)) continue;
            auto lookup = Skerrow::LookupExtensions::FilterLookup<StoreItemDefComponent>(World());
            StoreItemDefComponent& row = lookup.GetDataRef(key).Value();
            // Drops are built before the purchase count changes, so a definition that throws does
            // not use up the item's turn.
            std::vector<Drop> drops = BuildDrops(row.drops);
            const std::int32_t count = row.purchaseCount->Value();
            // A round item gives one drop per purchase, chosen by the count before it is raised:
            // with three drops and a count of 4, 4 % 3 = 1 picks the second, and the count becomes
            // 5. The empty check keeps the remainder from dividing by zero. Other items give all
            // their drops combined.
            if (row.dropType == StoreItemDefComponent::DropType::Round && !drops.empty())
                drops = {drops[static_cast<std::size_t>(count) % drops.size()]};
            row.purchaseCount->SetValue(count + 1);
            setup_.storeBreakSystem->BreakIfNeed(key);
            Open(Velloran::DropSystem::DropUtils::Combine(drops), DropSourceType::Ads, kStoreSourceName, key);
            CountAdvert();
        } catch (const std::exception& e) {
            hm::core::Log::Error(kTag, "Store item '" + key + "' was not collected: " + e.what());
        }
    }
}

void BotAutoWatchAdSystem::CollectCurrenciesStoreItems() {
    // Holds copies of the rows, so the purchases below do not depend on references into the filter
    // being walked.
    std::vector<CurrenciesStoreItemDefComponent> items;
    for (hm::ecs::Entity item : *currenciesStoreItems_) {
        const CurrenciesStoreItemDefComponent& row = item.Get<CurrenciesStoreItemDefComponent>();
        if (row.currentEnabled && row.currentEnabled->Value()) items.push_back(row);
    }
    for (const CurrenciesStoreItemDefComponent& item : items) {
        try {
            // The availability is read once, before the purchase, and the same value later decides
            // whether an advert is counted. Items of any other availability are left alone.
            const CurrenciesStorePurchaseAvailabilityType type = setup_.purchaseSystem->GetAvailability(item).Type;
            if (type != CurrenciesStorePurchaseAvailabilityType::SpecialFree && type != CurrenciesStorePurchaseAvailabilityType::SpecialVideo)
                continue;
            setup_.purchaseSystem->Purchase(item, Velloran::DropSystem::DropUtils::Combine(BuildDrops(item.drops)));
            // Empties the whole pending list, including entries that were there before this
            // purchase, and opens each with the source stored in it.
            while (!setup_.pendingDrops->Value().empty()) {
                // The entry is copied because RemoveAt takes it out of the list. Removing it
                // before opening means that a drop that throws is not met again on the next pass.
                const Velloran::DropSystem::PendingDrop pending = setup_.pendingDrops->Value().front();
                setup_.pendingDrops->RemoveAt(0);
                Open(pending.drop, pending.dropSourceType, pending.dropSourceName, pending.dropSourceKey);
            }
            // A free item opens its drops but stands in for no advert, so it is not counted.
            if (type == CurrenciesStorePurchaseAvailabilityType::SpecialVideo) CountAdvert();
        } catch (const std::exception& e) {
            hm::core::Log::Error(kTag, "Currency shop item '" + item.key + "' was not collected: " + e.what());
        }
    }
}

void BotAutoWatchAdSystem::CollectAdOffers() {
    for (hm::ecs::Entity offer : *adOffers_) {
        AdOffers::AdOfferDefComponent& row = offer.Get<AdOffers::AdOfferDefComponent>();
        if (!row.currentVisible.Value() || !row.dropDefinition) continue;
        // The try sits inside the loop, so one failing offer does not keep the later ones from
        // being collected.
        try {
            // An offer whose definition has no drop to give is passed over with its timer and the
            // counter unchanged.
            if (!Drops().HasDrop(row.dropDefinition.get())) continue;
            Open(Drops().BuildDrop(row.dropDefinition.get()), DropSourceType::Ads, kAdOfferSourceName, row.key);
            // Reached only once the drop has opened. An offer that throws earlier keeps its
            // remaining time and, while still visible, is tried again on the next update.
            row.timeLeft.SetValue(0.0f);
            CountAdvert();
        } catch (const std::exception& e) {
            hm::core::Log::Error(kTag, "Advert offer '" + row.key + "' was not collected: " + e.what());
        }
    }
}

void RegisterBotSystems() {
    Velloran::Install::ModuleRegistry::Register<BotAutoPlaySystem>("BotAutoPlaySystem");
    Velloran::Install::ModuleRegistry::Register<BotAutoWatchAdSystem>("BotAutoWatchAdSystem");
}

}  // namespace BWK::Hollowmere::ECS::Code::Bot
