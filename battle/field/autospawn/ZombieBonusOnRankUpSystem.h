#pragma once
// The horde's rank-up bonus: when a rank is won in a running level, the rank's bonus zombies of
// the selected type rise around the pointer's ground point (the graveyard's zombie point when
// the pointer is off the walkable ground or locked), one every 0.1 s of scaled time, under a
// floating label "Rank_Bonus_Zombies" that names their number. Each zombie stands 1 to 2 world
// units from the centre; a spot that is not walkable is dropped, so fewer may rise.
//
//   {"type": "ZombieBonusOnRankUpSystem", "zombieTypeSystem": "systems/ZombieTypeSystem",
//    "levelRunning": "globals/LevelRunning", "unitSpawnRequestedEvent": "globals/UnitSpawnRequestedEvent",
//    "rankUpEvent": "globals/RankUpEvent", "spawnLockLayerMask": 0,
//    "currencyEffectPrefab": "effects/CurrencyEffect", "icon": "icons/Zombie", "textColor": [1, 1, 1]}
//
// The walkability comes from the battle's spatial grid, handed in code (SetWalkableArea) by the
// unit systems' installer; without one every point is walkable. The label uses the pop-up
// template (CurrencyEffectProvider) under "Zombies Bonus Effects (RUNTIME)", made under the
// world-UI canvas the first frame there is one. Main thread only.

#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "battle/units/components/UnitEvents.h"
#include "foundation/ecs/SingletonFilter.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ScriptableAsset.h"
#include "meta/progression/RankUpEvent.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/System.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/engine/scene/SceneTemplate.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems {
class IWalkableArea;
}
namespace BWK::Hollowmere::ECS::Code::Camera {
struct CameraComponent;
}
namespace BWK::Hollowmere::ECS::Code::WorldUI {
struct WorldUIParentComponent;
}
namespace BWK::Hollowmere::ECS::Code::UnitSpawn {
struct GraveyardSpawnPointComponent;
}

namespace BWK::Hollowmere::ECS::Code::ZombieSpawn {

class ZombieTypeSystem;

class ZombieBonusOnRankUpSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    static constexpr const char* kRuntimeRootName = "Zombies Bonus Effects (RUNTIME)";
    static constexpr const char* kLabelKey = "Rank_Bonus_Zombies";
    static constexpr const char* kCountPlaceholder = "<bonus_zombies>";
    static constexpr float kSpawnInterval = 0.1f;       // seconds between two bonus zombies
    static constexpr float kLabelHold = 0.5f;           // seconds the label stays after appearing
    static constexpr float kLabelShrink = 0.3f;         // seconds it takes to shrink away
    static constexpr float kSpawnLockRayDistance = 1000.0f;  // world units

    struct Setup {
        const Simulation::Systems::IWalkableArea* quadrantSystem = nullptr;  // null: all walkable
        ZombieTypeSystem* zombieTypeSystem = nullptr;
        Skerrow::Globals::GlobalVariableBool* levelRunning = nullptr;
        Simulation::Events::UnitSpawnRequestedEvent* unitSpawnRequestedEvent = nullptr;
        Progression::RankUpEvent* rankUpEvent = nullptr;
        int spawnLockLayerMask = 0;
        std::shared_ptr<const hm::engine::SceneTemplate> currencyEffectPrefab{};
        std::string icon{};
        glm::vec4 textColor{1.0f};
    };

    ZombieBonusOnRankUpSystem();
    explicit ZombieBonusOnRankUpSystem(Setup setup);
    ~ZombieBonusOnRankUpSystem() override;

    void ReadFields(hm::engine::AssetReader& reader) override;
    void SetWalkableArea(const Simulation::Systems::IWalkableArea* area) { setup_.quadrantSystem = area; }
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override;

    hm::engine::SceneObject* Root() const { return root_.Get(); }

    // r + r normalised: 1 to 2 world units from the centre. The centre of the circle (r = 0),
    // which has no direction, stands for the point 1 unit along +x.
    static glm::vec2 BonusOffset(glm::vec2 insideUnitCircle);

private:
    bool EnsureRoot();
    glm::vec3 Centre() const;
    bool IsWalkable(glm::vec3 point) const;
    void ShowLabel(glm::vec3 centre, int bonusZombies);

    Setup setup_;
    hm::engine::Ref<hm::engine::SceneObject> root_;
    std::unique_ptr<Skerrow::SingletonFilter<Camera::CameraComponent>> camera_;
    std::unique_ptr<Skerrow::SingletonFilter<WorldUI::WorldUIParentComponent>> parent_;
    std::unique_ptr<Skerrow::SingletonFilter<UnitSpawn::GraveyardSpawnPointComponent>> graveyard_;
    hm::ecs::Filter* popups_ = nullptr;
};

}  // namespace BWK::Hollowmere::ECS::Code::ZombieSpawn
