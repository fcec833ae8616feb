#pragma once
// What each installer module registers with the drop controller during its install, in its order,
// so a module's Install is one call:
//
//   module                       registers
//   CurrenciesModule             the variable, linear and linear big-number currency builders,
//                                then the currency handler
//   HardCurrencyModule           the hard-currency handler, then its builder
//   GameMainModule               the manual chest builder
//   ZombieCardCollectionModule   the wood chest and the entries builders, the zombie card handler
//   MegaKnightMenuModule         the champion card and collection builders (the champion card
//                                handler comes with the champion screens)
//
// The controller, events and models must outlive it (they are the run's). Registering a module's
// builders twice is the controller's duplicate-type error.

#include "foundation/drops/DropController.h"
#include "meta/economy/CurrenciesModel.h"
#include "meta/economy/CurrencyAddEvent.h"
#include "meta/economy/HardCurrencyModel.h"
#include "meta/progression/ZombieCardsModel.h"
#include "ui/app/drops/builders/MegaKnightCollectionDropBuilder.h"

namespace BWK::Hollowmere::UI::Code {

class RewardDropRegistration {
public:
    // `currencies` lets the handler check currency keys before crediting; may be null.
    static void RegisterCurrencies(Velloran::DropSystem::DropController& controller,
                                   ECS::Code::Currencies::CurrencyAddEvent& currencyAddEvent,
                                   const ECS::Code::Currencies::CurrenciesModel* currencies);
    static void RegisterHardCurrencies(Velloran::DropSystem::DropController& controller,
                                       const ECS::Code::Currencies::HardCurrenciesModel& hardCurrencies);
    static void RegisterChests(Velloran::DropSystem::DropController& controller);
    static void RegisterZombieCards(Velloran::DropSystem::DropController& controller,
                                    ECS::Code::ZombieCollection::ZombieCardsModel& zombieCards);
    static void RegisterMegaKnightCollections(Velloran::DropSystem::DropController& controller,
                                              const DropBuilders::IMegaKnightDropSource& champion);
};

}  // namespace BWK::Hollowmere::UI::Code
