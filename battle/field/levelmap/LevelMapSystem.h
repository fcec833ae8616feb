#pragma once
// The campaign's level map in the city: one marker per level of the chapter being played and of
// the chapter before it, labelled "LEVEL <n>", in four looks (completed, current, boss, new);
// upcoming levels carry a decoration: the construction that unlocks there, the enemies first met
// there, or a drop decoration. Only the current level's marker takes taps, raising
// LevelMapStartLevelEvent for the next frame. Placing follows LevelMapLayout.h.
//
//   assets/systems/LevelMapSystem.json (listed by the city scene's installer):
//   {"type": "LevelMapSystem", "constructions": "models/Constructions", "units": "models/Units",
//    "startedLevelMap": "globals/StartedLevelMap",
//    "locationIndex": "globals/LocationIndex", "levelMapUnitKeys": "globals/LevelMapUnitKeys",
//    "levelPlaneKeys": "globals/LevelPlaneKeys", "levelMapStartLevelEvent": "globals/LevelMapStartLevelEvent",
//    "levelMapContext": "contexts/LevelMap", "chapterNumber": "globals/ChapterNumber",
//    "left": [-60, 0, 0], "right": [60, 0, 0]}
//   ("constructions" may be left out: then no construction decorates)
//
// A construction decoration is the row's city template made a picture: its ConstructionProvider
// (so the city never counts it), tap buttons and colliders are removed at once and its renderers
// no longer light up under the pointer. It stands at local scale 1 under the marker's
// construction spot, so the marker template's spot scales a city building to the marker.
//
// Markers are placed once per points entity (LevelMapPointsProvider), in the first frame in
// which the system and the entity both exist, under the runtime root "Level Map (Runtime)". A
// placing that fails (too few points, an unknown enemy key, a missing template) is logged once,
// removes what it had placed and leaves the map empty until it is rebuilt. The system's start
// fails without the campaign row "Location" or with an empty point list. Ending the system
// destroys the root with every marker and publishes empty key lists.
//
// The camera focuses `CurrentLevelTransform()`: the current level's marker when it is placed.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "battle/field/levelmap/LevelMapComponents.h"
#include "battle/field/levelmap/LevelMapContext.h"
#include "foundation/ecs/LookupFilter.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ScriptableAsset.h"
#include "meta/economy/IConstructionCatalogue.h"
#include "meta/models/units/UnitsModel.h"
#include "meta/world/LevelMapEvents.h"
#include "meta/world/LocationDefComponent.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/System.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/SceneObject.h"

namespace BWK::Hollowmere::ECS::Code::LevelMap {

class LevelMapSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    static constexpr const char* kRuntimeRootName = "Level Map (Runtime)";
    static constexpr const char* kCampaignLocationKey = "Location";
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr glm::vec3 kUp{0.0f, 3.0f, 0.0f};  // a label's offset above its decoration

    struct Setup {
        const Currencies::IConstructionCatalogue* constructions = nullptr;  // optional
        const Units::UnitsModel* units = nullptr;
        Skerrow::Globals::GlobalVariableBool* startedLevelMap = nullptr;
        Skerrow::Globals::GlobalVariableInt* locationIndex = nullptr;
        Skerrow::Globals::GlobalVariableListInt* levelMapUnitKeys = nullptr;
        Skerrow::Globals::GlobalVariableListInt* levelPlaneKeys = nullptr;
        LevelMapStartLevelEvent* levelMapStartLevelEvent = nullptr;
        const LevelMapContext* levelMapContext = nullptr;
        Skerrow::Globals::GlobalVariableInt* chapterNumber = nullptr;
        glm::vec3 left{0.0f};
        glm::vec3 right{0.0f};
    };

    LevelMapSystem() = default;
    explicit LevelMapSystem(Setup setup) : setup_(setup) {}
    ~LevelMapSystem() override;

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;
    void Dispose() override;

    // ---- Screens ----
    void StartLevelMap();
    void StartLevel();
    void GoToCity();
    bool StartedLevelMap() const { return setup_.startedLevelMap->Value(); }
    std::int32_t ChapterNumber() const { return setup_.chapterNumber->Value(); }
    void SetChapterNumber(std::int32_t chapter);
    std::int32_t MaxChapter() const { return maxChapter_; }
    glm::vec3 CurrentLevelTransform() const;
    // These throw InvalidOperationException for an identity number the map did not record.
    const std::string& GetKey(int hash) const;
    bool IsEnemy(int hash) const;
    bool IsConstruction(int hash) const;
    glm::vec3 GetPosition(int hash) const;
    glm::vec3 GetPositionByLevel(std::int32_t level) const;
    void UpdateLevelMap(bool left);

    // The placed markers in placing order (tests, the camera).
    const std::vector<hm::engine::Ref<hm::engine::SceneObject>>& LevelTransforms() const { return levelTransforms_; }
    hm::engine::SceneObject* Root() const { return parent_.Get(); }

private:
    const Locations::LocationDefComponent& Campaign() const;
    void PlaceMarkers(hm::ecs::Entity pointsEntity);
    void PlaceDecoration(std::int32_t level, const Simulation::LevelComponent& marker,
                         const Locations::LocationDefComponent& row);
    bool PlaceNewEnemies(std::int32_t level, const Simulation::LevelComponent& marker,
                         const Locations::LocationDefComponent& row);
    hm::engine::SceneObject* PlaceAt(const std::string& templateName, hm::engine::SceneObject* spot);
    void Publish();
    void Forget();
    void RebuildLevelMap();

    Setup setup_;
    hm::ecs::Filter* levelMapFilter_ = nullptr;
    hm::ecs::Filter* pointsFilter_ = nullptr;
    std::unique_ptr<Skerrow::LookupFilter<Locations::LocationDefComponent>> locationFilter_;
    hm::engine::Ref<hm::engine::SceneObject> parent_;
    std::unordered_map<std::int32_t, Currencies::ConstructionCatalogueEntry> constructionsDict_;
    std::unordered_map<int, hm::engine::Ref<hm::engine::SceneObject>> levelMapUnitTransforms_;
    std::unordered_map<std::int32_t, hm::engine::Ref<hm::engine::SceneObject>> levelPlaneTransforms_;
    std::unordered_map<int, std::string> levelMapKeys_;
    std::vector<hm::engine::Ref<hm::engine::SceneObject>> levelTransforms_;
    std::vector<int> unitKeyOrder_;       // identity numbers in placing order, as published
    std::vector<std::int32_t> planeOrder_;  // level indexes in placing order, as published
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // a slide that ends after the system does nothing
    std::int32_t levelCount_ = 1;  // N
    std::int32_t maxChapter_ = 0;
};

}  // namespace BWK::Hollowmere::ECS::Code::LevelMap
