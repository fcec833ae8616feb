/*
 * Keeps one scene object on the camera ray through a UI counter, as the landing point for one
 * currency type's effects. SetKey creates or replaces the object, Follow repositions it on each
 * call, and the destructor removes it. The object and the engine are looked up again before each
 * use, since either may be gone.
 */
#include "ui/app/widgets/CounterEffectTarget.h"

#include "battle/field/effects/CurrencyEffectComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/camera/Camera.h"
#include "platform/ui/layout/CanvasScale.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

CounterEffectTarget::~CounterEffectTarget() { Remove(); }

void CounterEffectTarget::SetKey(const std::string& currencyType) {
    // An unchanged key is skipped only while its object exists, so repeating a call made before
    // the engine was running creates the object then.
    if (currencyType == key_ && (object_ || currencyType.empty())) return;
    Remove();
    key_ = currencyType;
    hm::engine::Engine* engine = hm::engine::Engine::Current();
    if (key_.empty() || engine == nullptr) return;
    hm::engine::SceneObject& object = engine->Scenes().CreateObject("Currency Effect Target (" + key_ + ")");
    engine->Scenes().DontDestroyOnLoad(object);
    object.AddComponent<ECS::Code::CurrencyEffects::CurrencyEffectTargetProvider>(key_);
    object_ = &object;
}

void CounterEffectTarget::Follow(const hm::ui::Rect& counter) {
    hm::engine::SceneObject* object = object_.Get();
    hm::engine::Engine* engine = hm::engine::Engine::Current();
    if (object == nullptr || engine == nullptr) return;
    const hm::engine::Camera* camera = hm::engine::Camera::Main();
    if (camera == nullptr) return;
    // The drawing backend's scale; screen rows count upwards.
    const float scale =
        hm::ui::CanvasScale(static_cast<float>(engine->GetScreen().Width()), static_cast<float>(engine->GetScreen().Height()));
    const float x = (counter.x + counter.width / 2.0f) * scale;
    // Layout y grows downwards, hence the flip: at scale 2 on a screen 1000 high, a counter
    // centred at y 100 lands at 800.
    const float y = static_cast<float>(engine->GetScreen().Height()) - (counter.y + counter.height / 2.0f) * scale;
    const hm::engine::Ray ray = camera->ScreenPointToRay({x, y, 0.0f});
    object->GetTransform().SetPosition(ray.origin + ray.direction * kRayDistance);
}

void CounterEffectTarget::Remove() {
    hm::engine::SceneObject* object = object_.Get();
    hm::engine::Engine* engine = hm::engine::Engine::Current();
    if (object != nullptr && engine != nullptr) engine->Scenes().Destroy(*object);
    object_ = nullptr;
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets
