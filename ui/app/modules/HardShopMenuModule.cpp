#include "ui/app/modules/HardShopMenuModule.h"

#include <memory>

#include "foundation/install/ScriptableReferences.h"
#include "meta/upgrades/HardUpgradeSystems.h"
#include "platform/ui/core/StateProvider.h"
#include "ui/app/upgrades/HardUpgradePurchaseFlowState.h"

namespace BWK::Hollowmere::UI::Code::Modules {

namespace Widgets = BWK::Hollowmere::UI::Code::Widgets;

void HardShopMenuModule::Install(Velloran::Install::InstallContext&) {
    ECS::Code::Upgrades::HardUpgradePurchaseSystem* system = hardUpgradePurchaseSystem_;
    hm::ui::StateProvider::Register<Widgets::HardUpgradePurchaseFlow>(
        [system] { return std::make_unique<Widgets::HardUpgradePurchaseFlowState>(system); });
}

hm::tasks::Task<> HardShopMenuModule::Initialize(Velloran::Install::InitializationContext&) { co_return; }

void HardShopMenuModule::ReadSettings(hm::engine::AssetReader& reader) {
    hardUpgradePurchaseSystem_ =
        Velloran::Install::ReadReference<ECS::Code::Upgrades::HardUpgradePurchaseSystem>(reader, "hardUpgradePurchaseSystem");
}

}  // namespace BWK::Hollowmere::UI::Code::Modules
