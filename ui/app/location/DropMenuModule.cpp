/*
 * Stages the chest reveal in an extra scene over the current one and registers the states and
 * screens that the reveal uses. ReadSettings takes references and view names from the asset, and
 * Install turns the names into templates and passes everything to the registrations. Playing and
 * cleaning up form a pair around each reveal and share two scene handles and the found control.
 * The factory registered for DropUnlockingFlow refers to this module and its drop controller, so
 * both must outlive its use.
 */
#include "ui/app/location/DropMenuModule.h"

#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ScriptableReferences.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/tasks/Scheduler.h"
#include "ui/app/drops/DropUnlockingFlowState.h"
#include "ui/app/drops/EventDropFlowState.h"
#include "ui/app/drops/RewardDropRegistration.h"
#include "ui/app/location/SceneLoads.h"
#include "ui/app/modules/UiViewTemplates.h"
#include "ui/features/chests/ChestRevealRegistration.h"

namespace BWK::Hollowmere::UI::Code {
namespace {

using Chests = ECS::Code::Chests::ChestUnlockingControl;
using Velloran::DropSystem::GlobalVariableListPendingDrop;

}  // namespace

void DropMenuModule::ReadSettings(hm::engine::AssetReader& reader) {
    using Skerrow::Globals::ScriptableGlobal;
    dropSystemModule_ = Velloran::Install::ReadReference<Velloran::DropSystem::Module::DropSystemModule>(reader, "dropSystemModule");
    // Install asks this module for its DropController, hence the dependency entry.
    dependencies_ = {dropSystemModule_};
    order_ = reader.Int("order", Velloran::Install::ModuleOrder::NormalPriority);
    setup_.chestScene = reader.String("chestScene");
    // Reported while the asset is read, not when the first chest is opened and the scene load
    // needs the name.
    if (setup_.chestScene.empty()) reader.Fail("chestScene", "needs the name of the chest scene");
    setup_.pendingDrops = &ScriptableGlobal<GlobalVariableListPendingDrop>::Read(reader, "pendingDrops");
    setup_.pendingDropsSetAside = &ScriptableGlobal<GlobalVariableListPendingDrop>::Read(reader, "pendingDropsSetAside");
    setup_.openChestEvent = &ScriptableGlobal<ECS::Code::Chests::OpenChestEvent>::Read(reader, "openChestEvent");
    using Velloran::Install::ReadReference;
    screens_.autoPlayFeature = &ScriptableGlobal<Skerrow::Globals::GlobalVariableBool>::Read(reader, "autoPlayFeature");
    screens_.currencies = ReadReference<ECS::Code::Currencies::CurrenciesModel>(reader, "currencies");
    screens_.hardCurrencies = ReadReference<ECS::Code::Currencies::HardCurrenciesModel>(reader, "hardCurrencies");
    // Only the names are kept here; Install looks the templates up.
    viewNames_.chest = reader.String("chestView");
    viewNames_.drop = reader.String("chestDropView");
    viewNames_.resourceCard = reader.String("resourceCardView");
    viewNames_.resourceCounter = reader.String("chestResourceCardCounterView");
    viewNames_.zombieCounter = reader.String("chestZombieCardCounterView");
    zombieCards_ = Velloran::Install::ReadOptionalReference<ECS::Code::ZombieCollection::ZombieCardsModel>(reader, "zombieCards");
    // Read only together with the card model. Otherwise the name stays empty and is not used,
    // because Install tests the same pointer.
    if (zombieCards_) viewNames_.zombieCardDrop = reader.String("chestZombieCardDropView");
}

hm::tasks::Task<> DropMenuModule::PlayChestAnimationScene(std::string chestKey) {
    hm::engine::SceneManager& scenes = hm::engine::Engine::Instance().Scenes();
    // Recorded before the load, as the switch below replaces the active scene. Each play needs its
    // cleanup before the next one: a second play in a row would remember the chest scene as the
    // one to return to.
    prevActiveScene_ = scenes.GetActiveScene().Handle();
    hm::tasks::Task<hm::engine::SceneHandle> load =
        SceneLoads::Load(setup_.chestScene, hm::engine::LoadSceneMode::Additive, {});
    const hm::engine::SceneHandle loaded = co_await load;
    hm::engine::Scene* scene = scenes.GetScene(loaded);
    // The handle is resolved again after the wait. Throwing before currentChestScene_ is set means
    // that a cleanup after a first play that fails here restores the active scene and has nothing
    // to unload.
    if (!scene) throw hm::core::InvalidOperationException("The chest scene '" + setup_.chestScene + "' went away as it loaded");
    currentChestScene_ = loaded;
    scenes.SetActiveScene(loaded);
    co_await hm::tasks::Yield();
    // Assigned even when the search finds nothing, so the control of an earlier play is not kept.
    chestUnlockingControl_ = hm::engine::Engine::Instance().Scenes().FindObjectOfType<Chests>();
    if (Chests* control = chestUnlockingControl_.Get())
        control->PlayChestAnimation(chestKey);
    else
        hm::core::Log::Error(kNoControlError);
}

hm::tasks::Task<> DropMenuModule::CleanupChestAnimationScene() {
    // Stopped while the chest scene is still loaded; Get gives null if the control has already
    // gone.
    if (Chests* control = chestUnlockingControl_.Get()) control->StopChestAnimations();
    hm::engine::SceneManager& scenes = hm::engine::Engine::Instance().Scenes();
    // The earlier scene becomes active before the unload, so the scene being unloaded is no longer
    // the active one.
    if (prevActiveScene_.IsValid()) scenes.SetActiveScene(prevActiveScene_);
    if (currentChestScene_.IsValid()) co_await SceneLoads::Unload(currentChestScene_);
    // Reached only once the unload has succeeded. With both handles cleared, a repeated cleanup
    // neither switches nor unloads a scene.
    prevActiveScene_ = {};
    currentChestScene_ = {};
}

void DropMenuModule::Install(Velloran::Install::InstallContext&) {
    using namespace Widgets;
    // Checked before the first registration, so a module without a drop system fails with nothing
    // half registered.
    if (!dropSystemModule_) throw hm::core::InvalidOperationException("DropMenuModule '" + Name() + "' has no dropSystemModule");
    Velloran::DropSystem::DropController& controller = dropSystemModule_->DropController();
    // The factory runs later, once for each state asked for, and reads the setup pointers at that
    // time. Capturing the controller by reference binds to the drop system's own object, not to
    // the local name, so it stays usable after Install returns.
    hm::ui::StateProvider::Register<DropUnlockingFlow>([this, &controller] {
        return std::make_unique<DropUnlockingFlowState>(*setup_.pendingDrops, *setup_.openChestEvent,
                                                        *setup_.pendingDropsSetAside, controller, *this);
    });
    // The templates go into a copy, so the member keeps just the models and the flag read from the
    // asset.
    ChestRevealScreens screens = screens_;
    screens.chestView = UiViewTemplates::Get(viewNames_.chest);
    screens.chestDropView = UiViewTemplates::Get(viewNames_.drop);
    screens.resourceCardView = UiViewTemplates::Get(viewNames_.resourceCard);
    screens.resourceCounterView = UiViewTemplates::Get(viewNames_.resourceCounter);
    screens.zombieCardCounterView = UiViewTemplates::Get(viewNames_.zombieCounter);
    RegisterChestRevealScreens(screens);
    // Until the card collection's module exists, the chest builds, credits and shows its card
    // rewards from here: without the builders a chest with cards fails the level's completion.
    if (zombieCards_) {
        RewardDropRegistration::RegisterZombieCards(controller, *zombieCards_);
        RegisterChestZombieCardDrop(*zombieCards_, UiViewTemplates::Get(viewNames_.zombieCardDrop), *screens_.autoPlayFeature);
    }
    // This state takes nothing from the module, so its factory captures nothing.
    hm::ui::StateProvider::Register<EventDropFlow>([] { return std::make_unique<EventDropFlowState>(); });
}

}  // namespace BWK::Hollowmere::UI::Code
