#pragma once
// The states of the chest reveal (ChestRevealWidgets.h) and of the resource card
// (ResourceCardWidget, ui/features/cards/RewardCardWidgets.h).
//
//   ChestState                     the backdrop; sends "navigation" chest/open when made and
//                                  chest/close when disposed
//   ChestResourceCardDropState     ItemKey = ResourceKey, Style "Resource", Preview a
//                                  ResourceCardWidget(key, compact amount text), Counter below
//   ChestZombieCardDropState       ItemKey = ZombieCardKey, Style the card's rarity (1 .. 7),
//                                  Preview a ZombieCardWidget(key, points), Counter below
//   ChestMegaKnightCardDropState   ItemKey = CardKey, Style the card's rank, Preview a
//                                  MegaKnightPreviewCardWidget(key, rank, level 0), no counter
//   ResourceCardState              Style = the resource key, Amount = the widget's text
//   the two counter states         the widget's fields, as they are
//
// The three reward popups make their preview and counter children when they are made, and close
// themselves (`OnClose`) when they are mounted while the autoplay flag is on, so the unlocking
// flow runs through the rewards without waiting for taps. `Close` runs `OnClose` when it is set.
//
// Counters read the models once, when the counter is built, so each shows the change from what
// was held then (the flow credits the reward only after its popup closed):
//   "currency"       ChestResourceCardCounterWidget from the currency's amount to amount + reward,
//                    icon shown, compact big-number texts
//   "hard_currency"  the same from the hard currency's amount, whole numbers
//   other types      nothing
//   zombie card      ChestZombieCardCounterWidget from the card's points to points + reward, of
//                    `PointsForRankUp`, the upgrade mark allowed while the card is below its
//                    maximum rank and the points reach the next rank
// Each counter is wrapped in a container that fills the popup's counter panel. An unknown
// currency, gem or card key fails the child with the table model's missing-key error (logged; the
// popup shows without it and can still be closed).

#include <functional>
#include <string>

#include "foundation/drops/DropAmountType.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/numeric/BigDouble.h"
#include "meta/economy/CurrenciesModel.h"
#include "meta/economy/HardCurrencyModel.h"
#include "meta/progression/ZombieCardsModel.h"
#include "platform/ui/core/State.h"
#include "platform/ui/views/ViewState.h"
#include "ui/features/cards/RewardCardWidgets.h"
#include "ui/features/chests/ChestRevealWidgets.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class IChestState {
public:
    virtual ~IChestState() = default;
};

class ChestState final : public hm::ui::ViewState<ChestWidget>, public IChestState {
public:
    static constexpr const char* kRoute = "chest";
    using ViewState::ViewState;
    void InitState() override;
    void Dispose() override;
};

// What the popup view shows of a reward popup.
class IChestDropState {
public:
    virtual ~IChestDropState() = default;
    virtual std::string ItemKey() const = 0;
    virtual std::string Style() const = 0;
    virtual const hm::ui::ChildState& Preview() const = 0;
    virtual const hm::ui::ChildState& Counter() const = 0;
    virtual void Close() = 0;
};

// The part the three reward popups share: the two children, the autoplay close and `Close`.
template <class TWidget>
class ChestDropState : public hm::ui::ViewState<TWidget>, public IChestDropState {
public:
    ChestDropState(hm::ui::ViewReference view, Skerrow::Globals::GlobalVariableBool& autoPlayFeature)
        : hm::ui::ViewState<TWidget>(std::move(view)),
          autoPlayFeature_(autoPlayFeature),
          preview_(this->CreateChild([this](hm::ui::BuildContext&) { return BuildPreview(); })),
          counter_(this->CreateChild([this](hm::ui::BuildContext&) { return BuildCounter(); })) {}

    void InitState() override;
    const hm::ui::ChildState& Preview() const override { return preview_; }
    const hm::ui::ChildState& Counter() const override { return counter_; }
    void Close() override;

protected:
    virtual hm::ui::WidgetPtr BuildPreview() = 0;
    virtual hm::ui::WidgetPtr BuildCounter() = 0;

private:
    Skerrow::Globals::GlobalVariableBool& autoPlayFeature_;
    hm::ui::ChildState& preview_;
    hm::ui::ChildState& counter_;
};

class ChestResourceCardDropState final : public ChestDropState<ChestResourceCardDropWidget> {
public:
    static constexpr const char* kStyle = "Resource";

    ChestResourceCardDropState(hm::ui::ViewReference view, Skerrow::Globals::GlobalVariableBool& autoPlayFeature,
                               const ECS::Code::Currencies::CurrenciesModel& currencies,
                               const ECS::Code::Currencies::HardCurrenciesModel& hardCurrencies)
        : ChestDropState(std::move(view), autoPlayFeature), currencies_(currencies), hardCurrencies_(hardCurrencies) {}

    std::string ItemKey() const override { return Widget().ResourceKey; }
    std::string Style() const override { return kStyle; }

protected:
    hm::ui::WidgetPtr BuildPreview() override;
    hm::ui::WidgetPtr BuildCounter() override;

private:
    const ECS::Code::Currencies::CurrenciesModel& currencies_;
    const ECS::Code::Currencies::HardCurrenciesModel& hardCurrencies_;
};

class ChestZombieCardDropState final : public ChestDropState<ChestZombieCardDropWidget> {
public:
    ChestZombieCardDropState(const ECS::Code::ZombieCollection::ZombieCardsModel& zombieCards, hm::ui::ViewReference view,
                             Skerrow::Globals::GlobalVariableBool& autoPlayFeature)
        : ChestDropState(std::move(view), autoPlayFeature), zombieCards_(zombieCards) {}

    std::string ItemKey() const override { return Widget().ZombieCardKey; }
    // Throws the card model's missing-key error for an unknown card.
    std::string Style() const override;

protected:
    hm::ui::WidgetPtr BuildPreview() override;
    hm::ui::WidgetPtr BuildCounter() override;

private:
    const ECS::Code::ZombieCollection::ZombieCardsModel& zombieCards_;
};

class ChestMegaKnightCardDropState final : public ChestDropState<ChestMegaKnightCardDropWidget> {
public:
    using ChestDropState::ChestDropState;

    std::string ItemKey() const override { return Widget().CardKey; }
    std::string Style() const override { return std::to_string(Widget().CardRank); }

protected:
    hm::ui::WidgetPtr BuildPreview() override;
    hm::ui::WidgetPtr BuildCounter() override;
};

class IResourceCardState {
public:
    virtual ~IResourceCardState() = default;
    virtual std::string Style() const = 0;
    virtual std::string Amount() const = 0;
};

class ResourceCardState final : public hm::ui::ViewState<ResourceCardWidget>, public IResourceCardState {
public:
    using ViewState::ViewState;
    std::string Style() const override { return Widget().ResourceKey; }
    std::string Amount() const override { return Widget().Amount; }
};

class IChestResourceCardCounterState {
public:
    virtual ~IChestResourceCardCounterState() = default;
    virtual std::string CurrencyKey() const = 0;
    virtual Skerrow::Numeric::BigDouble Amount() const = 0;
    virtual Skerrow::Numeric::BigDouble PrevAmount() const = 0;
    virtual bool ShowIcon() const = 0;
    virtual Velloran::DropSystem::DropAmountType DropType() const = 0;
};

class ChestResourceCardCounterState final : public hm::ui::ViewState<ChestResourceCardCounterWidget>,
                                            public IChestResourceCardCounterState {
public:
    using ViewState::ViewState;
    std::string CurrencyKey() const override { return Widget().CurrencyKey; }
    Skerrow::Numeric::BigDouble Amount() const override { return Widget().Amount; }
    Skerrow::Numeric::BigDouble PrevAmount() const override { return Widget().PrevAmount; }
    bool ShowIcon() const override { return Widget().ShowIcon; }
    Velloran::DropSystem::DropAmountType DropType() const override { return Widget().DropType; }
};

class IChestZombieCardCounterState {
public:
    virtual ~IChestZombieCardCounterState() = default;
    virtual std::int32_t Amount() const = 0;
    virtual std::int32_t PrevAmount() const = 0;
    virtual std::int32_t MaxAmount() const = 0;
    virtual bool ShowNotification() const = 0;
};

class ChestZombieCardCounterState final : public hm::ui::ViewState<ChestZombieCardCounterWidget>,
                                          public IChestZombieCardCounterState {
public:
    using ViewState::ViewState;
    std::int32_t Amount() const override { return Widget().Amount; }
    std::int32_t PrevAmount() const override { return Widget().PrevAmount; }
    std::int32_t MaxAmount() const override { return Widget().Max; }
    bool ShowNotification() const override { return Widget().ShowNotification; }
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
