/*
 * Turns a frame's currency gains into pooled labels and sees each through to its removal. OnUpdate
 * makes the root when needed and passes gains to Spawn, which fills a label and hooks Land to the
 * end of its appearance. Land either drops the label or starts the flight, whose completion
 * punches the counter, and both routes end in RemoveLabel. Between these steps a label is known by
 * its entity ID and looked up again, because it may have gone in the meantime.
 */
#include "battle/field/effects/SpawnCurrencyEffectSystem.h"

#include <utility>
#include <vector>

#include "battle/field/effects/CurrencyEffectLabels.h"
#include "battle/field/worldui/WorldUIComponents.h"
#include "foundation/ecs/SkerrowExtensions.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ScriptableReferences.h"
#include "foundation/numeric/BigString.h"
#include "foundation/pools/SceneObjectPool.h"
#include "meta/economy/CurrenciesModel.h"
#include "meta/economy/CurrencyModel.h"
#include "platform/engine/Engine.h"
#include "platform/tween/TweenRunner.h"
#include "platform/tween/Tweens.h"

namespace BWK::Hollowmere::ECS::Code::CurrencyEffects {

using Currencies::CurrencyAddSourceType;
using hm::engine::SceneObject;
using Velloran::Pools::SceneObjectPool;
using WorldUI::WorldUIComponent;
using WorldUI::WorldUIParentComponent;

SpawnCurrencyEffectSystem::SpawnCurrencyEffectSystem() = default;
SpawnCurrencyEffectSystem::SpawnCurrencyEffectSystem(Setup setup) : setup_(setup) {}
SpawnCurrencyEffectSystem::~SpawnCurrencyEffectSystem() = default;

void SpawnCurrencyEffectSystem::ReadFields(hm::engine::AssetReader& reader) {
    setup_.currencies = Velloran::Install::ReadReference<Currencies::CurrenciesModel>(reader, "currencies");
    if (setup_.currencies == nullptr) reader.Fail("currencies", "needs the currency table model");
    setup_.currencyAddEvent =
        &Skerrow::Globals::ScriptableGlobal<Currencies::CurrencyAddEvent>::Read(reader, "currencyAddEvent");
    setup_.context = Velloran::Install::ReadReference<CurrencyEffectsContext>(reader, "context");
    if (setup_.context == nullptr) reader.Fail("context", "needs the pop-ups' settings");
}

void SpawnCurrencyEffectSystem::OnAwake() {
    parent_ = std::make_unique<Skerrow::SingletonFilter<WorldUIParentComponent>>(
        Skerrow::SkerrowExtensions::FilterSingleton<WorldUIParentComponent>(World()));
    targets_ = &World().With<CurrencyEffectTargetComponent>().Build();
    // Needs both components, so a label that has begun its flight, and lost WorldUIComponent in
    // Land, is no longer in this set.
    standing_ = &World().With<CurrencyEffectComponent, WorldUIComponent>().Build();
}

bool SpawnCurrencyEffectSystem::IsOnCanvas(glm::vec2 anchoredPosition, glm::vec2 canvasSize) {
    // Shifts the origin from the canvas centre to its lower corner. On an 800 by 600 canvas, (0,
    // 0) becomes (400, 300) and is inside, (-400, -300) becomes (0, 0) and is inside, while (400,
    // 0) becomes (800, 300) and is outside.
    const glm::vec2 p = anchoredPosition + canvasSize * 0.5f;
    return p.x >= 0.0f && p.y >= 0.0f && p.x < canvasSize.x && p.y < canvasSize.y;
}

bool SpawnCurrencyEffectSystem::EnsureRoot() {
    // A root that no longer resolves is built again, and canvas_ is refreshed with it.
    if (root_.Get() != nullptr) return true;
    root_ = CreateRootUnderCanvas(*parent_, kRuntimeRootName, &canvas_);
    return root_.Get() != nullptr;
}

void SpawnCurrencyEffectSystem::OnUpdate(float) {
    if (!EnsureRoot()) return;
    if (!setup_.currencyAddEvent->IsPublished()) return;
    for (const Currencies::CurrencyAddEvent::Args& gain : setup_.currencyAddEvent->BatchedChanges())
        if (gain.showEffect) Spawn(gain);
}

void SpawnCurrencyEffectSystem::Spawn(const Currencies::CurrencyAddEvent::Args& gain) {
    Currencies::CurrencyModel* currency = nullptr;
    // The lookups come before a label is taken, so a gain with an unknown key, no icon or no
    // prefab leaves neither a label nor a delayed record behind.
    if (!setup_.currencies->TryGet(gain.currencyKey, currency)) return;
    const CurrencyDictionary& icons = setup_.context->Currencies();
    const auto icon = icons.find(currency->Type());
    if (icon == icons.end() || !setup_.context->CurrencyEffectPrefab()) return;

    CurrencyEffectProvider* provider =
        TakeLabel(setup_.context->CurrencyEffectPrefab(), *root_.Get(), gain.position, "SpawnCurrencyEffectSystem");
    if (provider == nullptr) return;
    hm::ecs::Entity entity = provider->Entity();
    CurrencyEffectComponent& label = entity.Get<CurrencyEffectComponent>();
    if (hm::engine::WorldText* text = label.amount.Get()) text->SetText("+" + Skerrow::Numeric::BigString::ToString(gain.amount));
    label.icon = icon->second;
    label.sourceType = gain.sourceType;
    // TakeLabel has already emptied the label's record, so for a Bank gain it stays null and
    // otherwise nothing is overwritten.
    if (gain.sourceType != CurrencyAddSourceType::Bank)
        label.CurrencyDelayedVisualization = &currency->AcquireDelayedVisualization(gain.amount);
    label.currencyType = &currency->Type();
    // Small enough to live inside the function: a reused label allocates nothing here.
    const hm::ecs::EntityID id = entity.ID();
    label.onAnimationCompleted = [this, id] { Land(id); };
}

void SpawnCurrencyEffectSystem::Land(hm::ecs::EntityID id) {
    hm::ecs::Entity entity;
    if (!World().TryGetEntity(id, entity)) return;
    CurrencyEffectComponent& label = entity.Get<CurrencyEffectComponent>();
    CurrencyEffectProvider* provider = label.provider.Get();
    if (provider == nullptr) return;
    const std::string* currencyType = label.currencyType;

    CurrencyEffectTargetProvider* target = nullptr;
    // The first counter with a matching key and a live provider is the destination; a later
    // duplicate is ignored.
    for (hm::ecs::Entity counter : *targets_) {
        const CurrencyEffectTargetComponent& component = counter.Get<CurrencyEffectTargetComponent>();
        if (currencyType != nullptr && component.key == *currencyType && component.provider.Get() != nullptr) {
            target = component.provider.Get();
            break;
        }
    }
    const hm::engine::RectTransform* rect = label.rectTransform.Get();
    const hm::engine::RectTransform* canvas = canvas_.Get();
    // A missing rectangle or canvas counts as on the canvas, so the label is then judged by its
    // counter and source type alone.
    const bool onCanvas = rect == nullptr || canvas == nullptr || IsOnCanvas(rect->AnchoredPosition(), canvas->SizeDelta());
    if (target == nullptr || !onCanvas || label.sourceType == CurrencyAddSourceType::Bank) return RemoveLabel(id);

    // Dropped before the tween starts, since WorldUIComponent ties the label to its world point
    // and would work against the flight.
    if (entity.Has<WorldUIComponent>()) entity.Remove<WorldUIComponent>();
    const hm::engine::Ref<CurrencyEffectTargetProvider> counter = target;
    const CurrencyEffectsContext& context = *setup_.context;
    hm::tween::Move(provider->TweenTarget(), target->GetTransform().Position(), context.MovementDuration())
        .SetEase(hm::tween::Ease::InQuad)
        .SetTarget(&provider->TweenTarget())
        .OnComplete([this, id, counter, &context] {
            // The counter may have gone during the flight; the punch is then skipped, but the
            // label is still removed.
            if (CurrencyEffectTargetProvider* landed = counter.Get()) {
                TransformTweenTarget& scale = landed->TweenTarget();
                // Ends a punch still running from an earlier landing and restores scale 1, so that
                // close landings do not build on a half-punched scale.
                hm::tween::TweenRunner::Default().Kill(&scale);
                scale.SetLocalScale(glm::vec3(1.0f));
                hm::tween::PunchScale(scale, context.Punch(), context.PunchDuration(), context.Vibration(), 1.0f)
                    .SetTarget(&scale);
            }
            RemoveLabel(id);
        });
}

void SpawnCurrencyEffectSystem::RemoveLabel(hm::ecs::EntityID id) {
    hm::ecs::Entity entity;
    if (!World().TryGetEntity(id, entity)) return;
    CurrencyEffectComponent& label = entity.Get<CurrencyEffectComponent>();
    CurrencyEffectProvider* provider = label.provider.Get();
    if (provider == nullptr) return;
    if (label.sourceType != CurrencyAddSourceType::Bank) ReleaseRecord(label);
    if (entity.Has<WorldUIComponent>()) entity.Remove<WorldUIComponent>();
    SceneObjectPool::Destroy(provider->GetSceneObject(), true);
}

void SpawnCurrencyEffectSystem::Dispose() {
    // Records are released while the labels still exist, as destroying the root takes the labels
    // under it along.
    if (standing_ != nullptr && hm::engine::Engine::Current() != nullptr) ReleaseStandingLabels(*standing_);
    SceneObject* root = root_.Get();
    hm::engine::Engine* engine = hm::engine::Engine::Current();
    if (root && engine) engine->Scenes().Destroy(*root);
    root_.Reset();
}

}  // namespace BWK::Hollowmere::ECS::Code::CurrencyEffects
