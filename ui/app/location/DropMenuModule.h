#pragma once
// The chest-opening scene shown over the current world while a reward chest is revealed, and the
// states of the reward-unlocking screens. A singleton module; the pending-drop unlocking flow uses
// it as its chest scene (IChestAnimationScene):
//
//   assets/modules/DropMenu.json:
//   {"type": "DropMenuModule", "dropSystemModule": "modules/DropSystem", "chestScene": "ChestOpening",
//    "pendingDrops": "globals/PendingDrops", "pendingDropsSetAside": "globals/PendingDropsSetAside",
//    "openChestEvent": "globals/OpenChestEvent", "autoPlayFeature": "globals/AutoPlayFeature",
//    "currencies": "models/Currencies", "hardCurrencies": "models/HardCurrencies",
//    "chestView": "ChestView", "chestDropView": "ChestDropView", "resourceCardView": "ResourceCardView",
//    "chestResourceCardCounterView": "ChestResourceCardCounterView",
//    "chestZombieCardCounterView": "ChestZombieCardCounterView",
//    "zombieCards": "models/ZombieCards", "chestZombieCardDropView": "ChestZombieCardDropView"}
//   ("order": optional, NormalPriority; "zombieCards" optional, with its view)
//
// Install registers the unlocking flow, the event drop flow and the chest reveal's screens
// (ui/features/chests/ChestRevealRegistration.h); with "zombieCards" also the zombie card drops'
// builders and handler and their reward popup, which the card collection's module will own once
// it exists.
//
// `PlayChestAnimationScene(key)` remembers the active scene, loads the chest scene additively,
// makes it the active scene, waits one frame, then finds the first ChestUnlockingControl among the
// loaded scenes and plays the chest `key` on it; without one it logs the error
// "ChestUnlockingControl object not found" and completes (the scene stays loaded and active).
// `CleanupChestAnimationScene` stops the control's animations (if it is still alive), restores
// the remembered active scene, unloads the chest scene and forgets both; without a preceding play
// it does nothing. A failed unload fails it and keeps the remembered scenes.

#include <string>

#include "foundation/drops/GlobalVariableListPendingDrop.h"
#include "foundation/drops/module/DropSystemModule.h"
#include "foundation/install/ModuleOrder.h"
#include "foundation/install/SingletonScriptableModule.h"
#include "meta/chests/OpenChestEvent.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/Scene.h"
#include "platform/tasks/Task.h"
#include "ui/app/drops/IChestAnimationScene.h"
#include "ui/app/modules/UiModule.h"
#include "ui/features/chests/ChestRevealRegistration.h"
#include "ui/features/chests/ChestUnlockingControl.h"

namespace BWK::Hollowmere::UI::Code {

class DropMenuModule final : public UiModule<Velloran::Install::SingletonScriptableModule<DropMenuModule>>,
                             public Widgets::IChestAnimationScene {
public:
    static constexpr const char* kNoControlError = "ChestUnlockingControl object not found";

    struct Setup {
        std::string chestScene{};
        Velloran::DropSystem::GlobalVariableListPendingDrop* pendingDrops = nullptr;
        Velloran::DropSystem::GlobalVariableListPendingDrop* pendingDropsSetAside = nullptr;
        ECS::Code::Chests::OpenChestEvent* openChestEvent = nullptr;
    };

    DropMenuModule() = default;
    // Built in code (tests); no drop system module, so Install registers nothing.
    explicit DropMenuModule(Setup setup) : setup_(std::move(setup)) {}

    hm::tasks::Task<> PlayChestAnimationScene(std::string chestKey) override;
    hm::tasks::Task<> CleanupChestAnimationScene() override;

    const std::string& ChestScene() const { return setup_.chestScene; }
    // The control found by the last play; null when none was found or it is gone.
    ECS::Code::Chests::ChestUnlockingControl* ChestControl() const { return chestUnlockingControl_.Get(); }

    void Install(Velloran::Install::InstallContext& context) override;

protected:
    void ReadSettings(hm::engine::AssetReader& reader) override;

private:
    struct ViewNames {
        std::string chest, drop, resourceCard, resourceCounter, zombieCounter, zombieCardDrop;
    };

    Setup setup_;
    Widgets::ChestRevealScreens screens_;  // the models and the flag; templates are read by name
    ViewNames viewNames_;
    ECS::Code::ZombieCollection::ZombieCardsModel* zombieCards_ = nullptr;
    Velloran::DropSystem::Module::DropSystemModule* dropSystemModule_ = nullptr;
    hm::engine::SceneHandle prevActiveScene_{};
    hm::engine::SceneHandle currentChestScene_{};
    hm::engine::Ref<ECS::Code::Chests::ChestUnlockingControl> chestUnlockingControl_;
};

}  // namespace BWK::Hollowmere::UI::Code
