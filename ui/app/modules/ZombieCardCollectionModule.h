#pragma once
// The zombie card collection's installer module (a singleton). Install registers the states of
// the card screens, tiles, info popup and rank-up window with their templates
// (ui/features/cards/ZombieCardRegistration.h):
//
//   {"type": "ZombieCardCollectionModule", "zombieCards": "models/ZombieCards", "units": "models/Units",
//    "zombieCollectionView": "ZombieCollectionView", "zombieCardRevealedView": ..., ... (one field per
//    template, named as in ZombieCardScreens)}
//
// The chest reveal's card popup and the card rewards' handlers stay with the drop menu module,
// which registers them with the chest screens. No dependencies; order NormalPriority; Initialize
// completes at once. A missing model or template fails the Install with a message naming it.

#include <string>

#include "foundation/install/SingletonScriptableModule.h"
#include "meta/models/units/UnitsModel.h"
#include "meta/progression/ZombieCardsModel.h"
#include "ui/app/modules/UiModule.h"

namespace BWK::Hollowmere::UI::Code::Modules {

class ZombieCardCollectionModule final
    : public UiModule<Velloran::Install::SingletonScriptableModule<ZombieCardCollectionModule>> {
public:
    void Install(Velloran::Install::InstallContext& context) override;

protected:
    void ReadSettings(hm::engine::AssetReader& reader) override;

private:
    ECS::Code::ZombieCollection::ZombieCardsModel* zombieCards_ = nullptr;
    const ECS::Code::Units::UnitsModel* units_ = nullptr;
    std::string zombieCollectionView_, zombieCardRevealedView_, zombieCardLockedView_, zombieCardView_, locationZombieCardView_,
        zombieStoreCardView_, zombieDeckView_, zombieCardInfoView_, zombieCardRevealedHeaderView_, zombieCardLockedHeaderView_,
        zombieCardUpgradeWindowView_, zombieCardUpgradeView_, zombieDeckEffectView_;
};

}  // namespace BWK::Hollowmere::UI::Code::Modules
