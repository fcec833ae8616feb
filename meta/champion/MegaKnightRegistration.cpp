/*
 * Ties name strings to the champion's C++ types, so that an asset can ask for one by its "type"
 * text. Variables, initializers and systems go straight to the module registry, while events go
 * through their own helper.
 */
#include "meta/champion/MegaKnightRegistration.h"

#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ModuleRegistry.h"
#include "meta/champion/MegaKnightInventorySystems.h"
#include "meta/champion/MegaKnightSystems.h"

namespace BWK::Hollowmere::ECS::Code::MegaKnight {

void RegisterMegaKnightTypes() {
    using Skerrow::Globals::RegisterScriptableGlobalEvent;
    using Skerrow::Globals::ScriptableGlobal;
    using Velloran::Install::ModuleRegistry;
    // The string, not the C++ name, is what asset files match: changing it breaks the assets that
    // use it. The variable type is registered inside its ScriptableGlobal wrapper.
    ModuleRegistry::Register<ScriptableGlobal<GlobalVariableMegaKnightCards>>("GlobalVariableMegaKnightCards");
    ModuleRegistry::Register<ScriptableGlobal<GlobalVariableMegaKnightEquipment>>("GlobalVariableMegaKnightEquipment");
    // Events are passed as the bare event type, without the wrapper written out.
    // MegaKnightPointsSystem reads this event and the rank-up event as ScriptableGlobal
    // references.
    RegisterScriptableGlobalEvent<Progression::AddMegaKnightPointsEvent>("AddMegaKnightPointsEvent");
    RegisterScriptableGlobalEvent<MegaKnightRankUpEvent>("MegaKnightRankUpEvent");
    RegisterScriptableGlobalEvent<MegaKnightMergeEquipmentEvent>("MegaKnightMergeEquipmentEvent");
    RegisterScriptableGlobalEvent<MegaKnightUseEquipmentEvent>("MegaKnightUseEquipmentEvent");
    ModuleRegistry::Register<MegaKnightDefInitializer>("MegaKnightDefInitializer");
    ModuleRegistry::Register<MegaKnightDefComputeSystem>("MegaKnightDefComputeSystem");
    ModuleRegistry::Register<MegaKnightPointsSystem>("MegaKnightPointsSystem");
    ModuleRegistry::Register<HeroesTypeSystem>("HeroesTypeSystem");
    ModuleRegistry::Register<MegaKnightInventoryDefInitializer>("MegaKnightInventoryDefInitializer");
    ModuleRegistry::Register<MegaKnightInventoryBoostSystem>("MegaKnightInventoryBoostSystem");
    ModuleRegistry::Register<BotMegaKnightAutoMergeSystem>("BotMegaKnightAutoMergeSystem");
    ModuleRegistry::Register<BotMegaKnightEquipmentSystem>("BotMegaKnightEquipmentSystem");
}

}  // namespace BWK::Hollowmere::ECS::Code::MegaKnight
