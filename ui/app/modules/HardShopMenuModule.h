#pragma once
// The gem-upgrade shop's installer module. Install registers the state of the gem-upgrade
// purchase flow, given the module's purchase system (the logic scene's own):
//
//   {"type": "HardShopMenuModule", "hardUpgradePurchaseSystem": "systems/HardUpgradePurchaseSystem"}
//
// No dependencies; order NormalPriority; Initialize completes at once. The shop panel's widgets
// register here as well once their screens exist.

#include <vector>

#include "foundation/install/ModuleOrder.h"
#include "foundation/install/ScriptableModule.h"

namespace BWK::Hollowmere::ECS::Code::Upgrades {
class HardUpgradePurchaseSystem;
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
};

}  // namespace BWK::Hollowmere::UI::Code::Modules
