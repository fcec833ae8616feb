#pragma once
// Registers the states of the chest reveal with the state registry, as the drop menu module does
// at install (and the tests, with the same templates):
//
//   ChestWidget                     ChestState on `chestView`
//   ChestResourceCardDropWidget     ChestResourceCardDropState on `chestDropView`
//   ChestMegaKnightCardDropWidget   ChestMegaKnightCardDropState on `chestDropView`
//   ResourceCardWidget              ResourceCardState on `resourceCardView`
//   the two counter widgets         their states on their own templates
//   ChestZombieCardDropWidget       ChestZombieCardDropState on its own template (separate: the
//                                   card collection's module owns it once it exists)
//
// The models and the flag must outlive every state made (they are the run's). A second
// registration of a widget is the registry's duplicate error.

#include "foundation/globals/GlobalVariables.h"
#include "meta/economy/CurrenciesModel.h"
#include "meta/economy/HardCurrencyModel.h"
#include "meta/progression/ZombieCardsModel.h"
#include "platform/ui/views/ViewTemplate.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

struct ChestRevealScreens {
    hm::ui::ViewTemplatePtr chestView{};
    hm::ui::ViewTemplatePtr chestDropView{};
    hm::ui::ViewTemplatePtr resourceCardView{};
    hm::ui::ViewTemplatePtr resourceCounterView{};
    hm::ui::ViewTemplatePtr zombieCardCounterView{};
    Skerrow::Globals::GlobalVariableBool* autoPlayFeature = nullptr;
    const ECS::Code::Currencies::CurrenciesModel* currencies = nullptr;
    const ECS::Code::Currencies::HardCurrenciesModel* hardCurrencies = nullptr;
};

// Throws hm::core::InvalidOperationException naming what is missing.
void RegisterChestRevealScreens(const ChestRevealScreens& screens);
void RegisterChestZombieCardDrop(const ECS::Code::ZombieCollection::ZombieCardsModel& zombieCards,
                                 hm::ui::ViewTemplatePtr view, Skerrow::Globals::GlobalVariableBool& autoPlayFeature);

}  // namespace BWK::Hollowmere::UI::Code::Widgets
