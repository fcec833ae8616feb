#pragma once
// The gem-upgrade shop's installer module. Install registers the state of the gem-upgrade
// purchase flow, given the module's purchase system (the logic scene's own), and, when the asset
// names the row's template, the gem upgrades panel and its rows:
//
//   {"type": "HardShopMenuModule", "hardUpgradePurchaseSystem": "systems/HardUpgradePurchaseSystem",
//    "hardShopUpgradeView": "HardShopUpgradeView", "constructions": "models/Constructions",
//    "hardCurrencies": "models/HardCurrencies"}
//
// No dependencies; order NormalPriority; Initialize completes at once.

#include <string>
#include <vector>

#include "foundation/install/ModuleOrder.h"
#include "foundation/install/ScriptableModule.h"

namespace BWK::Hollowmere::ECS::Code::Upgrades {
class HardUpgradePurchaseSystem;
}
namespace BWK::Hollowmere::ECS::Code::Construction {
class ConstructionsModel;
}
namespace BWK::Hollowmere::ECS::Code::Currencies {
class HardCurrenciesModel;
}

namespace BWK::Hollowmere::UI::Code::Modules {

class HardShopMenuModule final : public Velloran::Install::ScriptableModule {
public:
    const std::vector<Velloran::Install::ScriptableModule*>& Dependencies() const override { return EmptyDependencies; }
    int Order() const override { return Velloran::Install::ModuleOrder::NormalPriority; }
    // HardUpgradePurchaseFlow.
    void Install(Velloran::Install::InstallContext& context) override;
    hm::tasks::Task<> Initialize(Velloran::Install::InitializationContext& context) override;

protected:
    void ReadSettings(hm::engine::AssetReader& reader) override;

private:
    ECS::Code::Upgrades::HardUpgradePurchaseSystem* hardUpgradePurchaseSystem_ = nullptr;
    ECS::Code::Construction::ConstructionsModel* constructions_ = nullptr;
    ECS::Code::Currencies::HardCurrenciesModel* hardCurrencies_ = nullptr;
    std::string hardShopUpgradeView_;  // empty: the panel is not registered
};

}  // namespace BWK::Hollowmere::UI::Code::Modules
