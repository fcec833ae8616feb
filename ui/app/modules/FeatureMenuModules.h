#pragma once
// Makes the feature screens' module types ("ConstructionMenuModule", "HardShopMenuModule", "ShopMenuModule",
// "ZombieCardCollectionModule") type
// names that module assets can give; called once at start-up, before the composition root loads.

namespace BWK::Hollowmere::UI::Code::Modules {

void RegisterFeatureMenuModules();

}  // namespace BWK::Hollowmere::UI::Code::Modules
