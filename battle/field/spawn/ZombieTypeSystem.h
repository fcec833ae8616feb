#pragma once
// The zombie type a tap raises and what it costs.
//
//   {"type": "ZombieTypeSystem", "zombieCardsModel": "models/ZombieCards", "zombieDeck": "globals/ZombieCardsDeck",
//    "zombieType": "globals/ZombieType", "spawnCost": "globals/SpawnCost",
//    "changeActionOnClickTypeEvent": "globals/ChangeActionOnClickTypeEvent"}
//
// ZombieType: the `zombieType` global when it holds a key or the card collection is on (the
// tuning row's useZombieCollection; then it may be empty: nothing selected); otherwise the deck's
// first key, or "Zombie" for an empty deck. At start the selection is kept when the deck holds
// that card, else it becomes the first deck card unlocked in the deck (or nothing). Every frame
// the spawn cost follows the selected card's boosted EnergyCost (kept while the collection is on
// and nothing is selected). A type without a card row keeps the last cost and is logged once;
// the tap refuses it (ZombieSpawnOnClickSystem). Select(type) takes effect at once, the cost
// with it, and raises ChangeActionOnClickTypeEvent(SpawnZombie) for the next frame.

#include <memory>
#include <string>

#include "battle/field/spawn/ZombieSpawnEvents.h"
#include "foundation/ecs/SingletonFilter.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ScriptableAsset.h"
#include "foundation/numeric/BigDouble.h"
#include "meta/world/TREVariables.h"
#include "platform/ecs/System.h"

namespace BWK::Hollowmere::ECS::Code::ZombieCollection {
class ZombieCardsModel;
class ZombieCardModel;
}  // namespace BWK::Hollowmere::ECS::Code::ZombieCollection

namespace BWK::Hollowmere::ECS::Code::ZombieSpawn {

class ZombieTypeSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    static constexpr const char* kDefaultZombieType = "Zombie";

    struct Setup {
        const ZombieCollection::ZombieCardsModel* zombieCardsModel = nullptr;
        Skerrow::Globals::GlobalVariableListString* zombieDeck = nullptr;
        Skerrow::Globals::GlobalVariableString* zombieType = nullptr;
        Skerrow::Globals::GlobalVariableBigDouble* spawnCost = nullptr;
        ChangeActionOnClickTypeEvent* changeActionOnClickTypeEvent = nullptr;
    };

    ZombieTypeSystem() = default;
    explicit ZombieTypeSystem(Setup setup) : setup_(setup) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

    std::string ZombieType() const;
    Skerrow::Numeric::BigDouble SpawnCost() const { return setup_.spawnCost->Value(); }
    void Select(const std::string& type);
    // The card of ZombieType, or null (logged once per type) when the card table has no such row.
    ZombieCollection::ZombieCardModel* SelectedCard() const;

private:
    bool UseZombieCollection() const;
    void FollowSelectedCost();

    Setup setup_;
    std::unique_ptr<Skerrow::SingletonFilter<TREVariables::TREVariablesComponent>> tuning_;
    mutable std::string reportedMissing_;  // the last type logged without a card row
};

}  // namespace BWK::Hollowmere::ECS::Code::ZombieSpawn
