#pragma once
// Registers the states of the zombie card screens with the state registry, as the card
// collection module does at install (and the tests, with the same templates). One template per
// view (ZombieCardViews.h); the store tile and the location reward tile have their own.
//
// The models must outlive every state made (they are the run's). Throws
// hm::core::InvalidOperationException naming what is missing; a second registration of a widget
// is the registry's duplicate error.

#include "meta/models/units/UnitsModel.h"
#include "meta/progression/ZombieCardsModel.h"
#include "platform/ui/views/ViewTemplate.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

struct ZombieCardScreens {
    ECS::Code::ZombieCollection::ZombieCardsModel* zombieCards = nullptr;
    const ECS::Code::Units::UnitsModel* units = nullptr;
    hm::ui::ViewTemplatePtr zombieCollectionView{};
    hm::ui::ViewTemplatePtr zombieCardRevealedView{};
    hm::ui::ViewTemplatePtr zombieCardLockedView{};
    hm::ui::ViewTemplatePtr zombieCardView{};
    hm::ui::ViewTemplatePtr locationZombieCardView{};
    hm::ui::ViewTemplatePtr zombieStoreCardView{};
    hm::ui::ViewTemplatePtr zombieDeckView{};
    hm::ui::ViewTemplatePtr zombieCardInfoView{};
    hm::ui::ViewTemplatePtr zombieCardRevealedHeaderView{};
    hm::ui::ViewTemplatePtr zombieCardLockedHeaderView{};
    hm::ui::ViewTemplatePtr zombieCardUpgradeWindowView{};
    hm::ui::ViewTemplatePtr zombieCardUpgradeView{};
    hm::ui::ViewTemplatePtr zombieDeckEffectView{};
};

void RegisterZombieCardScreens(const ZombieCardScreens& screens);

}  // namespace BWK::Hollowmere::UI::Code::Widgets
