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
//   MegaKnightMergeProcessView  hosts "part0" ... "part2", "result", "parametersPanel"; button
//                               "closeButton"; style slot "style"
//   MegaKnightCardInfoView      variables "item_key", "level" (level + 1), "price", "type"; style
//                               slots "rarityStyle" (by rank), "categoryStyle" (Helmet ... Shoes);
//                               image "icon"; groups "maxLevelGroup", "upgradesGroup",
//                               "purchaseGroup", "missingCurrencyGroup"; buttons "closeButton",
//                               "backdropButton", "upgradeButton"; host "parametersPanel"
//   MegaKnightSelectHeroView    variables as the equipment view's and "unit_key", "level" (the
//                               unlock level); host "heroesPanel"; slider "rankProgress"; buttons
//                               "closeButton", "selectButton"; texts "lockedText", "selectedText";
//                               style slots "style", "portraitStyle" (by hero key)
//   MegaKnightHeroView          style slot "style" by hero key; button "selectButton"; images
//                               "selectedImage", "lockImage"
//   MegaKnightCardView          variables "card_key", "level" (level + 1); style slot "style" by
//                               rank ("0", "1" ...); groups "selectedGroup", "disabledGroup",
//                               "levelGroup"; marker "notifyMarker"; buttons "selectButton",
//                               "useButton", "removeButton", "infoButton" (optional); image "icon"
//   MegaKnightPreviewCardView   the item card view's template without buttons (preview cards)
//   MegaKnightLockedSlotView    variable "required_rank"; style slot "style"
//   MegaKnightStoreCardView     variable "count"; style slot "style" by rank
//
// A template with fewer slot hosts than its state has slots logs "Wrong slots count in {0}: {1}
// != {2}" and shows the ones it has.

#include <cstdint>
#include <functional>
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
    std::string mergeProcessView = "MegaKnightMergeProcessView";
    std::string cardInfoView = "MegaKnightCardInfoView";
    std::string selectHeroView = "MegaKnightSelectHeroView";
    std::string heroView = "MegaKnightHeroView";
    std::string cardView = "MegaKnightCardView";
    std::string previewCardView = "MegaKnightPreviewCardView";  // the card view without its buttons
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
    // The zero-based index of the current campaign level (the hero selection's lock); reactive.
    std::function<std::int32_t()> currentLevelIndex{};
    // Whether the equipment panel offers the hero selection; off in the shipped game.
    bool canSelectHero = false;
};

// Registers the state factories of every champion widget with its view template.
void RegisterMegaKnightScreens(const MegaKnightScreenInputs& inputs, const MegaKnightViewNames& views);

}  // namespace BWK::Hollowmere::UI::Code::Views
