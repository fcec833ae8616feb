/*
 * Adds a start-up hook that sets up the debug console's commands. It runs before the first scene,
 * when the boot has not yet loaded the game's modules, so commands that need game state are given
 * functions that look it up when called, not the objects themselves.
 */
#include "boot/DebugConsoleCommands.h"

#include "foundation/console/QuillonAnr.h"
#include "foundation/console/QuillonConsoleVariables.h"
#include "foundation/console/QuillonDeleteSavedData.h"
#include "foundation/install/MainInstaller.h"
#include "foundation/install/MainInstallerPreload.h"
#include "meta/console/QuillonCurrency.h"
#include "meta/console/QuillonZombieCards.h"
#include "meta/progression/ZombieCardsModel.h"
#include "platform/core/DebugConsole.h"
#include "publisher/console/QuillonPelliver.h"
#include "services/console/QuillonNotifications.h"
#include "services/console/QuillonPurchases.h"
#include "ui/app/location/LocationModule.h"
#include "ui/app/modules/CoreUiModules.h"

namespace BWK::Hollowmere::Scripts::Console {
namespace {

constexpr const char* kZombieCardsAsset = "models/ZombieCards";

// The card model once the composition root has built it; null before.
ECS::Code::ZombieCollection::ZombieCardsModel* ZombieCards() {
    using Velloran::Install::MainInstallerPreload;
    if (!MainInstallerPreload::CompositionRoot()) return nullptr;
    auto* cards = dynamic_cast<ECS::Code::ZombieCollection::ZombieCardsModel*>(
        MainInstallerPreload::AssetSet().Resolve(kZombieCardsAsset));
    // A card model that exists but has not finished initializing counts as absent, as does an
    // asset of another type, which the cast turns into null.
    return cards != nullptr && cards->IsInitialized() ? cards : nullptr;
}

}  // namespace

void RegisterDebugConsoleCommands(hm::engine::LoadHooks& hooks) {
    hooks.Add(hm::engine::LoadHookPhase::BeforeFirstScene, kDebugConsoleHookName, [] { SetUpDebugConsoleCommands(); });
}

void SetUpDebugConsoleCommands() {
    // Tested when the hook runs, not when it is registered.
    if (!hm::core::DebugConsole::Present()) return;
    using UI::Code::CurrenciesModule;
    using UI::Code::HardCurrencyModule;
    using UI::Code::LocationModule;
    QuillonAnr::Setup();
    // The lambdas put off each module access until a command asks for it.
    QuillonCurrency::Setup({.currencies = [] { return CurrenciesModule::Currencies(); },
                            .hardCurrencies = [] { return HardCurrencyModule::HardCurrencies(); },
                            .locationKey = [] { return LocationModule::Instance().LocationKey(); }});
    QuillonDeleteSavedData::Setup();
    QuillonPelliver::Setup();
    QuillonNotifications::Setup();
    QuillonPurchases::Setup();
    // Passes the function, not its result, which would still be null at this point.
    QuillonZombieCards::Setup(&ZombieCards);
    QuillonTimeScale::Setup();
    QuillonSkerrowDebugger::Setup();
}

}  // namespace BWK::Hollowmere::Scripts::Console
