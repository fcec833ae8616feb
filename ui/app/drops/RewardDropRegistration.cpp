/*
 * Fills a drop controller with the builders that turn reward definitions into drops and the
 * handlers that take drops by item type. Each method covers one reward family and keeps no state
 * of its own: it makes the objects, passes them the models or events they work on, and hands them
 * to the controller as shared pointers. The methods do not call one another, so a caller can
 * install one family without the rest.
 */
#include "ui/app/drops/RewardDropRegistration.h"

#include <memory>

#include "ui/app/drops/builders/CurrencyDropBuilders.h"
#include "ui/app/drops/builders/ManualChestDropBuilder.h"
#include "ui/app/drops/builders/MegaKnightCardDropBuilder.h"
#include "ui/app/drops/builders/ZombieCardDropBuilders.h"
#include "ui/app/drops/handlers/CurrencyDropHandlers.h"
#include "ui/app/drops/handlers/ZombieCardDropHandler.h"

namespace BWK::Hollowmere::UI::Code {

using namespace DropBuilders;
using namespace DropHandlers;

void RewardDropRegistration::RegisterCurrencies(Velloran::DropSystem::DropController& controller,
                                                ECS::Code::Currencies::CurrencyAddEvent& currencyAddEvent,
                                                const ECS::Code::Currencies::CurrenciesModel* currencies) {
    // One builder per definition type, yet all three produce drops of item type kCurrency, so the
    // single handler below serves them all.
    controller.RegisterBuilder(std::make_shared<BigDoubleVariableCurrencyDropBuilder>());
    controller.RegisterBuilder(std::make_shared<LinearCurrencyDropBuilder>());
    controller.RegisterBuilder(std::make_shared<LinearCurrencyDropBigDoubleBuilder>());
    controller.RegisterHandler(std::make_shared<CurrencyDropHandler>(currencyAddEvent, currencies));
}

void RewardDropRegistration::RegisterHardCurrencies(Velloran::DropSystem::DropController& controller,
                                                    const ECS::Code::Currencies::HardCurrenciesModel& hardCurrencies) {
    controller.RegisterHandler(std::make_shared<HardCurrencyDropHandler>(hardCurrencies));
    // This builder needs no model: it copies key and amount straight from the definition.
    controller.RegisterBuilder(std::make_shared<HardCurrencyDropBuilder>());
}

void RewardDropRegistration::RegisterChests(Velloran::DropSystem::DropController& controller) {
    // The chest builder is given the same controller it is registered with, so that controller has
    // to exist before the builder does.
    controller.RegisterBuilder(std::make_shared<ManualChestDropBuilder>(controller));
}

void RewardDropRegistration::RegisterZombieCards(Velloran::DropSystem::DropController& controller,
                                                 ECS::Code::ZombieCollection::ZombieCardsModel& zombieCards) {
    // Both builders and the handler get the same model instance; a separate one for the handler
    // would let building and granting work from different card data.
    controller.RegisterBuilder(std::make_shared<WoodChestZombieCardDropBuilder>(zombieCards));
    controller.RegisterBuilder(std::make_shared<ZombieCardDropBuilder>(zombieCards));
    controller.RegisterHandler(std::make_shared<ZombieCardDropHandler>(zombieCards));
}

void RewardDropRegistration::RegisterMegaKnightCollections(Velloran::DropSystem::DropController& controller,
                                                           const DropBuilders::IMegaKnightDropSource& champion) {
    controller.RegisterBuilder(std::make_shared<MegaKnightCardDropBuilder>(champion));
    controller.RegisterBuilder(std::make_shared<MegaKnightCollectionDropBuilder>(champion));
}

}  // namespace BWK::Hollowmere::UI::Code
