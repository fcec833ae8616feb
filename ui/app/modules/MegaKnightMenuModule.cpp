/*
 * Builds the champion inventory model and shares it between the champion screens and the drop
 * system. ReadSettings gathers globals, references and template names into input structs; Install
 * completes them with the model, registers the screens, then adds the card handler and collection
 * builder to the drop controller. The module owns the model while the others hold only pointers or
 * references to it, so the module must outlive their use.
 */
#include "ui/app/modules/MegaKnightMenuModule.h"

#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ScriptableReferences.h"
#include "platform/core/Exceptions.h"
#include "platform/ecs/World.h"
#include "battle/field/camera/CameraMovementSystem.h"
#include "battle/field/champion/MegaKnightSystems.h"
#include "ui/app/drops/RewardDropRegistration.h"
#include "ui/app/drops/handlers/MegaKnightCardDropHandler.h"
#include "ui/menu/main_menu/MainMenuStates.h"

namespace BWK::Hollowmere::UI::Code::Modules {

using namespace ECS::Code::MegaKnight;
using Skerrow::Globals::ScriptableGlobal;
using Velloran::Install::ReadReference;

void MegaKnightMenuModule::ReadSettings(hm::engine::AssetReader& reader) {
    dropSystemModule_ = ReadReference<Velloran::DropSystem::Module::DropSystemModule>(reader, "dropSystemModule");
    // Install uses the drop system's controller, so that module is declared as a dependency.
    dependencies_ = {dropSystemModule_};
    cards_ = &ScriptableGlobal<GlobalVariableMegaKnightCards>::Read(reader, "cards");
    equipment_ = &ScriptableGlobal<GlobalVariableMegaKnightEquipment>::Read(reader, "equipment");
    inputs_.heroKey = &ScriptableGlobal<Skerrow::Globals::GlobalVariableString>::Read(reader, "heroKey");
    useEquipmentEvent_ = &ScriptableGlobal<MegaKnightUseEquipmentEvent>::Read(reader, "useEquipmentEvent");
    inputs_.mergeEvent = &ScriptableGlobal<MegaKnightMergeEquipmentEvent>::Read(reader, "mergeEquipmentEvent");
    inputs_.units = ReadReference<ECS::Code::Units::UnitsModel>(reader, "units");
    if (inputs_.units == nullptr) reader.Fail("units", "needs the unit table model");
    inputs_.heroes = ReadReference<HeroesTypeSystem>(reader, "heroesTypeSystem");
    inputs_.canSelectHero = reader.Bool("canSelectHero", false);
    // Stored as a function, so the index is looked up at each call and not fixed at the time the
    // asset is read.
    inputs_.currentLevelIndex = [] { return Widgets::MainMenuLocations::MainIndex(); };
    // Passes the field's present value as the default, so a key the asset leaves out keeps the
    // name already in views_: without "heroView", views_.heroView stays unchanged.
    const auto view = [&reader](const char* key, std::string& name) { name = reader.String(key, name); };
    view("inventoryView", views_.inventoryView);
    view("cardsHeaderView", views_.cardsHeaderView);
    view("equipmentView", views_.equipmentView);
    view("mergeView", views_.mergeView);
    view("mergeProcessView", views_.mergeProcessView);
    view("cardInfoView", views_.cardInfoView);
    view("selectHeroView", views_.selectHeroView);
    view("heroView", views_.heroView);
    view("cardView", views_.cardView);
    view("previewCardView", views_.previewCardView);
    view("locationCardView", views_.locationCardView);
    view("lockedSlotView", views_.lockedSlotView);
    view("storeCardView", views_.storeCardView);
    revive_.cameraMovementSystem =
        Velloran::Install::ReadOptionalReference<ECS::Code::Camera::CameraMovementSystem>(reader, "cameraMovementSystem");
    revive_.megaKnightLifetimeSystem = Velloran::Install::ReadOptionalReference<
        ECS::Code::Simulation::Systems::Champion::MegaKnightLifetimeSystem>(reader, "megaKnightLifetimeSystem");
}

void MegaKnightMenuModule::Install(Velloran::Install::InstallContext&) {
    // Thrown before the model is created, so Model() stays null when this check fails.
    if (dropSystemModule_ == nullptr) throw hm::core::InvalidOperationException("Module '" + Name() + "' has no dropSystemModule");
    model_ = std::make_unique<MegaKnight::MegaKnightInventoryModel>(hm::reactive::Lifetime::Eternal(), *cards_, *equipment_,
                                                                    *inputs_.heroKey, useEquipmentEvent_,
                                                                    hm::ecs::World::Default());
    // Must come before the screens are registered, since they receive the model through inputs_.
    inputs_.model = model_.get();
    Views::RegisterMegaKnightScreens(inputs_, views_);
    Velloran::DropSystem::DropController& controller = dropSystemModule_->DropController();
    MegaKnight::MegaKnightInventoryModel* model = model_.get();
    // The handler is given a test for whether a key names a known item. GetItemDef reports an
    // unknown key by throwing, which the lambda turns into false; exceptions of other types still
    // pass through to the caller.
    controller.RegisterHandler(std::make_shared<DropHandlers::MegaKnightCardDropHandler>(
        *cards_, [model](const std::string& key) {
            try {
                (void)model->GetItemDef(key);
                return true;
            } catch (const hm::core::InvalidOperationException&) {
                return false;
            }
        }));
    RewardDropRegistration::RegisterMegaKnightCollections(controller, *model_);
    // The revive flow needs both optional systems; with only one of them named, its state is not
    // registered and the rest of the module works as before.
    if (revive_.cameraMovementSystem && revive_.megaKnightLifetimeSystem) {
        // A local copy lets the factory hold its own setup instead of reaching back into the
        // module.
        const Widgets::MegaKnightReviveFlowState::Setup revive = revive_;
        hm::ui::StateProvider::Register<Widgets::MegaKnightReviveFlow>(
            [revive] { return std::make_unique<Widgets::MegaKnightReviveFlowState>(revive); });
    }
}

}  // namespace BWK::Hollowmere::UI::Code::Modules
