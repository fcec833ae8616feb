/*
 * Builds the level map's markers under one runtime root and answers questions about what stands
 * there. OnAwake derives the chapter size and the current chapter from the first point set;
 * OnUpdate then places markers for each points entity that lacks LevelMapInitializedMarker, and
 * publishes the recorded numbers through two global lists. Those numbers are the handles that
 * GetKey, GetPosition and GetPositionByLevel accept. UpdateLevelMap slides the root away, and when
 * the slide ends RebuildLevelMap removes the initialized markers, which makes the next OnUpdate
 * place everything again.
 */
#include "battle/field/levelmap/LevelMapSystem.h"

#include <exception>
#include <sstream>

#include "battle/field/animation/AnimatorLayer.h"
#include "battle/field/constructions/ConstructionComponents.h"
#include "battle/field/levelmap/ColliderButton.h"
#include "battle/field/levelmap/LevelMapLayout.h"
#include "battle/units/components/UnitControl.h"
#include "foundation/ecs/LookupExtensions.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ScriptableReferences.h"
#include "foundation/pools/SceneObjectPool.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/scene/Transform.h"
#include "platform/tween/Tweens.h"

namespace BWK::Hollowmere::ECS::Code::LevelMap {

namespace {

constexpr const char* kTag = "LevelMapSystem";

using hm::engine::SceneObject;
using Simulation::LevelComponent;
using Simulation::LevelMapInitializedMarker;
using Simulation::LevelMapPointsComponent;
using Skerrow::Globals::ScriptableGlobal;
using Velloran::Pools::SceneObjectPool;
namespace G = Skerrow::Globals;

hm::engine::SceneManager& Scenes() { return hm::engine::Engine::Instance().Scenes(); }

// The size is tested before the elements are indexed, so the order of these conditions matters: a
// shorter array must be rejected before raw[2] is read.
glm::vec3 ReadVector(const hm::engine::AssetReader& reader, std::string_view key) {
    const nlohmann::json& raw = reader.Raw(key);
    if (!raw.is_array() || raw.size() != 3 || !raw[0].is_number() || !raw[1].is_number() || !raw[2].is_number())
        reader.Fail(key, "needs [x, y, z]");
    return {raw[0].get<float>(), raw[1].get<float>(), raw[2].get<float>()};
}

// "a,b" gives two keys and "a," gives one, but "a,,b" gives three with an empty one in the middle.
// Spaces are kept as part of the key, and an empty entry gives no keys.
std::vector<std::string> SplitKeys(const std::string& entry) {
    std::vector<std::string> keys;
    std::stringstream stream(entry);
    std::string key;
    while (std::getline(stream, key, ',')) keys.push_back(key);
    return keys;
}

// Strips a construction's look of what makes it a live construction. At once, not at the frame's
// end: the provider's entity would meanwhile count as a city construction without a key.
void MakePicture(SceneObject& decoration) {
    for (auto* provider : decoration.GetComponentsInChildren<Construction::ConstructionProvider>(true))
        Scenes().DestroyImmediate(*provider);
    for (auto* button : decoration.GetComponentsInChildren<Simulation::ColliderButton>(true))
        Scenes().DestroyImmediate(*button);
    for (auto* collider : decoration.GetComponentsInChildren<hm::engine::BoxCollider>(true))
        Scenes().DestroyImmediate(*collider);
    // Nothing to tap, so nothing lights up under the pointer.
    for (auto* renderer : decoration.GetComponentsInChildren<hm::engine::Renderer>(true)) renderer->SetHoverable(false);
}

}  // namespace

// Drops the only owning reference, so the weak pointer held by a running slide expires and its
// completion leaves this object alone.
LevelMapSystem::~LevelMapSystem() { alive_.reset(); }

// `constructions` is the one reference that may be absent; the code that uses it tests for null.
// The unit table and the marker templates are needed for placing, so their absence is reported
// here against the key at fault.
void LevelMapSystem::ReadFields(hm::engine::AssetReader& reader) {
    setup_.constructions = Velloran::Install::ReadOptionalReference<Currencies::IConstructionCatalogue>(reader, "constructions");
    setup_.units = Velloran::Install::ReadReference<Units::UnitsModel>(reader, "units");
    if (setup_.units == nullptr) reader.Fail("units", "needs the unit table model");
    setup_.startedLevelMap = &ScriptableGlobal<G::GlobalVariableBool>::Read(reader, "startedLevelMap");
    setup_.locationIndex = &ScriptableGlobal<G::GlobalVariableInt>::Read(reader, "locationIndex");
    setup_.levelMapUnitKeys = &ScriptableGlobal<G::GlobalVariableListInt>::Read(reader, "levelMapUnitKeys");
    setup_.levelPlaneKeys = &ScriptableGlobal<G::GlobalVariableListInt>::Read(reader, "levelPlaneKeys");
    setup_.levelMapStartLevelEvent = &ScriptableGlobal<LevelMapStartLevelEvent>::Read(reader, "levelMapStartLevelEvent");
    setup_.levelMapContext = Velloran::Install::ReadReference<LevelMapContext>(reader, "levelMapContext");
    if (setup_.levelMapContext == nullptr) reader.Fail("levelMapContext", "needs the marker templates");
    setup_.chapterNumber = &ScriptableGlobal<G::GlobalVariableInt>::Read(reader, "chapterNumber");
    setup_.left = ReadVector(reader, "left");
    setup_.right = ReadVector(reader, "right");
}

void LevelMapSystem::OnAwake() {
    // A Setup handed to the constructor does not pass through ReadFields, so the required pointers
    // are tested again here. `constructions` is left out on purpose, as null is a valid value for
    // it.
    if (!setup_.units || !setup_.startedLevelMap || !setup_.locationIndex || !setup_.levelMapUnitKeys ||
        !setup_.levelPlaneKeys || !setup_.levelMapStartLevelEvent || !setup_.levelMapContext || !setup_.chapterNumber)
        throw hm::core::InvalidOperationException("LevelMapSystem is missing a field of its asset");
    // Two views of the same entities: this one holds those still waiting for markers, while
    // pointsFilter_ holds them all, so that RebuildLevelMap can also reach the ones already
    // placed.
    levelMapFilter_ = &World().With<LevelMapPointsComponent>().Without<LevelMapInitializedMarker>().Build();
    pointsFilter_ = &World().With<LevelMapPointsComponent>().Build();
    locationFilter_ = std::make_unique<Skerrow::LookupFilter<Locations::LocationDefComponent>>(
        Skerrow::LookupExtensions::FilterLookup<Locations::LocationDefComponent>(World()));
    // Clears whatever an earlier run recorded before the new root is created; the catalogue is
    // gathered again by OnUpdate.
    Forget();
    constructionsDict_.clear();
    levelCount_ = 1;
    maxChapter_ = 0;
    parent_ = &Scenes().CreateObject(kRuntimeRootName);

    const std::int32_t level = Campaign().Level();
    for (hm::ecs::Entity entity : *levelMapFilter_) {
        const LevelMapPointsComponent& points = entity.Get<LevelMapPointsComponent>();
        if (points.levelMapPoints.empty() || !points.levelMapPoints.front())
            throw hm::core::InvalidOperationException("The level map has no point sets");
        // The first set's point count becomes N for the whole map. With 5 points and campaign
        // level 12 the chapter is 12 / 5 = 2, which is both the chapter shown first and the
        // highest one the layout will show.
        levelCount_ = static_cast<std::int32_t>(points.levelMapPoints.front()->Points().size());
        const std::int32_t chapter = LevelMapLayout::ChapterOf(level, levelCount_);
        maxChapter_ = chapter;
        setup_.chapterNumber->SetValue(chapter);
    }
}

// Finds the row by key on each call, so callers work with the row as it is at that time and not
// with a reference kept from waking.
const Locations::LocationDefComponent& LevelMapSystem::Campaign() const {
    return locationFilter_->GetDataRef(kCampaignLocationKey).Value();
}

void LevelMapSystem::OnUpdate(float) {
    // Tried each frame while the dictionary is empty, so a catalogue that has no fitting entries
    // at first can still be picked up later. Only visible entries of rank 0 count, and the first
    // one listed for a required level wins.
    if (constructionsDict_.empty() && setup_.constructions != nullptr) {
        for (const Currencies::ConstructionCatalogueEntry& entry : setup_.constructions->CatalogueEntries())
            if (entry.baseVisible && entry.rank == 0) constructionsDict_.try_emplace(entry.requiredLevel, entry);
    }
    // Copied because adding LevelMapInitializedMarker below takes the entity out of this filter,
    // which must not happen while it is being walked.
    std::vector<hm::ecs::Entity> pending(levelMapFilter_->begin(), levelMapFilter_->end());
    if (pending.empty()) return;
    for (hm::ecs::Entity entity : pending) {
        try {
            PlaceMarkers(entity);
        } catch (const std::exception& e) {
            // Once, not every frame: the map stays empty until it is rebuilt.
            hm::core::Log::Error(kTag, std::string("The level map was not placed: ") + e.what());
            // Markers placed before the failure already hang under the root, so its children are
            // removed. Counting down keeps the remaining indexes valid whether or not a child
            // leaves the list at once.
            if (SceneObject* root = parent_.Get())
                for (int i = root->GetTransform().ChildCount() - 1; i >= 0; --i)
                    Scenes().Destroy(root->GetTransform().GetChild(i).GetSceneObject());
            // Must come before Publish, or the lists would hand out numbers of objects that were
            // just destroyed.
            Forget();
        }
        // Added after a failure too; without it the entity would stay in the filter and the
        // placing would be tried and logged again every frame.
        entity.Add<LevelMapInitializedMarker>();
    }
    Publish();
}

// Works through the plan in order: checks the point, instantiates the look, wires the tap, records
// the marker, then decorates it. Any missing piece throws, and OnUpdate handles the cleanup, so
// nothing is undone here.
void LevelMapSystem::PlaceMarkers(hm::ecs::Entity pointsEntity) {
    const LevelMapPointsComponent& points = pointsEntity.Get<LevelMapPointsComponent>();
    const Locations::LocationDefComponent& row = Campaign();
    const std::vector<LevelMarkerPlan> plan = LevelMapLayout::Plan(
        {.levelsPerChapter = levelCount_,
         .chapterNumber = setup_.chapterNumber->Value(),
         .maxChapter = maxChapter_,
         .currentLevel = row.Level(),
         .locationIndex = setup_.locationIndex->Value(),
         .hasBoss = &row.hasBoss,
         .pointSetCount = static_cast<std::int32_t>(points.levelMapPoints.size())});
    for (const LevelMarkerPlan& marker : plan) {
        const Simulation::LevelMapPoints* set = points.levelMapPoints[static_cast<std::size_t>(marker.pointSet)].Get();
        // The plan numbers points from 0 to N - 1 using the first set's size, so another set must
        // have at least that many before it is indexed. Extra points are simply left without a
        // marker.
        if (set == nullptr || static_cast<std::int32_t>(set->Points().size()) < levelCount_)
            throw hm::core::InvalidOperationException("Level map point set " + std::to_string(marker.pointSet) +
                                                      " has fewer than " + std::to_string(levelCount_) + " points");
        SceneObject* point = set->Points()[static_cast<std::size_t>(marker.point)].Get();
        if (point == nullptr) throw hm::core::InvalidOperationException("A level map point is gone");

        LevelMapContext::Template prefab;
        switch (marker.kind) {
            case LevelMarkerKind::Completed: prefab = setup_.levelMapContext->CompletedLevel(); break;
            case LevelMarkerKind::Boss: prefab = setup_.levelMapContext->BossLevel(); break;
            case LevelMarkerKind::Current: prefab = setup_.levelMapContext->CurrentLevel(); break;
            case LevelMarkerKind::New: prefab = setup_.levelMapContext->NewLevel(); break;
        }
        // The marker takes the point's place but is parented to the runtime root, so moving or
        // destroying the root takes every marker with it.
        SceneObject& instance = SceneObjectPool::Instantiate(prefab, point->GetTransform().Position(),
                                                             point->GetTransform().Rotation(), &parent_->GetTransform());
        if (marker.tappable) {
            if (auto* collider = instance.GetComponentInChildren<hm::engine::BoxCollider>()) {
                // The collider may sit on a child of the marker. The button goes on that same
                // object because it reacts to its own object's collider; one already there is
                // reused.
                SceneObject& target = collider->GetSceneObject();
                auto* button = target.GetComponent<Simulation::ColliderButton>();
                if (button == nullptr) button = &target.AddComponent<Simulation::ColliderButton>();
                LevelMapStartLevelEvent* event = setup_.levelMapStartLevelEvent;
                // Captured by value: `marker` belongs to a plan that is gone by the time a tap
                // arrives.
                const std::int32_t level = marker.level;
                button->OnClick().Subscribe([event, level] { event->NextFrame({.level = level}); });
            }
        }
        levelTransforms_.emplace_back(&instance);
        const auto* provider = instance.GetComponentInChildren<Simulation::LevelProvider>(true);
        if (provider == nullptr)
            throw hm::core::InvalidOperationException("Level marker '" + instance.Name() + "' has no LevelProvider");
        const LevelComponent& level = provider->Level();
        if (SceneObject* start = level.startLabel.Get()) start->SetActive(false);
        // Levels count from 0 in the code and from 1 on the label, so level 0 reads "LEVEL 1".
        if (hm::engine::WorldText* text = level.level.Get()) text->SetText("LEVEL " + std::to_string(marker.level + 1));
        // emplace keeps the first marker recorded for a level, and the order list grows only when
        // it succeeds, so each level is published once.
        if (levelPlaneTransforms_.emplace(marker.level, &instance).second) planeOrder_.push_back(marker.level);
        if (marker.decorated) PlaceDecoration(marker.level, level, row);
    }
}

// Picks one decoration by priority: a construction, then new enemies, then a drop. The first kind
// that applies ends the search even if its object could not be placed, for instance because the
// marker has no spot for it.
void LevelMapSystem::PlaceDecoration(std::int32_t level, const LevelComponent& marker,
                                     const Locations::LocationDefComponent& row) {
    // The catalogue's required levels count from 1, so marker level 4 looks up required level 5.
    const auto construction = constructionsDict_.find(level + 1);
    if (construction != constructionsDict_.end()) {
        SceneObject* decoration = PlaceAt(construction->second.constructionPrefab, marker.constructionTransform.Get());
        if (decoration == nullptr) return;
        MakePicture(*decoration);
        // The instance id ties the published list to both maps: the same number later finds the
        // object's position and its catalogue key.
        const int id = decoration->InstanceId();
        levelMapUnitTransforms_[id] = decoration;
        levelMapKeys_[id] = construction->second.key;
        unitKeyOrder_.push_back(id);
        return;
    }
    // True means that the level has an enemy entry, not that an enemy was placed, so such a level
    // gets no drop either way.
    if (PlaceNewEnemies(level, marker, row)) return;
    const std::string drop = LevelMapLayout::DropDecoration(level, row.dropPrefabs);
    if (drop.empty()) return;
    // A drop is scenery only: it gets no id in the maps, so GetKey and GetPosition do not know it,
    // and its animator is removed.
    if (SceneObject* decoration = PlaceAt(drop, marker.dropTransform.Get()))
        if (auto* animator = decoration->GetComponent<hm::engine::Animator>()) Scenes().Destroy(*animator);
}

// Returns false only when the level has no entry, which lets the caller fall back to a drop. Units
// without a prefab or a spot are skipped one by one, and the result is still true.
bool LevelMapSystem::PlaceNewEnemies(std::int32_t level, const LevelComponent& marker,
                                     const Locations::LocationDefComponent& row) {
    if (level < 0 || static_cast<std::size_t>(level) >= row.newEnemyTypes.size()) return false;
    const std::string& entry = row.newEnemyTypes[static_cast<std::size_t>(level)];
    if (entry.empty()) return false;
    const std::vector<std::string> keys = SplitKeys(entry);
    std::vector<SceneObject*> spots;
    // A single enemy uses the marker's dedicated spot; any other count fills the list of spots in
    // order. The loop stops at the shorter of the two, so three keys with two spots place the
    // first two units.
    if (keys.size() == 1) {
        spots.push_back(marker.enemyTransform.Get());
    } else {
        for (const auto& spot : marker.enemyTransforms) spots.push_back(spot.Get());
    }
    for (std::size_t i = 0; i < keys.size() && i < spots.size(); ++i) {
        const Units::UnitModel& unit = setup_.units->Get(keys[i]);
        if (unit.Prefab().empty()) continue;
        SceneObject* enemy = PlaceAt(unit.Prefab(), spots[i]);
        if (enemy == nullptr) continue;
        if (auto* body = enemy->GetComponentInChildren<hm::engine::Rigidbody>(true)) body->SetVelocity(glm::vec3(0.0f));
        // Each step may be missing on a given prefab, so the status canvas is hidden only when the
        // whole chain exists.
        if (auto* control = enemy->GetComponent<Simulation::UnitControl>())
            if (Simulation::UnitStatusControl* status = control->UnitStatusControl())
                if (SceneObject* canvas = status->StatusCanvas()) canvas->SetActive(false);
        // The mesh animator is preferred and the other kind is asked for only when there is none.
        // A unit with neither still gets placed, just without its idle animation.
        Simulation::IAnimator* animator = enemy->GetComponent<Simulation::MeshAnimatorLayer>();
        if (animator == nullptr) animator = enemy->GetComponent<Simulation::AnimatorLayer>();
        if (animator != nullptr) animator->Play(unit.Animations().Idle(), 1.0f);
        const int id = enemy->InstanceId();
        levelMapUnitTransforms_[id] = enemy;
        levelMapKeys_[id] = unit.Key();
        unitKeyOrder_.push_back(id);
    }
    return true;
}

// Returns null for an empty name or a missing spot, which callers treat as "nothing to place". The
// result is a child of the spot, so it moves and goes away with its marker.
SceneObject* LevelMapSystem::PlaceAt(const std::string& templateName, SceneObject* spot) {
    if (templateName.empty() || spot == nullptr) return nullptr;
    const auto prefab = hm::engine::Engine::Instance().GetAssets().Load<hm::engine::SceneTemplate>(templateName);
    SceneObject& decoration = SceneObjectPool::Instantiate(prefab, spot->GetTransform().Position(),
                                                           spot->GetTransform().Rotation(), &spot->GetTransform());
    // Set after instantiating so that it replaces the scale the object came with: under a spot
    // scaled to 0.3, the decoration's size is governed by that 0.3.
    decoration.GetTransform().SetLocalScale(glm::vec3(1.0f));
    return &decoration;
}

// The lists do not follow the records by themselves, so each change to the records has to be
// followed by a call to this.
void LevelMapSystem::Publish() {
    setup_.levelMapUnitKeys->SetValue(unitKeyOrder_);
    setup_.levelPlaneKeys->SetValue(planeOrder_);
}

// Drops the records only. The scene objects, the chapter size and the gathered constructions stay,
// so destroying markers is the caller's job.
void LevelMapSystem::Forget() {
    levelMapUnitTransforms_.clear();
    levelMapKeys_.clear();
    levelTransforms_.clear();
    levelPlaneTransforms_.clear();
    unitKeyOrder_.clear();
    planeOrder_.clear();
}

// Resetting `parent_` also makes a late RebuildLevelMap return early. The two globals are tested
// because a system can be disposed of without a complete setup.
void LevelMapSystem::Dispose() {
    if (SceneObject* root = parent_.Get()) Scenes().Destroy(*root);
    parent_ = {};
    Forget();
    if (setup_.levelMapUnitKeys) setup_.levelMapUnitKeys->SetValue({});
    if (setup_.levelPlaneKeys) setup_.levelPlaneKeys->SetValue({});
}

// ---- Screens ----

void LevelMapSystem::StartLevelMap() {
    if (!setup_.startedLevelMap->Value()) setup_.startedLevelMap->SetValue(true);
}

void LevelMapSystem::StartLevel() { setup_.startedLevelMap->SetValue(false); }

void LevelMapSystem::GoToCity() { setup_.startedLevelMap->SetValue(false); }

// Only stores the number. The layout reads it when markers are placed, so markers already standing
// do not change until UpdateLevelMap has led to a rebuild.
void LevelMapSystem::SetChapterNumber(std::int32_t chapter) {
    if (setup_.chapterNumber->Value() != chapter) setup_.chapterNumber->SetValue(chapter);
}

glm::vec3 LevelMapSystem::CurrentLevelTransform() const {
    // The current level's own marker; the previous chapter's slot of the same number would point
    // the camera at a completed level from chapter 1 on.
    const auto current = levelPlaneTransforms_.find(setup_.locationIndex->Value());
    if (current != levelPlaneTransforms_.end() && current->second) return current->second->GetTransform().Position();
    if (levelTransforms_.empty()) return glm::vec3(0.0f);
    // Fallback by position in placing order when that level has no marker. With 5 levels per
    // chapter, index 7 gives slot 2; adding the count before the second modulo turns -1 into slot
    // 4 instead of a negative one.
    const std::int32_t index = setup_.locationIndex->Value();
    const std::size_t slot = levelCount_ == 0 ? static_cast<std::size_t>(index)
                                              : static_cast<std::size_t>(((index % levelCount_) + levelCount_) % levelCount_);
    if (slot >= levelTransforms_.size() || !levelTransforms_[slot]) return glm::vec3(0.0f);
    return levelTransforms_[slot]->GetTransform().Position();
}

// The returned reference points into the map and is valid until the records are cleared, so copy
// the key to keep it across an UpdateLevelMap.
const std::string& LevelMapSystem::GetKey(int hash) const {
    const auto it = levelMapKeys_.find(hash);
    if (it == levelMapKeys_.end())
        throw hm::core::InvalidOperationException("The level map has no decoration " + std::to_string(hash));
    return it->second;
}

bool LevelMapSystem::IsEnemy(int hash) const { return setup_.units->Has(GetKey(hash)); }

// The key is fetched first, so an unknown number throws even when there is no catalogue; a known
// one then simply gives false.
bool LevelMapSystem::IsConstruction(int hash) const {
    const std::string& key = GetKey(hash);
    return setup_.constructions != nullptr && setup_.constructions->HasConstruction(key);
}

// A recorded decoration whose object has since been destroyed throws just like an unknown number.
glm::vec3 LevelMapSystem::GetPosition(int hash) const {
    const auto it = levelMapUnitTransforms_.find(hash);
    if (it == levelMapUnitTransforms_.end() || !it->second)
        throw hm::core::InvalidOperationException("The level map has no decoration " + std::to_string(hash));
    return it->second->GetTransform().Position() + kUp;
}

// Takes the 0-based index from the published plane list, not the number on the label. A marker at
// (10, 0, 4) gives (10, 3, 4).
glm::vec3 LevelMapSystem::GetPositionByLevel(std::int32_t level) const {
    const auto it = levelPlaneTransforms_.find(level);
    if (it == levelPlaneTransforms_.end() || !it->second)
        throw hm::core::InvalidOperationException("The level map has no marker for level " + std::to_string(level));
    return it->second->GetTransform().Position() + kUp;
}

// The records and lists are emptied before the slide starts, so during it lookups by number throw
// while the old markers are still visible. The entities keep LevelMapInitializedMarker until the
// slide ends, which stops OnUpdate from placing new markers on the moving root.
void LevelMapSystem::UpdateLevelMap(bool left) {
    Forget();
    Publish();
    SceneObject* root = parent_.Get();
    if (root == nullptr) return;
    hm::engine::Ref<SceneObject> target = root;
    // The root can be destroyed while the slide runs, so both callbacks test the reference on
    // every use.
    hm::tween::To([target] { return target ? target->GetTransform().Position() : glm::vec3(0.0f); },
                  [target](const glm::vec3& p) {
                      if (target) target->GetTransform().SetPosition(p);
                  },
                  left ? setup_.left : setup_.right, kSlideSeconds)
        .OnComplete([this, alive = std::weak_ptr<int>(alive_), target] {
            // `alive` must be tested first, since `parent_` can be read only while this system
            // exists. Comparing the roots keeps a slide of an earlier root from rebuilding a newer
            // map.
            if (!alive.expired() && target && target.Get() == parent_.Get()) RebuildLevelMap();
        });
}

void LevelMapSystem::RebuildLevelMap() {
    SceneObject* root = parent_.Get();
    if (root == nullptr) return;
    // Takes back the offset left by the slide, so the new markers are not placed under a displaced
    // root.
    root->GetTransform().SetPosition(glm::vec3(0.0f));
    for (int i = root->GetTransform().ChildCount() - 1; i >= 0; --i)
        Scenes().Destroy(root->GetTransform().GetChild(i).GetSceneObject());
    // Copied first so that the components are not changed while the filter is walked. Removing the
    // marker component puts the entities back into levelMapFilter_, and the next OnUpdate places
    // them for the chapter number set by then.
    std::vector<hm::ecs::Entity> placed(pointsFilter_->begin(), pointsFilter_->end());
    for (hm::ecs::Entity entity : placed) entity.Remove<LevelMapInitializedMarker>();
}

}  // namespace BWK::Hollowmere::ECS::Code::LevelMap
