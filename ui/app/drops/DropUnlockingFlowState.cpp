/*
 * Works through the pending-drop queue: each entry is checked, presented, and only then credited,
 * removed and saved. `Run` drives the loop; `Present` and the card methods only show things, while
 * `Remove` and `SetAside` change the stored lists. Each pass that returns to the top of the loop
 * has removed its entry or found it already gone, which is what lets the loop end. An exception
 * while presenting leaves `Run` before anything is credited.
 */
#include "ui/app/drops/DropItemTypes.h"
#include "ui/app/drops/DropUnlockingFlowState.h"

#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/drops/DropUtils.h"
#include "foundation/globals/GlobalsSaveControl.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/reactive/UntrackedScope.h"
#include "platform/tasks/Scheduler.h"
#include "platform/ui/navigation/Navigator.h"
#include "ui/app/drops/handlers/MegaKnightCardDropHandler.h"
#include "ui/app/navigation/OwnRoute.h"
#include "ui/features/chests/ChestRevealWidgets.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

using hm::ui::ModalType;
using Skerrow::Numeric::BigDouble;
using Velloran::DropSystem::Drop;
using Velloran::DropSystem::DropAmountType;
using Velloran::DropSystem::PendingDrop;

namespace {

constexpr const char* kTag = "DropUnlockingFlow";

// Drops the popped value, so that a push can be awaited as a plain `Task<>`. The task is taken by
// value, so the coroutine keeps it alive while waiting.
hm::tasks::Task<> Ignore(hm::tasks::Task<std::any> popped) { co_await popped; }

// Pushes a card popup whose `OnClose` pops it; completes when it is popped.
template <class TCard, class... TArgs>
hm::tasks::Task<> PushCard(hm::ui::NavigatorState& navigator, const char* routeName, TArgs... args) {
    // The arguments are captured by copy, because the factory may run after the caller's locals
    // are gone. The push itself happens during this call; only the wait for the pop is left to the
    // returned task.
    hm::ui::RoutePtr route = OwnFadeRoute({routeName, ModalType::Popup}, DropUnlockingFlowState::kCardFade,
                                          DropUnlockingFlowState::kCardFade, [args...](const OwnRoutePtr& own) {
                                              auto card = std::make_shared<TCard>(args...);
                                              card->OnClose = PopOwn(own);
                                              return card;
                                          });
    return Ignore(navigator.Push(std::move(route)));
}

// Takes the chest scene away without holding the flow: the flow may already be going (a
// cancellation resumes it inside its state's disposal). Only the long-lived scene is touched.
hm::tasks::Task<> CleanUpDetached(IChestAnimationScene* scene) {
    // Nobody awaits this task, so a failure is logged here instead of being passed on.
    try {
        hm::tasks::Task<> cleanup = scene->CleanupChestAnimationScene();
        co_await cleanup;
    } catch (const std::exception& error) {
        hm::core::Log::Error(kTag, std::string("Chest scene cleanup failed: ") + error.what());
    }
}

// A source "unit_drop" with key "k" gives 'unit_drop' (k); without a key only the quoted name is
// left.
std::string SourceText(const PendingDrop& entry) {
    return "'" + entry.dropSourceName + "'" + (entry.dropSourceKey ? " (" + *entry.dropSourceKey + ")" : "");
}

}  // namespace

DropUnlockingFlowState::DropUnlockingFlowState(Velloran::DropSystem::GlobalVariableListPendingDrop& pendingDrops,
                                               ECS::Code::Chests::OpenChestEvent& openChestEvent,
                                               Velloran::DropSystem::GlobalVariableListPendingDrop& setAside,
                                               Velloran::DropSystem::DropController& dropController,
                                               IChestAnimationScene& chestScene)
    : pendingDrops_(pendingDrops),
      openChestEvent_(openChestEvent),
      setAside_(setAside),
      dropController_(dropController),
      chestScene_(chestScene) {}

// Returns a copy, since the list can change while the entry is on screen and a reference into it
// could dangle.
std::optional<PendingDrop> DropUnlockingFlowState::FirstEntry() {
    hm::reactive::UntrackedScope untracked;
    const std::vector<PendingDrop>& list = pendingDrops_.Value();
    if (list.empty()) return std::nullopt;
    return list.front();
}

void DropUnlockingFlowState::Remove(const PendingDrop& entry) {
    // Copied so that the untracked scope covers only the read and has ended before `RemoveAt`
    // changes the list.
    std::vector<PendingDrop> list;
    {
        hm::reactive::UntrackedScope untracked;
        list = pendingDrops_.Value();
    }
    // Entries are never edited, so an equal one is this one; the front is the usual place, but the
    // autoplay bot may have taken entries meanwhile.
    for (size_t i = 0; i < list.size(); ++i) {
        // Only the first match goes: removing A from [B, A, A] leaves [B, A], so an equal second
        // reward still gets its own pass.
        if (list[i] == entry) {
            pendingDrops_.RemoveAt(static_cast<int>(i));
            return;
        }
    }
    hm::core::Log::Warning(kTag, "Pending drop " + entry.drop.ToString() + " left the queue while it was shown");
}

void DropUnlockingFlowState::SetAside(const PendingDrop& entry, const std::string& why) {
    hm::core::Log::Error(kTag, "Pending drop " + entry.drop.ToString() + " from " + SourceText(entry) +
                                   " cannot be credited and is set aside in '" + setAside_.Name() + "': " + why);
    // Added to the other list before it leaves the queue, so a failure in between leaves the entry
    // in both lists rather than in neither. One save at the end then covers both changes.
    setAside_.Add(entry.drop, entry.dropSourceType, entry.dropSourceName, entry.dropSourceKey);
    Remove(entry);
    Skerrow::Globals::GlobalsSaveControl::Save();
}

hm::tasks::Task<> DropUnlockingFlowState::Run() {
    while (std::optional<PendingDrop> entry = FirstEntry()) {
        try {
            // `CheckDrop` receives only the drop, so the source name has to be tested here. The
            // exception goes to the handler just below, which sets the entry aside before the
            // player has seen anything of it.
            if (entry->dropSourceName.empty()) throw hm::core::ArgumentNullException("sourceName");
            dropController_.CheckDrop(entry->drop);
        } catch (const std::exception& error) {
            SetAside(*entry, error.what());
            continue;
        }
        hm::tasks::Task<> presented = Present(*entry);
        co_await presented;
        try {
            dropController_.OpenDrop(*entry);
        } catch (const std::exception& error) {
            // The check passed, so a handler failed while crediting: set aside rather than
            // credit the leaves before it again at every retry.
            SetAside(*entry, error.what());
            // Skips the `Remove` below, since `SetAside` has already removed the entry; a second
            // call could take an equal entry that has not been credited.
            continue;
        }
        // Removal comes before the save: a save made between crediting and removal would hold the
        // reward together with an entry that pays it again.
        Remove(*entry);
        Skerrow::Globals::GlobalsSaveControl::Save();
    }
}

hm::tasks::Task<> DropUnlockingFlowState::Present(PendingDrop entry) {
    hm::ui::NavigatorState* navigator = FlowNavigator();
    // Tested before anything is pushed. The card methods dereference `FlowNavigator()` without a
    // test of their own, so the calls made from here rely on this one.
    if (!navigator) throw hm::core::InvalidOperationException("DropUnlockingFlowState has no navigator");
    const bool isChest = entry.drop.ItemTypeIs(DropItemTypes::kChest);
    const std::vector<Drop> leaves = Velloran::DropSystem::DropUtils::GetAllDrops(entry.drop);

    hm::ui::RoutePtr background = std::make_shared<FadeRoute>(
        hm::ui::RouteSettings{"chest_background", ModalType::Fullscreen},
        [](hm::ui::BuildContext&) -> hm::ui::WidgetPtr { return std::make_shared<ChestWidget>(); }, kBackgroundFade,
        kBackgroundFade);
    // Pushed first so that it lies beneath the cards. Its task is not awaited, because it would
    // finish only when the page is popped and the cards would never come.
    navigator->Push(std::move(background)).Forget();

    bool sceneShown = false;
    try {
        if (isChest) {
            openChestEvent_.NextFrame({.itemKey = entry.drop.ItemKey()});
            // Set before the scene is started, so that a scene which fails while starting is
            // cleaned up too.
            sceneShown = true;
            hm::tasks::Task<> shown = chestScene_.PlayChestAnimationScene(entry.drop.ItemKey());
            co_await shown;
            // Tied to this state: a wait outliving it would resume the flow on freed memory.
            co_await hm::tasks::Delay(kChestRevealSeconds, Lifetime());
        }
        // Each card is awaited before the next is pushed, so the cards never stack.
        for (const Drop& leaf : leaves) {
            hm::tasks::Task<> card = UnlockSingleDrop(leaf);
            co_await card;
        }
    } catch (...) {
        // C++ does not allow `co_await` inside a catch handler, so the cleanup runs as a detached
        // task. Rethrowing keeps `Run` from reaching `OpenDrop` for this entry.
        if (sceneShown) CleanUpDetached(&chestScene_).Forget();
        throw;
    }
    // On the normal path the cleanup is awaited, so the scene is gone before the entry is credited
    // and before the next entry can start a chest scene.
    if (sceneShown) {
        hm::tasks::Task<> cleanup = chestScene_.CleanupChestAnimationScene();
        co_await cleanup;
    }
}

// Not a coroutine itself: it returns the task of the chosen card. For a type without a card the
// task is already complete, and the loop in `Present` goes straight on to the next leaf.
hm::tasks::Task<> DropUnlockingFlowState::UnlockSingleDrop(Drop drop) {
    if (drop.ItemTypeIs(DropItemTypes::kMegaKnightCard)) return PlayMegaKnightCardDropAnimation(drop);
    if (drop.ItemTypeIs(DropItemTypes::kCurrency)) return PlayResourceCardDropAnimation(drop, DropItemTypes::kCurrency);
    if (drop.ItemTypeIs(DropItemTypes::kHardCurrency))
        return PlayResourceCardDropAnimation(drop, DropItemTypes::kHardCurrency);
    if (drop.ItemTypeIs(DropItemTypes::kZombieCard)) return PlayZombieCardDropAnimation(drop);
    return hm::tasks::CompletedTask();
}

// `cardKey` and `cardRank` are locals of a plain function that returns before the card closes;
// this works because `PushCard` takes its arguments by value.
hm::tasks::Task<> DropUnlockingFlowState::PlayMegaKnightCardDropAnimation(Drop drop) {
    std::string cardKey;
    std::int32_t cardRank = 0;
    DropHandlers::MegaKnightCardDropHandler::Unpack(drop.ItemKey(), cardKey, cardRank);
    return PushCard<ChestMegaKnightCardDropWidget>(*FlowNavigator(), "chest_drop_mega_knight_card", cardKey, cardRank);
}

// Both currency types share this card, and `resourceType` tells it which one it is showing.
hm::tasks::Task<> DropUnlockingFlowState::PlayResourceCardDropAnimation(Drop drop, std::string resourceType) {
    // The card takes a single number type, so an integer amount is converted: 50 of a hard
    // currency becomes `BigDouble(50)`. An amount of another type is read as a `BigDouble`
    // directly.
    const BigDouble amount = drop.AmountType() == DropAmountType::Int ? BigDouble(drop.IntAmount()) : drop.BigDoubleAmount();
    return PushCard<ChestResourceCardDropWidget>(*FlowNavigator(), "chest_drop_resource_card", std::move(resourceType),
                                                 drop.ItemKey(), amount);
}

// The points go to the card as the integer they are, without the conversion used for currencies.
hm::tasks::Task<> DropUnlockingFlowState::PlayZombieCardDropAnimation(Drop drop) {
    return PushCard<ChestZombieCardDropWidget>(*FlowNavigator(), "drop_zombie_card", drop.ItemKey(), drop.IntAmount());
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets
