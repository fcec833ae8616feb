/*
 * Loads the shop's references and template names from the module's asset and passes them to the
 * shop's registration. ReadSettings fills the members that Install hands on, so it has to come
 * first: before it, the two system pointers are null and the view names empty.
 */
#include "ui/app/modules/ShopMenuModule.h"

#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ScriptableReferences.h"
#include "ui/features/shop/ShopViews.h"

namespace BWK::Hollowmere::UI::Code::Modules {

namespace Views = BWK::Hollowmere::UI::Code::Views;
using Skerrow::Globals::GlobalVariableBool;
using Skerrow::Globals::ScriptableGlobal;
using Velloran::Install::ReadReference;

void ShopMenuModule::Install(Velloran::Install::InstallContext&) {
    Views::RegisterShop(shop_, purchaseSystem_, constructions_, shopView_, shopUpgradeView_);
}

hm::tasks::Task<> ShopMenuModule::Initialize(Velloran::Install::InitializationContext&) { co_return; }

void ShopMenuModule::ReadSettings(hm::engine::AssetReader& reader) {
    // Keeps the address of the global that Read returns, not a copy of its value, so the global
    // has to outlive shop_ and whatever copies its pointers.
    shop_.anyBloodUpgradeAvailable = &ScriptableGlobal<GlobalVariableBool>::Read(reader, "anyBloodUpgradeAvailable");
    shop_.anyBrainsUpgradeAvailable = &ScriptableGlobal<GlobalVariableBool>::Read(reader, "anyBrainsUpgradeAvailable");
    shop_.anyBonesUpgradeAvailable = &ScriptableGlobal<GlobalVariableBool>::Read(reader, "anyBonesUpgradeAvailable");
    shop_.levelRunning = &ScriptableGlobal<GlobalVariableBool>::Read(reader, "levelRunning");
    shop_.currencies = ReadReference<ECS::Code::Currencies::CurrenciesModel>(reader, "currencies");
    constructions_ = ReadReference<ECS::Code::Construction::ConstructionsModel>(reader, "constructions");
    purchaseSystem_ = ReadReference<ECS::Code::Upgrades::UpgradePurchaseSystem>(reader, "upgradePurchaseSystem");
    shopView_ = reader.String("shopView");
    shopUpgradeView_ = reader.String("shopUpgradeView");
}

}  // namespace BWK::Hollowmere::UI::Code::Modules
