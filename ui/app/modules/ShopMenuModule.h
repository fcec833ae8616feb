#pragma once
// The upgrades shop's installer module. Install registers the states of `ShopWidget` and
// `ShopUpgradeWidget` with their templates and inputs:
//
//   {"type": "ShopMenuModule", "shopView": "ShopView", "shopUpgradeView": "ShopUpgradeView",
//    "anyBloodUpgradeAvailable": "globals/AnyBloodUpgradeAvailable", "anyBrainsUpgradeAvailable": ...,
//    "anyBonesUpgradeAvailable": ..., "levelRunning": "globals/LevelRunning",
//    "currencies": "models/Currencies", "constructions": "models/Constructions",
//    "upgradePurchaseSystem": "systems/UpgradePurchaseSystem"}
//
// No dependencies; order NormalPriority; Initialize completes at once. A missing global fails the
// read with the asset reader's error.

#include <string>
#include <vector>

#include "foundation/install/ModuleOrder.h"
#include "foundation/install/ScriptableModule.h"
#include "ui/features/shop/ShopStates.h"

namespace BWK::Hollowmere::UI::Code::Modules {

class ShopMenuModule final : public Velloran::Install::ScriptableModule {
public:
    const std::vector<Velloran::Install::ScriptableModule*>& Dependencies() const override { return EmptyDependencies; }
    int Order() const override { return Velloran::Install::ModuleOrder::NormalPriority; }
    void Install(Velloran::Install::InstallContext& context) override;
    hm::tasks::Task<> Initialize(Velloran::Install::InitializationContext& context) override;

protected:
    void ReadSettings(hm::engine::AssetReader& reader) override;

private:
    Widgets::ShopState::Inputs shop_;
    ECS::Code::Construction::ConstructionsModel* constructions_ = nullptr;
    ECS::Code::Upgrades::UpgradePurchaseSystem* purchaseSystem_ = nullptr;
    std::string shopView_, shopUpgradeView_;
};

}  // namespace BWK::Hollowmere::UI::Code::Modules
