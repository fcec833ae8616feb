#pragma once
// The flying currency label and the counters it lands on.
//
//   CurrencyEffectProvider        on the label template: keeps the label's entity with
//       CurrencyEffectComponent while the object lives, runs its appearance (appearDuration
//       seconds of scaled time from each activation) and then fires onAnimationCompleted;
//       releases a record the label still holds when the object is disabled
//       {"type": "CurrencyEffectProvider", "appearDuration": 0.8}   (text: the first WorldText)
//   CurrencyEffectTargetProvider  on each currency counter: CurrencyEffectTargetComponent
//       {"type": "CurrencyEffectTargetProvider", "key": "Bones"}
//   CurrencyEffectsContext        the pop-ups' settings asset
//       {"type": "CurrencyEffectsContext", "currencyEffectPrefab": "effects/CurrencyEffect",
//        "currencies": {"keyData": ["Bones"], "valueData": ["icons/Bones"]},
//        "movementDuration": 1, "punchDuration": 1, "vibration": 3, "punch": [0.1, 0.1, 0.1]}
//
// There is no image element in the engine's stand-in: an icon is the sprite's name, kept on the
// label for whatever draws it. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "battle/field/effects/TransformTweenTarget.h"
#include "foundation/install/ScriptableAsset.h"
#include "meta/economy/CurrencyAddEvent.h"
#include "meta/models/VantorSerializedDictionary.h"
#include "platform/ecs/World.h"
#include "platform/engine/render/WorldText.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/SceneTemplate.h"
#include "platform/engine/ui/RectTransform.h"

namespace BWK::Hollowmere::ECS::Code::Currencies {
class CurrencyDelayedVisualization;
}

namespace BWK::Hollowmere::ECS::Code::CurrencyEffects {

class CurrencyEffectProvider;
class CurrencyEffectTargetProvider;

struct CurrencyEffectComponent {
    hm::engine::Ref<hm::engine::RectTransform> rectTransform{};
    std::string icon{};  // the sprite shown
    hm::engine::Ref<hm::engine::WorldText> amount{};
    Currencies::CurrencyAddSourceType sourceType = Currencies::CurrencyAddSourceType::Default;
    // One listener; the spawner replaces it on every reuse.
    std::function<void()> onAnimationCompleted{};
    Currencies::CurrencyDelayedVisualization* CurrencyDelayedVisualization = nullptr;
    const std::string* currencyType = nullptr;  // the gain's currency type, where the label lands
    hm::engine::Ref<CurrencyEffectProvider> provider{};
};

struct CurrencyEffectTargetComponent {
    hm::engine::Ref<hm::engine::RectTransform> rectTransform{};
    std::string key{};  // the currency type the counter shows
    hm::engine::Ref<CurrencyEffectTargetProvider> provider{};
};

class CurrencyEffectProvider final : public hm::engine::Component {
public:
    static constexpr float kDefaultAppearDuration = 0.8f;  // seconds

    void Load(hm::engine::ComponentReader& reader) override;
    // The end of the appearance: fires onAnimationCompleted.
    void OnAnimationCompleted();

    hm::ecs::Entity Entity() const { return entity_; }
    TransformTweenTarget& TweenTarget() { return tweenTarget_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float appearDuration_ = kDefaultAppearDuration;
    float appearElapsed_ = 0.0f;  // seconds since the activation
    bool appearing_ = false;
    hm::ecs::Entity entity_{};
    TransformTweenTarget tweenTarget_;
};

class CurrencyEffectTargetProvider final : public hm::engine::Component {
public:
    // The key for a counter made in code; a loaded one reads "key".
    explicit CurrencyEffectTargetProvider(std::string key = {}) : key_(std::move(key)) {}
    void Load(hm::engine::ComponentReader& reader) override;
    TransformTweenTarget& TweenTarget() { return tweenTarget_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::string key_;
    hm::ecs::Entity entity_{};
    TransformTweenTarget tweenTarget_;
};

// Currency type text to icon sprite name.
using CurrencyDictionary = Models::VantorSerializedDictionary<std::string, std::string>;

class CurrencyEffectsContext final : public Velloran::Install::ScriptableAsset {
public:
    struct Setup {
        std::shared_ptr<const hm::engine::SceneTemplate> currencyEffectPrefab{};
        CurrencyDictionary currencies{};
        float movementDuration = 1.0f;  // seconds
        float punchDuration = 1.0f;     // seconds
        int vibration = 3;
        glm::vec3 punch{0.1f, 0.1f, 0.1f};
    };

    CurrencyEffectsContext() = default;
    explicit CurrencyEffectsContext(Setup setup) : setup_(std::move(setup)) {}

    void ReadFields(hm::engine::AssetReader& reader) override;

    const std::shared_ptr<const hm::engine::SceneTemplate>& CurrencyEffectPrefab() const {
        return setup_.currencyEffectPrefab;
    }
    const CurrencyDictionary& Currencies() const { return setup_.currencies; }
    float MovementDuration() const { return setup_.movementDuration; }
    float PunchDuration() const { return setup_.punchDuration; }
    int Vibration() const { return setup_.vibration; }
    glm::vec3 Punch() const { return setup_.punch; }

private:
    Setup setup_;
};

}  // namespace BWK::Hollowmere::ECS::Code::CurrencyEffects
