#pragma once
// The views of the champion item screens and the function that registers every champion state.
//
//   MegaKnightInventoryView     button "closeButton"; host "contentPanel"; style slot "style"
//   MegaKnightCardsHeaderView   buttons "sortButton", "filterButton"; style slots "style",
//                               "sortStyle" (Rank, Type), "filterStyle" (All, Helmet ... Shoes)
//   MegaKnightEquipmentView     variables "health", "regen", "damage", "speed", "attack_speed",
//                               "crit_probability", "crit_multiplier", "points", "total_points",
//                               "rank", "hero"; hosts "slot0" ... "slot5" (slot order); markers
//                               "notify0" ... "notify5", "mergeNotify"; buttons "mergeButton",
//                               "selectHeroButton" (hidden); slider "rankProgress"; nodes
//                               "progressBar", "nameText", "heroImage"; style slot "style"
//   MegaKnightMergeView         hosts "slot0" ... "slot2"; buttons "mergeButton", "cancelButton"
//   MegaKnightCardView          variables "card_key", "level" (level + 1); style slot "style" by
//                               rank ("0", "1" ...); groups "selectedGroup", "disabledGroup",
//                               "levelGroup"; marker "notifyMarker"; buttons "selectButton",
//                               "useButton", "removeButton", "infoButton" (optional); image "icon"
//   MegaKnightLockedSlotView    variable "required_rank"; style slot "style"
//   MegaKnightStoreCardView     variable "count"; style slot "style" by rank
//
// A template with fewer slot hosts than its state has slots logs "Wrong slots count in {0}: {1}
// != {2}" and shows the ones it has.

#include <string>

#include "meta/champion/MegaKnightEvents.h"
#include "meta/champion/MegaKnightSystems.h"
#include "meta/models/units/UnitsModel.h"
#include "ui/features/champion/MegaKnightInventoryModel.h"

namespace BWK::Hollowmere::UI::Code::Views {

struct MegaKnightViewNames {
    std::string inventoryView = "MegaKnightInventoryView";
    std::string cardsHeaderView = "MegaKnightCardsHeaderView";
    std::string equipmentView = "MegaKnightEquipmentView";
    std::string mergeView = "MegaKnightMergeView";
    std::string cardView = "MegaKnightCardView";
    std::string locationCardView = "MegaKnightCardView";
    std::string lockedSlotView = "MegaKnightLockedSlotView";
    std::string storeCardView = "MegaKnightStoreCardView";
};

struct MegaKnightScreenInputs {
    MegaKnight::MegaKnightInventoryModel* model = nullptr;
    const ECS::Code::Units::UnitsModel* units = nullptr;
    ECS::Code::MegaKnight::HeroesTypeSystem* heroes = nullptr;  // optional: no hero preview
    Skerrow::Globals::GlobalVariableString* heroKey = nullptr;
    ECS::Code::MegaKnight::MegaKnightMergeEquipmentEvent* mergeEvent = nullptr;  // optional
};

// Registers the state factories of every champion widget with its view template.
void RegisterMegaKnightScreens(const MegaKnightScreenInputs& inputs, const MegaKnightViewNames& views);

}  // namespace BWK::Hollowmere::UI::Code::Views
