#pragma once
// The autoplay bot's hand on the battlefield: every frame while its switch is on, it spends the
// location's energy on zombies at the graveyard, tapping through ZombieSpawnOnClickSystem as a
// player's tap does (so each tap runs every check, pays, and raises the spawn request or the
// rejection).
//
//   accumulateFeature        spend only a full energy bar: below the limit, do nothing
//   needToSelectTypeFeature  first select the deck card with the highest Health + Damage of its
//                            unit (strictly higher: the earlier slot wins a tie) whose energy cost
//                            is within the energy limit; nothing qualifying selects the empty key
//   then                     as many taps as energy / cost of the selected card, at the graveyard's
//                            zombie spawn point (the origin without a graveyard)
//
//   {"type": "BotAutoSpawnZombiesSystem", "zombieCards": "models/ZombieCards",
//    "currencies": "models/Currencies", "units": "models/Units",
//    "needToAutoSpawnFeature": "globals/BotAutoSpawnZombies", "accumulateFeature": "globals/BotAccumulateEnergy",
//    "needToSelectTypeFeature": "globals/BotSelectZombieType",
//    "zombieSpawnOnClickSystem": "systems/ZombieSpawnOnClickSystem",
//    "zombieTypeSystem": "systems/ZombieTypeSystem", "locationKey": "globals/LocationKey"}
//
// The switches are asset data, off as shipped; no code of the game changes them. List the system
// after ZombieTypeSystem and ZombieSpawnOnClickSystem. A location key without a row, or an energy
// key without a currency, throws from the table models. Main thread only.

#include <memory>

#include "foundation/ecs/LookupFilter.h"
#include "foundation/ecs/SingletonFilter.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ScriptableAsset.h"
#include "foundation/numeric/BigDouble.h"
#include "meta/world/LocationDefComponent.h"
#include "platform/ecs/System.h"

namespace BWK::Hollowmere::ECS::Code::ZombieCollection {
class ZombieCardsModel;
}
namespace BWK::Hollowmere::ECS::Code::Currencies {
class CurrenciesModel;
}
namespace BWK::Hollowmere::ECS::Code::Units {
class UnitsModel;
}
namespace BWK::Hollowmere::ECS::Code::ZombieSpawn {
class ZombieSpawnOnClickSystem;
class ZombieTypeSystem;
}  // namespace BWK::Hollowmere::ECS::Code::ZombieSpawn
namespace BWK::Hollowmere::ECS::Code::UnitSpawn {
struct GraveyardSpawnPointComponent;
}

namespace BWK::Hollowmere::ECS::Code::Bot {

class BotAutoSpawnZombiesSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    struct Setup {
        const ZombieCollection::ZombieCardsModel* zombieCards = nullptr;
        const Currencies::CurrenciesModel* currencies = nullptr;
        const Units::UnitsModel* units = nullptr;
        Skerrow::Globals::GlobalVariableBool* needToAutoSpawnFeature = nullptr;
        Skerrow::Globals::GlobalVariableBool* accumulateFeature = nullptr;
        Skerrow::Globals::GlobalVariableBool* needToSelectTypeFeature = nullptr;
        ZombieSpawn::ZombieSpawnOnClickSystem* zombieSpawnOnClickSystem = nullptr;
        ZombieSpawn::ZombieTypeSystem* zombieTypeSystem = nullptr;
        Skerrow::Globals::GlobalVariableString* locationKey = nullptr;
    };

    BotAutoSpawnZombiesSystem();
    explicit BotAutoSpawnZombiesSystem(Setup setup);
    ~BotAutoSpawnZombiesSystem() override;

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

private:
    void SelectStrongestAffordableCard(const Skerrow::Numeric::BigDouble& energyLimit);

    Setup setup_;
    std::unique_ptr<Skerrow::LookupFilter<Locations::LocationDefComponent>> locations_;
    std::unique_ptr<Skerrow::SingletonFilter<UnitSpawn::GraveyardSpawnPointComponent>> graveyard_;
};

}  // namespace BWK::Hollowmere::ECS::Code::Bot
