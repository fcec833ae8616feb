/*
 * Makes the gem-upgrade purchase flow available to the UI and, for an asset that names a row
 * template, the gem upgrades panel too. ReadSettings resolves the asset's references into fields,
 * and Install hands those fields to the state factories, so ReadSettings has to run first.
 */
#include "ui/app/modules/HardShopMenuModule.h"

#include <memory>

#include "foundation/install/ScriptableReferences.h"
#include "meta/upgrades/HardUpgradeSystems.h"
#include "platform/ui/core/StateProvider.h"
#include "ui/app/upgrades/HardUpgradePurchaseFlowState.h"
#include "ui/features/shop/ShopViews.h"

namespace BWK::Hollowmere::UI::Code::Modules {

namespace Widgets = BWK::Hollowmere::UI::Code::Widgets;
namespace Views = BWK::Hollowmere::UI::Code::Views;

void HardShopMenuModule::Install(Velloran::Install::InstallContext&) {
    // Copied to a local so that the factory captures the system's pointer and not the module. The
    // system must live as long as states of this flow can be created.
    ECS::Code::Upgrades::HardUpgradePurchaseSystem* system = hardUpgradePurchaseSystem_;
    hm::ui::StateProvider::Register<Widgets::HardUpgradePurchaseFlow>(
        [system] { return std::make_unique<Widgets::HardUpgradePurchaseFlowState>(system); });
    // The panel is optional: without a template name the purchase flow above is still registered.
    if (!hardShopUpgradeView_.empty()) Views::RegisterHardShop(constructions_, hardCurrencies_, hardShopUpgradeView_);
}

// The co_return is what makes this a coroutine; without it the function would end without
// returning a Task.
hm::tasks::Task<> HardShopMenuModule::Initialize(Velloran::Install::InitializationContext&) { co_return; }

void HardShopMenuModule::ReadSettings(hm::engine::AssetReader& reader) {
    hardUpgradePurchaseSystem_ =
        Velloran::Install::ReadReference<ECS::Code::Upgrades::HardUpgradePurchaseSystem>(reader, "hardUpgradePurchaseSystem");
    hardShopUpgradeView_ = reader.String("hardShopUpgradeView", "");
    constructions_ = Velloran::Install::ReadReference<ECS::Code::Construction::ConstructionsModel>(reader, "constructions");
    hardCurrencies_ = Velloran::Install::ReadReference<ECS::Code::Currencies::HardCurrenciesModel>(reader, "hardCurrencies");
}

}  // namespace BWK::Hollowmere::UI::Code::Modules
