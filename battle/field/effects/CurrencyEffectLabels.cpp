/*
 * Gives pop-up spawners a root under the world-UI canvas, pooled labels placed at world points,
 * and the release of the currency records those labels hold. A caller makes the root first, since
 * TakeLabel parents its label there. TakeLabel hands back a label with no record and no currency
 * type, so the caller fills both in afterwards. ReleaseRecord is the shared step behind reuse and
 * clean-up.
 */
#include "battle/field/effects/CurrencyEffectLabels.h"

#include <utility>
#include <vector>

#include "foundation/pools/SceneObjectPool.h"
#include "meta/economy/CurrencyModel.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

namespace BWK::Hollowmere::ECS::Code::CurrencyEffects {

using hm::engine::SceneObject;
using WorldUI::WorldUIComponent;

SceneObject* CreateRootUnderCanvas(const CanvasFilter& parent, const char* name,
                                   hm::engine::Ref<hm::engine::RectTransform>* canvasOut) {
    hm::ecs::Entity entity = parent.Entity();
    if (entity.IsNull()) return nullptr;
    hm::engine::RectTransform* canvas = entity.Get<WorldUI::WorldUIParentComponent>().canvasRect.Get();
    if (canvas == nullptr) return nullptr;
    SceneObject& root = hm::engine::Engine::Instance().Scenes().CreateObject(name);
    root.GetTransform().SetParent(&canvas->GetSceneObject().GetTransform(), false);
    root.GetTransform().SetLocalPosition(glm::vec3(0.0f));
    root.GetTransform().SetLocalScale(glm::vec3(1.0f));
    if (canvasOut != nullptr) *canvasOut = canvas;
    return &root;
}

CurrencyEffectProvider* TakeLabel(const std::shared_ptr<const hm::engine::SceneTemplate>& prefab, SceneObject& root,
                                  glm::vec3 worldPoint, const char* owner) {
    SceneObject& object = Velloran::Pools::SceneObjectPool::Instantiate(
        prefab, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &root.GetTransform());
    // Set once the label is parented, in world space, so the root's own placement under the canvas
    // does not shift the label.
    object.GetTransform().SetPosition(worldPoint);
    auto* provider = object.GetComponent<CurrencyEffectProvider>();
    if (provider == nullptr || provider->Entity().IsNull() || !provider->Entity().IsAlive()) {
        hm::core::Log::Error(owner, "The pop-up template '" + object.Name() + "' has no CurrencyEffectProvider");
        Velloran::Pools::SceneObjectPool::Destroy(object);
        return nullptr;
    }
    hm::ecs::Entity entity = provider->Entity();
    CurrencyEffectComponent& label = entity.Get<CurrencyEffectComponent>();
    ReleaseRecord(label);
    label.currencyType = nullptr;
    entity.Set(WorldUIComponent{.rectTransform = label.rectTransform, .worldPosition = worldPoint});
    return provider;
}

void ReleaseRecord(CurrencyEffectComponent& label) {
    // The pointer is cleared before the release, so a second call on the same label finds null and
    // cannot release the record twice.
    if (Currencies::CurrencyDelayedVisualization* record = std::exchange(label.CurrencyDelayedVisualization, nullptr))
        if (record->Currency != nullptr) record->Release();
}

void ReleaseStandingLabels(hm::ecs::Filter& labels) {
    // Copied first: removing WorldUIComponent below can take an entity out of the filter while the
    // loop is still walking it.
    std::vector<hm::ecs::Entity> standing(labels.begin(), labels.end());
    for (hm::ecs::Entity entity : standing) {
        if (!entity.IsAlive()) continue;
        ReleaseRecord(entity.Get<CurrencyEffectComponent>());
        entity.Remove<WorldUIComponent>();
    }
}

}  // namespace BWK::Hollowmere::ECS::Code::CurrencyEffects
