#pragma once
// The flow that presents the pending drops one by one and credits them. While the pending-drop
// list has an entry, it takes the first one and:
//   1. checks it whole (DropController::CheckDrop: a handler for every leaf, every key known, every
//      rank readable); an entry that fails is set aside (below) and the next one comes;
//   2. pushes the chest background page "chest_background" (not awaited; it goes with the flow);
//   3. for a "chest": raises `OpenChestEvent` with its key, shows the chest scene with that chest
//      and waits 1.4 s of game time;
//   4. shows one card per leaf, in loot-box order, each until the player closes it:
//        "mega_knight_card"            "chest_drop_mega_knight_card"  (key and rank from the item key)
//        "currency", "hard_currency"   "chest_drop_resource_card"
//        "zombie_card"                 "drop_zombie_card"
//      (popups, fade 0.2 / 0.2 s); other item types show nothing;
//   5. takes the chest scene away again; this runs also when a card or the scene fails or the flow
//      is cancelled, so the chest scene never stays loaded;
//   6. opens the entry (the handlers credit it), removes it and requests a save.
// The list is read again at every pass, so entries queued meanwhile come in the same run.
//
// Setting aside: an entry that cannot be credited (no handler for a leaf, an unknown key, a bad
// champion card rank, an edited save) is moved to `setAside` (a list of its own, saved under its
// own key, so nothing is lost and it can be looked at or repaired), logged as an error, removed
// from the queue and saved; the other entries go on. Without this one bad entry would stop every
// later reward at every start.
//
// A card or chest-scene failure ends the flow with the entry still queued (it comes again the next
// time the flow runs); a cancellation likewise. Rewards are credited only in step 6.

#include <optional>
#include <string>

#include "foundation/drops/Drop.h"
#include "foundation/drops/DropController.h"
#include "foundation/drops/GlobalVariableListPendingDrop.h"
#include "meta/chests/OpenChestEvent.h"
#include "platform/tasks/Task.h"
#include "ui/app/drops/DropUnlockingFlow.h"
#include "ui/app/drops/IChestAnimationScene.h"
#include "ui/app/flow/FlowState.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class DropUnlockingFlowState final : public FlowState<DropUnlockingFlow> {
public:
    static constexpr double kChestRevealSeconds = 1.4;  // scaled game time after the chest scene shows
    static constexpr float kCardFade = 0.2f;            // seconds, in and out
    static constexpr float kBackgroundFade = 0.2f;      // seconds, in and out

    DropUnlockingFlowState(Velloran::DropSystem::GlobalVariableListPendingDrop& pendingDrops,
                           ECS::Code::Chests::OpenChestEvent& openChestEvent,
                           Velloran::DropSystem::GlobalVariableListPendingDrop& setAside,
                           Velloran::DropSystem::DropController& dropController, IChestAnimationScene& chestScene);

    // Shows the card of one leaf drop and waits until it is closed; nothing for other item types.
    hm::tasks::Task<> UnlockSingleDrop(Velloran::DropSystem::Drop drop);
    hm::tasks::Task<> PlayMegaKnightCardDropAnimation(Velloran::DropSystem::Drop drop);
    hm::tasks::Task<> PlayResourceCardDropAnimation(Velloran::DropSystem::Drop drop, std::string resourceType);
    hm::tasks::Task<> PlayZombieCardDropAnimation(Velloran::DropSystem::Drop drop);

protected:
    hm::tasks::Task<> Run() override;

private:
    // The first queued entry, read untracked; none when the list is empty.
    std::optional<Velloran::DropSystem::PendingDrop> FirstEntry();
    // Removes `entry` from the queue: at its place in front, or wherever it went meanwhile.
    void Remove(const Velloran::DropSystem::PendingDrop& entry);
    void SetAside(const Velloran::DropSystem::PendingDrop& entry, const std::string& why);
    hm::tasks::Task<> Present(Velloran::DropSystem::PendingDrop entry);

    Velloran::DropSystem::GlobalVariableListPendingDrop& pendingDrops_;
    ECS::Code::Chests::OpenChestEvent& openChestEvent_;
    Velloran::DropSystem::GlobalVariableListPendingDrop& setAside_;
    Velloran::DropSystem::DropController& dropController_;
    IChestAnimationScene& chestScene_;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
