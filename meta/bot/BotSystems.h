#pragma once
// The autoplay bot: the game playing itself for unattended runs. Each system works only while its
// switch (a bool global of asset data, never changed by the game's code) is on, every frame.
//
//   BotAutoPlaySystem          while the city is shown, asks the main menu to start the next level:
//                              on the first such frame, then every WaitTime seconds of scaled time
//                              (the timer stands still while the city is not shown)
//   BotAutoWatchAdSystem       collects every advert-priced reward at once without an advert: the
//                              store's video items (their turn and break rules applied), the
//                              currency shop's free and video items, the visible advert offers
//                              (whose visible phase then ends); counts the adverts it stood in for
//
//   {"type": "BotAutoPlaySystem", "autoPlayFeature": "globals/AutoPlayFeature",
//    "startAutoPlayEvent": "globals/StartAutoPlayEvent", "cityLoaded": "globals/CityLoaded"}
//   {"type": "BotAutoWatchAdSystem", "adWatchCount": "globals/BotAdWatchCount",
//    "needToAutoWatchAd": "globals/BotAutoWatchAd", "purchaseSystem": "systems/CurrenciesStorePurchaseSystem",
//    "storeBreakSystem": "systems/StoreBreakSystem", "pendingDrops": "globals/PendingDrops"}
//
// A drop that cannot be built or opened is logged and the bot goes on with the next reward. A
// loot box is opened item by item, each with the reward's source. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/drops/Drop.h"
#include "foundation/drops/DropSourceType.h"
#include "foundation/drops/IDropDefinition.h"
#include "foundation/globals/GlobalEvents.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ScriptableAsset.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/System.h"

namespace Velloran::DropSystem {
class DropController;
class GlobalVariableListPendingDrop;
}  // namespace Velloran::DropSystem
namespace BWK::Hollowmere::ECS::Code::Store {
class StoreBreakSystem;
}
namespace BWK::Hollowmere::ECS::Code::CurrenciesStore {
class CurrenciesStorePurchaseSystem;
}

namespace BWK::Hollowmere::ECS::Code::Bot {

class BotAutoPlaySystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    static constexpr float WaitTime = 5.0f;  // seconds of scaled time between start requests

    struct Setup {
        Skerrow::Globals::GlobalVariableBool* autoPlayFeature = nullptr;
        Skerrow::Globals::GlobalEvent* startAutoPlayEvent = nullptr;
        Skerrow::Globals::GlobalVariableBool* cityLoaded = nullptr;
    };

    BotAutoPlaySystem() = default;
    explicit BotAutoPlaySystem(Setup setup) : setup_(setup) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    Setup setup_;
    float time_ = 0.0f;  // seconds until the next start request
};

class BotAutoWatchAdSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    static constexpr const char* kStoreSourceName = "currencies_store";
    static constexpr const char* kAdOfferSourceName = "ad_offer";
    using LoadDefinition = std::function<std::shared_ptr<const Velloran::DropSystem::IDropDefinition>(const std::string& asset)>;

    struct Setup {
        Skerrow::Globals::GlobalVariableInt* adWatchCount = nullptr;
        Skerrow::Globals::GlobalVariableBool* needToAutoWatchAd = nullptr;
        CurrenciesStore::CurrenciesStorePurchaseSystem* purchaseSystem = nullptr;
        Store::StoreBreakSystem* storeBreakSystem = nullptr;
        Velloran::DropSystem::GlobalVariableListPendingDrop* pendingDrops = nullptr;
        Velloran::DropSystem::DropController* dropController = nullptr;  // null: the drop module's
        LoadDefinition loadDefinition{};                                 // empty: the engine's assets
    };

    BotAutoWatchAdSystem() = default;
    explicit BotAutoWatchAdSystem(Setup setup) : setup_(std::move(setup)) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void CollectStoreItems();
    void CollectCurrenciesStoreItems();
    void CollectAdOffers();
    std::vector<Velloran::DropSystem::Drop> BuildDrops(const std::vector<std::string>& assets);
    void Open(const Velloran::DropSystem::Drop& drop, Velloran::DropSystem::DropSourceType sourceType,
              const std::string& sourceName, const std::optional<std::string>& sourceKey);
    void CountAdvert();
    Velloran::DropSystem::DropController& Drops() const;

    Setup setup_;
    hm::ecs::Filter* storeItems_ = nullptr;
    hm::ecs::Filter* currenciesStoreItems_ = nullptr;
    hm::ecs::Filter* adOffers_ = nullptr;
};

// Makes the bot's systems resolvable by name.
void RegisterBotSystems();

}  // namespace BWK::Hollowmere::ECS::Code::Bot
