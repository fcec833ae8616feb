#pragma once
// The views of the zombie card screens (templates of the same names under assets/views). Every
// view sets its variables, then applies its "style" slot. Lists of nodes are numbered from 0
// ("slot0", "slot1" ...): the view takes as many as the template has.
//
//   ZombieCollectionView                 closeButton -> Close; host contentPanel; style "Default"
//   ZombieCollectionRevealedHeaderView   "cards_revealed", "cards_total"; sortButton -> Sort;
//                                        slot "sortStyle" at the sort mode; style "Default"
//   ZombieCollectionLockedHeaderView     style at "ToBeFound" / "Locked"
//   ZombieCollectionDeckView             hosts slot0..3 and cardToAddSlot; cardAddModeRoot while a
//                                        card waits; badges notifyRoot0..3; the per-frame tap
//                                        that clears the selection
//   ZombieCollectionCardRevealedView     "zombie_key", "rank", "points", "points_total", "cost";
//                                        images icon0..; pointsSlider; upgradeAvailableRoot0..;
//                                        upgradeButton / infoButton; selectButton (interactable
//                                        when selectable), selectedRoot, removeButtonRoot /
//                                        useButtonRoot with removeButton, useButton
//   ZombieCollectionCardLockedView       "zombie_key", "required_level"; icon; selectButton;
//                                        levelRequiredRoot below the level, notFoundRoot above
//   ZombieCollectionCardUpgradeView      "zombie_key", "rank", "cost"; icon
//   ZombieCardView (and its location     "amount"; icon
//     twin LocationZombieCardView)
//   ZombieStoreCardView                  "amount"
//   ZombieCollectionCardInfoView         "unit_key"; hosts cardPreviewViewPanel,
//                                        deckEffectViewPanel, parametersViewPanel in
//                                        parametersRoot (or parametersWithDeckEffectViewPanel in
//                                        parametersWithDeckEffectRoot); upgradeAvailableRoot,
//                                        upgradeNotAvailableRoot; closeButton, bgCloseButton ->
//                                        Close; upgradeButton -> Upgrade
//   ZombieDeckEffectView                 "unit_key"; style "Default"
//   ZombieCardUpgradeWindowView          hosts part0.., result, parametersViewPanel; closeButton
//                                        -> Close; style "Default"
//
// A deck template with other than four slots logs "Wrong slots count in ZombieCollectionDeckView:
// <template> != 4" once and renders the smaller number.

#include <string>
#include <string_view>
#include <vector>

#include "ui/features/cards/ZombieCardInfoStates.h"
#include "ui/features/cards/ZombieCardTileStates.h"
#include "ui/features/cards/ZombieCollectionStates.h"
#include "ui/menu/main_menu/MainMenuViews.h"

namespace BWK::Hollowmere::UI::Code::Views {

// The nodes "<prefix>0", "<prefix>1" ... of a view, up to the first one missing.
std::vector<hm::ui::ViewNode*> NumberedNodes(hm::ui::ViewNode& root, std::string_view prefix);

class ZombieCollectionView final : public PartOf<Widgets::ZombieCollectionState> {
public:
    static constexpr const char* kTemplateName = "ZombieCollectionView";

protected:
    void Awake() override;
    void Render(Widgets::ZombieCollectionState& state) override;

private:
    hm::ui::ViewNode* content_ = nullptr;
};

class ZombieCollectionRevealedHeaderView final : public PartOf<Widgets::ZombieCollectionRevealedHeaderState> {
public:
    static constexpr const char* kTemplateName = "ZombieCollectionRevealedHeaderView";

protected:
    void Awake() override;
    void Render(Widgets::ZombieCollectionRevealedHeaderState& state) override;
};

class ZombieCollectionLockedHeaderView final : public PartOf<Widgets::ZombieCollectionLockedHeaderState> {
public:
    static constexpr const char* kTemplateName = "ZombieCollectionLockedHeaderView";

protected:
    void Render(Widgets::ZombieCollectionLockedHeaderState& state) override { ApplyStyle(state.Style()); }
};

class ZombieCollectionDeckView final : public PartOf<Widgets::ZombieCollectionDeckState> {
public:
    static constexpr const char* kTemplateName = "ZombieCollectionDeckView";

protected:
    void Awake() override;
    void Render(Widgets::ZombieCollectionDeckState& state) override;
    void Update(const hm::ui::UiFrame& frame) override;

private:
    std::vector<hm::ui::ViewNode*> slots_, badges_;
    hm::ui::ViewNode* cardToAdd_ = nullptr;
    hm::ui::ViewNode* cardAddMode_ = nullptr;
    bool loggedSlots_ = false;
};

class ZombieCollectionCardRevealedView final : public PartOf<Widgets::ZombieCollectionCardRevealedState> {
public:
    static constexpr const char* kTemplateName = "ZombieCollectionCardRevealedView";

protected:
    void Awake() override;
    void Render(Widgets::ZombieCollectionCardRevealedState& state) override;

private:
    std::vector<hm::ui::ViewNode*> icons_, upgradeRoots_;
    hm::ui::ViewNode *points_ = nullptr, *upgradeButton_ = nullptr, *infoButton_ = nullptr, *selectButton_ = nullptr,
                     *selected_ = nullptr, *removeRoot_ = nullptr, *useRoot_ = nullptr;
};

class ZombieCollectionCardLockedView final : public PartOf<Widgets::ZombieCollectionCardLockedState> {
public:
    static constexpr const char* kTemplateName = "ZombieCollectionCardLockedView";

protected:
    void Awake() override;
    void Render(Widgets::ZombieCollectionCardLockedState& state) override;

private:
    hm::ui::ViewNode *icon_ = nullptr, *selectButton_ = nullptr, *levelRequired_ = nullptr, *notFound_ = nullptr;
};

class ZombieCollectionCardUpgradeView final : public PartOf<Widgets::ZombieCollectionCardUpgradeState> {
public:
    static constexpr const char* kTemplateName = "ZombieCollectionCardUpgradeView";

protected:
    void Awake() override;
    void Render(Widgets::ZombieCollectionCardUpgradeState& state) override;

private:
    hm::ui::ViewNode* icon_ = nullptr;
};

class ZombieCardView final : public PartOf<Widgets::IZombieCardState> {
public:
    static constexpr const char* kTemplateName = "ZombieCardView";
    static constexpr const char* kLocationTemplateName = "LocationZombieCardView";

protected:
    void Awake() override;
    void Render(Widgets::IZombieCardState& state) override;

private:
    hm::ui::ViewNode* icon_ = nullptr;
};

class ZombieStoreCardView final : public PartOf<Widgets::ZombieStoreCardState> {
public:
    static constexpr const char* kTemplateName = "ZombieStoreCardView";

protected:
    void Render(Widgets::ZombieStoreCardState& state) override;
};

class ZombieCollectionCardInfoView final : public PartOf<Widgets::ZombieCollectionCardInfoState> {
public:
    static constexpr const char* kTemplateName = "ZombieCollectionCardInfoView";

protected:
    void Awake() override;
    void Render(Widgets::ZombieCollectionCardInfoState& state) override;

private:
    hm::ui::ViewNode *preview_ = nullptr, *deckEffect_ = nullptr, *upgradeAvailable_ = nullptr, *upgradeNotAvailable_ = nullptr,
                     *parametersRoot_ = nullptr, *parameters_ = nullptr, *parametersWithDeckEffectRoot_ = nullptr,
                     *parametersWithDeckEffect_ = nullptr;
};

class ZombieDeckEffectView final : public PartOf<Widgets::ZombieDeckEffectState> {
public:
    static constexpr const char* kTemplateName = "ZombieDeckEffectView";

protected:
    void Render(Widgets::ZombieDeckEffectState& state) override;
};

class ZombieCardUpgradeWindowView final : public PartOf<Widgets::ZombieCardUpgradeWindowState> {
public:
    static constexpr const char* kTemplateName = "ZombieCardUpgradeWindowView";

protected:
    void Awake() override;
    void Render(Widgets::ZombieCardUpgradeWindowState& state) override;

private:
    std::vector<hm::ui::ViewNode*> parts_;
    hm::ui::ViewNode *result_ = nullptr, *parameters_ = nullptr;
};

}  // namespace BWK::Hollowmere::UI::Code::Views
