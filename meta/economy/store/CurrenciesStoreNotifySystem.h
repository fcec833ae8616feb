#pragma once
// The currency shop's badges, every frame: an item's `notify` is true while it is offered
// (`currentEnabled`) and can be taken with a key, for free or for an advert; the shop's flag
// (`currenciesStoreNotify`, the main menu's store badge) is true while any item's is. Each is
// written only when it changes.
//
//   assets/systems/CurrenciesStoreNotifySystem.json:
//   {"type": "CurrenciesStoreNotifySystem", "purchaseSystem": "systems/CurrenciesStorePurchaseSystem",
//    "currenciesStoreNotify": "globals/CurrenciesStoreNotify"}

#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ScriptableAsset.h"
#include "meta/economy/store/CurrenciesStorePurchaseSystem.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/System.h"

namespace BWK::Hollowmere::ECS::Code::CurrenciesStore {

class CurrenciesStoreNotifySystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    CurrenciesStoreNotifySystem() = default;
    CurrenciesStoreNotifySystem(const CurrenciesStorePurchaseSystem* purchaseSystem,
                                Skerrow::Globals::GlobalVariableBool* currenciesStoreNotify)
        : purchaseSystem_(purchaseSystem), currenciesStoreNotify_(currenciesStoreNotify) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    const CurrenciesStorePurchaseSystem* purchaseSystem_ = nullptr;
    Skerrow::Globals::GlobalVariableBool* currenciesStoreNotify_ = nullptr;
    hm::ecs::Filter* currenciesStoreItemDefFilter_ = nullptr;
};

}  // namespace BWK::Hollowmere::ECS::Code::CurrenciesStore
