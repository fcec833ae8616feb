/*
 * Ties currency labels and their targets in the scene to entities in the default world, and reads
 * the settings of the context asset. Both providers create their entity in Awake and destroy it in
 * OnDestroy. A label also runs a timer from each enable, calls the listener stored on its entity
 * when the time is up, and gives back its pending record when disabled.
 */
#include "battle/field/effects/CurrencyEffectComponents.h"

#include <algorithm>

#include "meta/economy/CurrencyModel.h"
#include "platform/ecs/Runner.h"
#include "platform/engine/Engine.h"
#include "platform/engine/scene/ComponentReader.h"
#include "platform/engine/scene/SceneObject.h"
#include "platform/tween/TweenRunner.h"

namespace BWK::Hollowmere::ECS::Code::CurrencyEffects {

namespace {

// The world may end before the scene (shutdown): then the entity went with it.
bool IsLive(const hm::ecs::Entity& entity) {
    const auto& worlds = hm::ecs::Runner::Worlds();
    // The order matters: the entity is asked whether it is alive only once its world has been
    // found among the running ones.
    return !entity.IsNull() && std::find(worlds.begin(), worlds.end(), entity.GetWorld()) != worlds.end() &&
           entity.IsAlive();
}

void DestroyEntity(hm::ecs::Entity& entity) {
    if (IsLive(entity)) entity.Destroy();
    // Clearing the handle makes a second call do nothing.
    entity = {};
}

}  // namespace

// ---- CurrencyEffectProvider ----

void CurrencyEffectProvider::Load(hm::engine::ComponentReader& reader) {
    appearDuration_ = reader.Float("appearDuration", kDefaultAppearDuration);
}

void CurrencyEffectProvider::Awake() {
    hm::engine::SceneObject& object = GetSceneObject();
    tweenTarget_.Bind(object);
    entity_ = hm::ecs::World::Default().CreateEntity();
    entity_.Set(CurrencyEffectComponent{.rectTransform = object.GetComponent<hm::engine::RectTransform>(),
                                        .icon = {},
                                        .amount = object.GetComponentInChildren<hm::engine::WorldText>(true),
                                        .provider = this});
}

// Starts the timer from zero on every enable, so a label that is shown again runs its full appear
// time.
void CurrencyEffectProvider::OnEnable() {
    appearElapsed_ = 0.0f;
    appearing_ = true;
}

void CurrencyEffectProvider::Update() {
    if (!appearing_) return;
    appearElapsed_ += hm::engine::Engine::Instance().GetTime().DeltaTime();
    if (appearElapsed_ < appearDuration_) return;
    // Cleared before the callback, so that if the listener disables and enables the label again,
    // the restart made by OnEnable is not overwritten. A duration of 0 completes on the first
    // Update.
    appearing_ = false;
    OnAnimationCompleted();
}

void CurrencyEffectProvider::OnAnimationCompleted() {
    if (!IsLive(entity_)) return;
    // Copied: the listener may replace itself (a landing that hands the label back).
    const std::function<void()> listener = entity_.Get<CurrencyEffectComponent>().onAnimationCompleted;
    if (listener) listener();
}

void CurrencyEffectProvider::OnDisable() {
    // Stops the timer, so a label disabled early does not call its listener.
    appearing_ = false;
    hm::tween::TweenRunner::Default().Kill(&tweenTarget_);
    if (!IsLive(entity_)) return;
    CurrencyEffectComponent& label = entity_.Get<CurrencyEffectComponent>();
    if (Currencies::CurrencyDelayedVisualization* record = label.CurrencyDelayedVisualization) {
        // The pointer is cleared before Release, so a call that leads back here finds no record
        // and cannot release it twice.
        label.CurrencyDelayedVisualization = nullptr;
        if (record->Currency != nullptr) record->Release();
    }
}

void CurrencyEffectProvider::OnDestroy() {
    hm::tween::TweenRunner::Default().Kill(&tweenTarget_);
    DestroyEntity(entity_);
}

// ---- CurrencyEffectTargetProvider ----

void CurrencyEffectTargetProvider::Load(hm::engine::ComponentReader& reader) { key_ = reader.String("key"); }

void CurrencyEffectTargetProvider::Awake() {
    hm::engine::SceneObject& object = GetSceneObject();
    tweenTarget_.Bind(object);
    entity_ = hm::ecs::World::Default().CreateEntity();
    entity_.Set(CurrencyEffectTargetComponent{
        .rectTransform = object.GetComponent<hm::engine::RectTransform>(), .key = key_, .provider = this});
}

void CurrencyEffectTargetProvider::OnDestroy() {
    hm::tween::TweenRunner::Default().Kill(&tweenTarget_);
    DestroyEntity(entity_);
}

// ---- CurrencyEffectsContext ----

void CurrencyEffectsContext::ReadFields(hm::engine::AssetReader& reader) {
    if (reader.Has("currencyEffectPrefab")) setup_.currencyEffectPrefab = reader.Asset<hm::engine::SceneTemplate>("currencyEffectPrefab");
    if (std::optional<hm::engine::AssetReader> currencies = reader.OptionalObject("currencies")) {
        setup_.currencies.keyData = currencies->Strings("keyData");
        setup_.currencies.valueData = currencies->Strings("valueData");
        // Has to follow both reads, since it works on the key and value lists together.
        setup_.currencies.OnAfterDeserialize();
    }
    // These four fall back to fixed defaults when absent, whereas a missing prefab or currency
    // table above leaves the present value in place.
    setup_.movementDuration = reader.Float("movementDuration", 1.0f);
    setup_.punchDuration = reader.Float("punchDuration", 1.0f);
    setup_.vibration = reader.Int("vibration", 3);
    setup_.punch = reader.Vec3("punch", glm::vec3(0.1f));
}

}  // namespace BWK::Hollowmere::ECS::Code::CurrencyEffects
