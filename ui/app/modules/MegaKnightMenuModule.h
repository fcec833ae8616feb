#pragma once
// The champion item screens' installer module. Install creates the one MegaKnightInventoryModel
// (for the run, over the default world's lookups), registers the states of every champion widget
// with their templates, and gives the drop controller the champion-card handler and the champion
// collection builder:
//
//   {"type": "MegaKnightMenuModule", "dropSystemModule": "modules/DropSystem",
//    "cards": "globals/MegaKnightCards", "equipment": "globals/MegaKnightEquipment",
//    "heroKey": "globals/MegaKnightHeroKey", "useEquipmentEvent": "globals/MegaKnightUseEquipmentEvent",
//    "mergeEquipmentEvent": "globals/MegaKnightMergeEquipmentEvent", "units": "models/Units",
//    "heroesTypeSystem": "systems/HeroesTypeSystem", "inventoryView": "MegaKnightInventoryView", ...}
//
// With "cameraMovementSystem" and "megaKnightLifetimeSystem" it also makes the champion revive
// flow's state (ui/app/champion/MegaKnightReviveFlow.h).
// Depends on the drop system module; order NormalPriority. `Model()` is null before Install.

#include <memory>
#include <string>

#include "foundation/drops/module/DropSystemModule.h"
#include "ui/app/champion/MegaKnightReviveFlow.h"
#include "ui/app/modules/UiModule.h"
#include "ui/features/champion/MegaKnightInventoryModel.h"
#include "ui/features/champion/MegaKnightViews.h"

namespace BWK::Hollowmere::UI::Code::Modules {

class MegaKnightMenuModule final : public PlainUiModule {
public:
    void Install(Velloran::Install::InstallContext& context) override;
    MegaKnight::MegaKnightInventoryModel* Model() const { return model_.get(); }

protected:
    void ReadSettings(hm::engine::AssetReader& reader) override;

private:
    Velloran::DropSystem::Module::DropSystemModule* dropSystemModule_ = nullptr;
    ECS::Code::MegaKnight::GlobalVariableMegaKnightCards* cards_ = nullptr;
    ECS::Code::MegaKnight::GlobalVariableMegaKnightEquipment* equipment_ = nullptr;
    ECS::Code::MegaKnight::MegaKnightUseEquipmentEvent* useEquipmentEvent_ = nullptr;
    Views::MegaKnightScreenInputs inputs_;
    Views::MegaKnightViewNames views_;
    std::unique_ptr<MegaKnight::MegaKnightInventoryModel> model_;
    Widgets::MegaKnightReviveFlowState::Setup revive_;  // both systems named: the revive flow's state
};

}  // namespace BWK::Hollowmere::UI::Code::Modules
