#pragma once
// The champion's popups and the hero selection screen (MegaKnightWidgets.h).
//
// MegaKnightMergeProcessState: the merge pick as it stands when the popup opens (its first card's
//   key, rank and level): three part cards at that rank, the result card one rank up and the rows
//   that count each item boost from one rank to the next. `Close` merges, raises the merge event
//   (only when the merge happened) and completes the popup.
//   "navigation" mega_knight_merge_process open / close.
// MegaKnightCardInfoState: one item card: its key, level, rank ("RarityStyle") and slot
//   ("CategoryStyle") styles, icon and its boost rows at its rank. Item levels are fixed: `MaxLevel`
//   holds and `Upgrade` does nothing. "navigation" mega_knight_card_info open / close.
// MegaKnightSelectHeroState: the hero the hero type system previews (the active hero while it
//   previews none): its unit's stats, its rank and points, whether it is the active hero
//   (`Selected`) or above the current level (`Locked`), and one hero tile per champion unit
//   ("mega_knight" behaviour) in unit table order. `SelectHero` makes the previewed hero the
//   active one and requests a save (nothing while it is locked); `Close` previews the active hero
//   again and raises `OnClose`. Clicks go to placement "mega_knight_select".
// MegaKnightHeroState: a hero tile; `Select` previews its hero.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/numeric/BigDouble.h"
#include "meta/champion/MegaKnightEvents.h"
#include "meta/champion/MegaKnightSystems.h"
#include "meta/models/units/UnitsModel.h"
#include "platform/ui/views/ViewState.h"
#include "ui/features/champion/MegaKnightStates.h"
#include "ui/features/champion/MegaKnightWidgets.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

using MegaKnight::MegaKnightInventoryModel;

class MegaKnightMergeProcessState final : public hm::ui::ViewState<MegaKnightMergeProcessWidget> {
public:
    static constexpr std::size_t kParts = MegaKnightInventoryModel::CARD_COUNT_TO_MERGE;
    static constexpr float kWidth = 750;  // layout units

    MegaKnightMergeProcessState(hm::ui::ViewReference view, MegaKnightInventoryModel& model,
                                ECS::Code::MegaKnight::MegaKnightMergeEquipmentEvent* mergeEvent);
    void InitState() override;
    void Dispose() override;

    const std::array<hm::ui::ChildState*, kParts>& Parts() const { return parts_; }
    const hm::ui::ChildState& Result() const { return *result_; }
    const hm::ui::ChildState& Parameters() const { return *parameters_; }
    void Close();

    // The preview taken at creation; `HasPreview` is false for an empty pick.
    bool HasPreview() const { return hasPreview_; }
    const std::string& CardKey() const { return cardKey_; }
    std::int32_t CardRank() const { return cardRank_; }
    std::int32_t NextRank() const { return nextRank_; }

private:
    hm::ui::WidgetPtr Card(std::int32_t rank) const;

    MegaKnightInventoryModel& model_;
    ECS::Code::MegaKnight::MegaKnightMergeEquipmentEvent* mergeEvent_;
    bool hasPreview_ = false;
    std::string cardKey_;
    std::int32_t cardRank_ = 0, nextRank_ = 0, level_ = 0;
    std::array<hm::ui::ChildState*, kParts> parts_{};
    hm::ui::ChildState* result_ = nullptr;
    hm::ui::ChildState* parameters_ = nullptr;
};

class MegaKnightCardInfoState final : public hm::ui::ViewState<MegaKnightCardInfoWidget> {
public:
    static constexpr float kWidth = 750;  // layout units

    MegaKnightCardInfoState(hm::ui::ViewReference view, MegaKnightInventoryModel& model);
    void InitState() override;
    void Dispose() override;

    std::string ItemKey() const { return Row().key; }
    std::int32_t Level() const { return Widget().CardLevel; }
    std::string RarityStyle() const { return std::to_string(Widget().CardRank); }
    std::string CategoryStyle() const;
    bool MaxLevel() const { return true; }
    bool UseUpgrades() const { return false; }
    std::string Icon() const { return Row().icon; }
    const hm::ui::ChildState& Parameters() const { return parameters_; }
    void Close();
    void Upgrade() {}

private:
    ECS::Code::MegaKnight::MegaKnightInventoryItemDefComponent Row() const { return model_.GetItemDef(Widget().CardKey); }

    MegaKnightInventoryModel& model_;
    hm::ui::ChildState& parameters_;
};

class MegaKnightSelectHeroState final : public hm::ui::ViewState<MegaKnightSelectHeroWidget>,
                                        public MegaKnightHeroStats<MegaKnightSelectHeroState> {
public:
    using BigDouble = Skerrow::Numeric::BigDouble;
    static constexpr const char* kPlacement = "mega_knight_select";
    static constexpr const char* kHeroBehaviour = "mega_knight";
    static constexpr float kWidth = 750;  // layout units

    struct Inputs {
        const ECS::Code::Units::UnitsModel* units = nullptr;
        MegaKnightInventoryModel* model = nullptr;  // the hero rows' lookup
        ECS::Code::MegaKnight::HeroesTypeSystem* heroes = nullptr;
        Skerrow::Globals::GlobalVariableString* heroKey = nullptr;
        // The zero-based index of the current campaign level (reactive).
        std::function<std::int32_t()> currentLevelIndex{};
    };

    // Throws hm::core::InvalidOperationException when an input is missing.
    MegaKnightSelectHeroState(hm::ui::ViewReference view, Inputs inputs);

    const ECS::Code::Units::UnitModel& HeroUnit() const { return in_.units->Get(UnitKey()); }
    std::int32_t Rank() const;
    std::int32_t UnlockLevel() const { return Hero().requiredLevel; }
    BigDouble Points() const;
    BigDouble TotalPoints() const { return Hero().GetTotalPoints(); }
    const hm::ui::ChildState& HeroesState() const { return heroesState_; }
    bool Selected() const { return UnitKey() == in_.heroKey->Value(); }
    bool Locked() const { return in_.currentLevelIndex() + 1 < UnlockLevel(); }
    // The previewed hero.
    std::string UnitKey() const;
    void Close();
    void SelectHero();

private:
    ECS::Code::MegaKnight::MegaKnightDefComponent Hero() const { return in_.model->GetHeroDef(UnitKey()); }
    hm::ui::WidgetPtr BuildHeroes();

    Inputs in_;
    hm::ui::ChildState& heroesState_;
};

class MegaKnightHeroState final : public hm::ui::ViewState<MegaKnightHeroWidget> {
public:
    MegaKnightHeroState(hm::ui::ViewReference view, ECS::Code::MegaKnight::HeroesTypeSystem& heroes)
        : ViewState(std::move(view)), heroes_(heroes) {}
    std::string Style() const { return Widget().HeroKey; }
    bool Selected() const { return Widget().HeroKey == heroes_.SelectedHero(); }
    bool Locked() const { return Widget().Locked; }
    void Select();

private:
    ECS::Code::MegaKnight::HeroesTypeSystem& heroes_;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
