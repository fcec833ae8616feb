/*
 * Turns the device's touches, or the left mouse button, into gesture entities and raises a begin
 * and an end event for each. Every update takes one of two paths, and both find the live gestures
 * through the filter built in OnAwake, which therefore has to run before the first update. On the
 * touch path a gesture stays alive by being stamped with the current update number, and one left
 * unstamped is ended. On the mouse path the button's down and up alone begin and end it.
 */
#include "battle/field/input/TouchSystem.h"

#include <algorithm>
#include <vector>

#include "foundation/globals/ScriptableGlobalVariable.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "platform/engine/input/Input.h"

namespace BWK::Hollowmere::ECS::Code::TouchInput {

namespace {

constexpr int kLeftButton = 0;
constexpr std::int32_t kMouseFingerId = 0;

}  // namespace

void TouchSystem::ReadFields(hm::engine::AssetReader& reader) {
    setup_.touchBeginEvent = &Skerrow::Globals::ScriptableGlobal<TouchEvent>::Read(reader, "touchBeginEvent");
    setup_.touchEndEvent = &Skerrow::Globals::ScriptableGlobal<TouchEvent>::Read(reader, "touchEndEvent");
}

void TouchSystem::OnAwake() { gestures_ = &World().With<InternalTouchComponent>().Build(); }

void TouchSystem::OnUpdate(float) {
    hm::engine::Input& input = setup_.input ? *setup_.input : hm::engine::Engine::Instance().GetInput();
    // Advances before either path runs, so a stamp left by an earlier update never equals the
    // current number.
    ++frame_;
    const bool mouse = setup_.mode == Mode::Mouse || (setup_.mode == Mode::Auto && input.MousePresent());
    if (mouse)
        UpdateMouse(input);
    else
        UpdateTouches(input);
}

void TouchSystem::Raise(TouchEvent& event, const InternalTouchComponent& touch) const {
    event.NextFrame({.pressPosition = touch.pressPosition,
                     .position = touch.position,
                     .fingerId = touch.fingerId,
                     .maxTouches = touch.maxTouches});
}

void TouchSystem::UpdateTouches(hm::engine::Input& input) {
    const std::int32_t count = input.TouchCount();
    // The filter shows this frame's new gestures only after this update.
    std::vector<hm::ecs::Entity> created;
    for (const hm::engine::Touch& touch : input.Touches()) {
        InternalTouchComponent* gesture = nullptr;
        for (hm::ecs::Entity entity : *gestures_) {
            auto& candidate = entity.Get<InternalTouchComponent>();
            if (candidate.fingerId == touch.fingerId) {
                gesture = &candidate;
                break;
            }
        }
        // Tested before the UI check below, so a gesture that began on the battlefield keeps
        // following its finger across the UI.
        if (gesture != nullptr) {
            gesture->position = touch.position;
            gesture->frame = frame_;
            continue;
        }
        // A finger that landed on the UI, or slid in from it, stays ignored.
        if (input.IsPointerOverUI(touch.fingerId) || touch.phase != hm::engine::TouchPhase::Began) continue;
        const InternalTouchComponent began{.pressPosition = touch.position, .position = touch.position,
                                           .fingerId = touch.fingerId, .maxTouches = 1, .frame = frame_};
        hm::ecs::Entity entity = World().CreateEntity();
        entity.Set(began);
        created.push_back(entity);
        Raise(*setup_.touchBeginEvent, began);
    }

    std::vector<hm::ecs::Entity> gone;
    // maxTouches only grows: a lone finger has 1, a second touch makes it max(1, 2) = 2, and it
    // stays 2 after one of them lifts.
    const auto follow = [&](hm::ecs::Entity entity) {
        auto& gesture = entity.Get<InternalTouchComponent>();
        if (gesture.frame == frame_)
            gesture.maxTouches = std::max(gesture.maxTouches, count);
        else
            gone.push_back(entity);
    };
    for (hm::ecs::Entity entity : *gestures_) follow(entity);
    // Two fingers landing in the same frame are both announced with maxTouches 1, but hold 2 after
    // this pass.
    for (hm::ecs::Entity entity : created) follow(entity);
    // Destruction waits until both passes are over, so no entity leaves the filter while it is
    // being iterated. The event is filled before Destroy because it reads the component.
    for (hm::ecs::Entity entity : gone) {
        Raise(*setup_.touchEndEvent, entity.Get<InternalTouchComponent>());
        entity.Destroy();
    }
}

void TouchSystem::UpdateMouse(hm::engine::Input& input) {
    const glm::vec2 mouse(input.MousePosition());
    if (input.GetMouseButtonDown(kLeftButton)) {
        // A press while a gesture lives is dropped, which keeps the mouse to one gesture.
        if (!gestures_->IsEmpty() || input.IsPointerOverUI(hm::engine::Input::kMousePointerId)) return;
        const InternalTouchComponent created{
            .pressPosition = mouse, .position = mouse, .fingerId = kMouseFingerId, .maxTouches = 1, .frame = frame_};
        World().CreateEntity().Set(created);
        Raise(*setup_.touchBeginEvent, created);
    } else if (input.GetMouseButtonUp(kLeftButton) && !gestures_->IsEmpty()) {
        // The entity exists because the branch requires a non-empty filter; a release whose press
        // began over the UI finds none and raises nothing.
        hm::ecs::Entity entity = gestures_->First();
        auto& gesture = entity.Get<InternalTouchComponent>();
        gesture.position = mouse;
        Raise(*setup_.touchEndEvent, gesture);
        entity.Destroy();
    }
}

bool InputSystem::IsPointerOverUI() {
    return hm::engine::Engine::Instance().GetInput().IsPointerOverUI(hm::engine::Input::kMousePointerId);
}

}  // namespace BWK::Hollowmere::ECS::Code::TouchInput
