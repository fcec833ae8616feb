/*
 * Pairs touch begins with touch ends across updates and, when a pair passes IsClick and the
 * current action is SpawnZombie, taps the spawn system at the end position. Each update takes
 * action changes first, then the begin, then the end, and a begin can wait many frames for its
 * end.
 */
#include "battle/field/spawn/ActionOnClickSystem.h"

#include <cmath>

#include "battle/field/spawn/ZombieSpawnOnClickSystem.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "platform/engine/Engine.h"
#include "platform/engine/input/Screen.h"

namespace BWK::Hollowmere::ECS::Code::ZombieSpawn {

using Skerrow::Globals::ScriptableGlobal;
using TouchInput::TouchEvent;

void ActionOnClickSystem::ReadFields(hm::engine::AssetReader& reader) {
    setup_.zombieSpawnOnClickSystem = Velloran::Install::ReadReference<ZombieSpawnOnClickSystem>(reader, "zombieSpawnOnClickSystem");
    if (setup_.zombieSpawnOnClickSystem == nullptr)
        reader.Fail("zombieSpawnOnClickSystem", "needs the tap-to-spawn system");
    setup_.changeActionOnClickTypeEvent =
        &ScriptableGlobal<ChangeActionOnClickTypeEvent>::Read(reader, "changeActionOnClickTypeEvent");
    setup_.touchBeginEvent = &ScriptableGlobal<TouchEvent>::Read(reader, "touchBeginEvent");
    setup_.touchEndEvent = &ScriptableGlobal<TouchEvent>::Read(reader, "touchEndEvent");
    setup_.currentActionOnClickType =
        &ScriptableGlobal<Skerrow::Globals::GlobalVariableInt>::Read(reader, "currentActionOnClickType");
}

// Movement is measured inside the end event, from its own press position; the begin supplies only
// the finger id. On a 1080 x 1920 screen the limits are 21.6 and 38.4 pixels, so a drift of 20
// across and 38 down is a click, while 22 across is not.
bool ActionOnClickSystem::IsClick(const TouchEvent::Args& begin, const TouchEvent::Args& end, int screenWidth,
                                  int screenHeight) {
    return begin.fingerId == end.fingerId && end.maxTouches <= 1 &&
           std::fabs(end.position.x - end.pressPosition.x) <= kClickMoveFraction * static_cast<float>(screenWidth) &&
           std::fabs(end.position.y - end.pressPosition.y) <= kClickMoveFraction * static_cast<float>(screenHeight);
}

void ActionOnClickSystem::OnUpdate(float) {
    if (setup_.changeActionOnClickTypeEvent->IsPublished())
        for (const auto& change : setup_.changeActionOnClickTypeEvent->BatchedChanges()) {
            // The member is what decides a click below; the global receives a copy. With several
            // changes in a batch the last one stands, and it already applies to a click completed
            // in this same update.
            actionOnClickType_ = change.type;
            setup_.currentActionOnClickType->SetValue(static_cast<std::int32_t>(change.type));
        }
    if (setup_.touchBeginEvent->IsPublished()) {
        beginTouch_ = setup_.touchBeginEvent->BatchedChanges().back();
        // An end kept from an earlier gesture must not complete the new one.
        endTouch_.reset();
    }
    // Without a pending begin, an end is ignored and not stored.
    if (!beginTouch_) return;
    if (setup_.touchEndEvent->IsPublished()) endTouch_ = setup_.touchEndEvent->BatchedChanges().back();
    if (!endTouch_) return;

    const hm::engine::Screen& screen = setup_.screen ? *setup_.screen : hm::engine::Engine::Instance().GetScreen();
    const TouchEvent::Args begin = *beginTouch_;
    const TouchEvent::Args end = *endTouch_;
    // The pair is cleared before it is judged, so a rejected gesture cannot be matched again next
    // frame.
    beginTouch_.reset();
    endTouch_.reset();
    if (IsClick(begin, end, screen.Width(), screen.Height()) && actionOnClickType_ == ActionOnClickType::SpawnZombie)
        setup_.zombieSpawnOnClickSystem->SpawnAtMousePoint(end.position.x, end.position.y, 0.0f);
}

}  // namespace BWK::Hollowmere::ECS::Code::ZombieSpawn
