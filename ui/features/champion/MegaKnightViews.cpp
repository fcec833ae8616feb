/*
 * Draws the champion item screens: each view copies values from its state into a template's
 * variables, style slots and nodes, and RegisterMegaKnightScreens ties widgets to the states and
 * views that serve them. StyledView is the shared base; its Awake builds the style set and
 * variable context, then calls Bind, where a view hooks up its buttons and caches nodes. Render
 * then reads the state and pushes everything out again, hosting child states in the cached nodes.
 * Data flows from state to view in Render, and control flows back through OnClick, which calls a
 * method of the current state. The views hold node pointers but no screen data.
 */
#include "ui/features/champion/MegaKnightViews.h"

#include <algorithm>
#include <array>
#include <memory>

#include "foundation/numeric/BigString.h"
#include "foundation/styles/StyleContext.h"
#include "foundation/styles/ViewStyleSet.h"
#include "platform/core/Log.h"
#include "platform/ui/views/View.h"
#include "ui/app/modules/UiViewTemplates.h"
#include "ui/app/widgets/ViewStyles.h"
#include "ui/features/champion/MegaKnightScreenStates.h"
#include "ui/features/champion/MegaKnightStates.h"

namespace BWK::Hollowmere::UI::Code::Views {
namespace {

using hm::ui::NodeKind;
using Skerrow::Numeric::BigDouble;
using Velloran::StyleComponents::StyleContext;
using Velloran::StyleComponents::ViewStyleSet;
using namespace Widgets;

constexpr const char* kDefaultStyle = "Default";

// Turns a hero number into display text through BigString, so the stats and the points share one
// number format.
std::string Short(const BigDouble& value) { return Skerrow::Numeric::BigString::ToString(value); }

// The rank progress: full at the top rank (nothing more to earn).
float ProgressFill(const BigDouble& points, const BigDouble& total) {
    // The total is tested before the division, so a zero total gives a full bar instead of a
    // division by zero. With 30 points of 120 the result is 0.25; with a total of 0 it is 1.
    return total <= BigDouble::Zero ? 1.0f : static_cast<float>((points / total).ToDoubleUnsafe());
}

// Accepts null, so callers can pass FindNode's result straight in and a template may leave the
// node out. A node already in the wanted state is not touched, so repeated renders don't set it
// again.
void SetActive(hm::ui::ViewNode* node, bool active) {
    if (node != nullptr && node->Active() != active) node->SetActive(active);
}

// The template's slot hosts "slot0", "slot1" ...: as many as it has, at most `count`.
std::vector<hm::ui::ViewNode*> SlotHosts(const hm::ui::View& view, hm::ui::ViewNode& root, std::size_t count) {
    std::vector<hm::ui::ViewNode*> hosts;
    for (std::size_t i = 0; i < count; ++i) {
        hm::ui::ViewNode* host = root.Find("slot" + std::to_string(i));
        // Stops at the first missing number, which keeps a host's index in the list equal to its
        // slot number. A template with slot0, slot1 and slot3 yields two hosts, and slot3 is not
        // used.
        if (host == nullptr) break;
        hosts.push_back(host);
    }
    (void)view;
    return hosts;
}

// Only reports a mismatch; the callers go on and show as many children as both sides have. It runs
// inside Render, so a template that is short of hosts logs again on each render. Six slots in the
// state and four hosts log "6 != 4".
void CheckSlots(const char* viewName, std::size_t state, std::size_t shown) {
    if (state != shown)
        hm::core::Log::Error("Wrong slots count in " + std::string(viewName) + ": " + std::to_string(state) +
                             " != " + std::to_string(shown));
}

// A view with one style context and the style set of its root.
template <class TState>
class StyledView : public hm::ui::ViewOf<TState> {
protected:
    // Both members are made before Bind runs, so a subclass can already use Apply and Set there.
    // Subclasses override Bind rather than Awake, which keeps this order for all of them.
    void Awake() override {
        styles_ = StylesWithSlot(this->Root());
        context_ = std::make_unique<StyleContext>(this->Context(), this->Name());
        Bind();
    }
    virtual void Bind() {}
    void Apply(const char* slot, const std::string& style) {
        // Asks Find first, so a style slot that the template doesn't define is skipped and the
        // other slots are still applied.
        if (styles_->Find(slot) != nullptr) styles_->Get(slot).Apply(style, false);
    }
    void Set(std::string_view key, std::string_view value) { context_->SetVariable(key, value); }
    // The hero's stats, rank and points (the equipment panel and the hero selection).
    template <class THero>
    void SetHeroStats(const THero& state) {
        // THero needs no common base, just these ten getters. The equipment state gets the seven
        // stats from MegaKnightHeroStats and supplies points, total and rank itself.
        Set("health", Short(state.Health()));
        Set("regen", Short(state.Regen()));
        Set("damage", Short(state.Damage()));
        Set("speed", Short(state.Speed()));
        Set("attack_speed", Short(state.AttackSpeed()));
        Set("crit_probability", Short(state.CritProbability()));
        Set("crit_multiplier", Short(state.CritMultiplier()));
        Set("points", Short(state.Points()));
        Set("total_points", Short(state.TotalPoints()));
        // The rank is a plain integer, so it is printed in full rather than passed through Short.
        Set("rank", std::to_string(state.Rank()));
    }
    void OnClick(const char* button, void (TState::*action)()) {
        // A button that the template lacks is skipped without an error, which lets one view class
        // serve templates with fewer buttons.
        if (hm::ui::ViewNode* node = this->FindNode(button)) {
            node->OnClick().Subscribe([this, action] {
                // The state is fetched at the moment of the click, not captured when the button is
                // bound, because Bind runs without a state. A click while there is no current
                // state does nothing.
                if (TState* state = this->Current()) (state->*action)();
            });
        }
    }

    // Null until Awake has run; Apply and Set dereference these two members without a check, so
    // neither may be called earlier.
    std::unique_ptr<ViewStyleSet> styles_;
    std::unique_ptr<StyleContext> context_;
};

class MegaKnightInventoryView final : public StyledView<MegaKnightInventoryState> {
    void Bind() override {
        OnClick("closeButton", &MegaKnightInventoryState::Close);
        // Node returns a reference, so the pointer kept here is used in Render without a null
        // check, unlike the optional nodes found with FindNode.
        content_ = &Node("contentPanel", NodeKind::Host);
    }
    void Render(MegaKnightInventoryState& state) override {
        Apply("style", kDefaultStyle);
        Show(*content_, state.Content());
    }
    hm::ui::ViewNode* content_ = nullptr;
};

class MegaKnightCardsHeaderView final : public StyledView<MegaKnightCardsHeaderState> {
    void Bind() override {
        OnClick("sortButton", &MegaKnightCardsHeaderState::Sort);
        OnClick("filterButton", &MegaKnightCardsHeaderState::Filter);
    }
    void Render(MegaKnightCardsHeaderState& state) override {
        Apply("style", kDefaultStyle);
        // The state's text is used directly as the style name, so the template's styles must match
        // what FilterStyle and SortStyle return, such as "All" or "Rank".
        Apply("filterStyle", state.FilterStyle());
        Apply("sortStyle", state.SortStyle());
    }
};

class MegaKnightEquipmentView final : public StyledView<MegaKnightEquipmentState> {
    void Bind() override {
        OnClick("mergeButton", &MegaKnightEquipmentState::Merge);
        OnClick("selectHeroButton", &MegaKnightEquipmentState::SelectHero);
        slots_ = SlotHosts(*this, Root(), MegaKnightEquipmentState::kSlots);
        for (std::size_t i = 0; i < MegaKnightEquipmentState::kSlots; ++i)
            if (hm::ui::ViewNode* marker = FindNode("notify" + std::to_string(i))) markers_.push_back(marker);
        progress_ = FindNode("rankProgress");
    }
    void Render(MegaKnightEquipmentState& state) override {
        // The click handler is bound in Bind whatever this switch says; hiding the button is what
        // keeps the hero selection out of reach here.
        SetActive(FindNode("selectHeroButton"), state.CanSelectHero());
        SetHeroStats(state);
        Set("hero", state.HeroKey());
        Apply("style", kDefaultStyle);
        if (progress_ != nullptr) {
            // The range matches ProgressFill, which returns a fraction of the total and not a
            // number of points.
            progress_->SetRange(0, 1);
            progress_->SetValue(ProgressFill(state.Points(), state.TotalPoints()));
        }
        CheckSlots("MegaKnightEquipmentView", state.Slots().size(), slots_.size());
        // Host i shows the child of slot i. The smaller of the two sizes bounds the loop, so a
        // template with fewer hosts shows its first slots and nothing is read past either end.
        for (std::size_t i = 0; i < std::min(slots_.size(), state.Slots().size()); ++i) Show(*slots_[i], *state.Slots()[i]);
        // Notifications returns a fresh array by value, so it is called once here and not once per
        // marker.
        const auto notifications = state.Notifications();
        for (std::size_t i = 0; i < std::min(markers_.size(), notifications.size()); ++i) SetActive(markers_[i], notifications[i]);
        SetActive(FindNode("mergeNotify"), state.MergeNotification());
        // The progress bar and the name text exclude each other. ProgressBarVisible returns true
        // for this state, so the bar shows and the name stays hidden.
        SetActive(FindNode("progressBar"), state.ProgressBarVisible());
        SetActive(FindNode("nameText"), !state.ProgressBarVisible());
    }
    std::vector<hm::ui::ViewNode*> slots_, markers_;
    hm::ui::ViewNode* progress_ = nullptr;
};

class MegaKnightMergeView final : public StyledView<MegaKnightMergeState> {
    void Bind() override {
        OnClick("mergeButton", &MegaKnightMergeState::Merge);
        OnClick("cancelButton", &MegaKnightMergeState::Cancel);
        slots_ = SlotHosts(*this, Root(), MegaKnightMergeState::kSlots);
    }
    void Render(MegaKnightMergeState& state) override {
        Apply("style", kDefaultStyle);
        CheckSlots("MegaKnightMergeView", state.Slots().size(), slots_.size());
        for (std::size_t i = 0; i < std::min(slots_.size(), state.Slots().size()); ++i) Show(*slots_[i], *state.Slots()[i]);
        // The button stays visible but can't be pressed until the model reports that the pick can
        // be merged.
        if (hm::ui::ViewNode* merge = FindNode("mergeButton")) merge->SetInteractable(state.CanMerge());
    }
    std::vector<hm::ui::ViewNode*> slots_;
};

class MegaKnightMergeProcessView final : public StyledView<MegaKnightMergeProcessState> {
    void Bind() override {
        OnClick("closeButton", &MegaKnightMergeProcessState::Close);
        // The same rule as SlotHosts under another prefix: the search ends at the first missing
        // part, so an index in parts_ equals the part's number.
        for (std::size_t i = 0; i < MegaKnightMergeProcessState::kParts; ++i) {
            hm::ui::ViewNode* host = FindNode("part" + std::to_string(i));
            if (host == nullptr) break;
            parts_.push_back(host);
        }
        result_ = FindNode("result");
        parameters_ = FindNode("parametersPanel");
    }
    void Render(MegaKnightMergeProcessState& state) override {
        Apply("style", kDefaultStyle);
        CheckSlots("MegaKnightMergeProcessView", state.Parts().size(), parts_.size());
        for (std::size_t i = 0; i < std::min(parts_.size(), state.Parts().size()); ++i) Show(*parts_[i], *state.Parts()[i]);
        // The result and the parameters panel are optional in this template; whichever is missing
        // is left out and the rest still renders.
        if (result_ != nullptr) Show(*result_, state.Result());
        if (parameters_ != nullptr) Show(*parameters_, state.Parameters());
    }
    std::vector<hm::ui::ViewNode*> parts_;
    hm::ui::ViewNode* result_ = nullptr;
    hm::ui::ViewNode* parameters_ = nullptr;
};

class MegaKnightCardInfoView final : public StyledView<MegaKnightCardInfoState> {
    void Bind() override {
        // Every close button of the template closes (the backdrop and the cross).
        for (const char* name : {"closeButton", "backdropButton"}) OnClick(name, &MegaKnightCardInfoState::Close);
        OnClick("upgradeButton", &MegaKnightCardInfoState::Upgrade);
        parameters_ = &Node("parametersPanel", NodeKind::Host);
    }
    void Render(MegaKnightCardInfoState& state) override {
        Set("item_key", state.ItemKey());
        // Levels count from zero in the state and from one on screen, so level 0 reads "1".
        Set("level", std::to_string(state.Level() + 1));
        // No price and no upgrade kind while the level is fixed.
        Set("price", "");
        Set("type", "");
        Apply("rarityStyle", state.RarityStyle());
        Apply("categoryStyle", state.CategoryStyle());
        if (hm::ui::ViewNode* icon = FindNode("icon")) icon->SetSprite(state.Icon());
        // The maximum-level group and the purchase group are opposites, so exactly one of them is
        // active. The upgrades group follows its own flag and can go with either.
        SetActive(FindNode("maxLevelGroup"), state.MaxLevel());
        SetActive(FindNode("upgradesGroup"), state.UseUpgrades());
        SetActive(FindNode("purchaseGroup"), !state.MaxLevel());
        SetActive(FindNode("missingCurrencyGroup"), false);
        Show(*parameters_, state.Parameters());
    }
    hm::ui::ViewNode* parameters_ = nullptr;
};

class MegaKnightSelectHeroView final : public StyledView<MegaKnightSelectHeroState> {
    void Bind() override {
        OnClick("closeButton", &MegaKnightSelectHeroState::Close);
        OnClick("selectButton", &MegaKnightSelectHeroState::SelectHero);
        heroes_ = &Node("heroesPanel", NodeKind::Host);
        progress_ = FindNode("rankProgress");
    }
    void Render(MegaKnightSelectHeroState& state) override {
        SetHeroStats(state);
        Set("unit_key", state.UnitKey());
        Set("level", std::to_string(state.UnlockLevel()));
        Apply("style", kDefaultStyle);
        // The portrait stands in for the hero render: one look per hero key.
        Apply("portraitStyle", state.UnitKey());
        Show(*heroes_, state.HeroesState());
        if (progress_ != nullptr) {
            progress_->SetRange(0, 1);
            progress_->SetValue(ProgressFill(state.Points(), state.TotalPoints()));
        }
        // The select button shows only for a hero that is neither selected nor locked. The two
        // texts follow their own flags, so a locked hero shows the locked text and no button.
        SetActive(FindNode("selectButton"), !state.Selected() && !state.Locked());
        SetActive(FindNode("lockedText"), state.Locked());
        SetActive(FindNode("selectedText"), state.Selected());
    }
    hm::ui::ViewNode* heroes_ = nullptr;
    hm::ui::ViewNode* progress_ = nullptr;
};

class MegaKnightHeroView final : public StyledView<MegaKnightHeroState> {
    void Bind() override { OnClick("selectButton", &MegaKnightHeroState::Select); }
    void Render(MegaKnightHeroState& state) override {
        Apply("style", state.Style());
        // Only the selected hero's button is disabled. A locked hero gets the lock image but can
        // still be pressed, and the press reaches the state's Select.
        if (hm::ui::ViewNode* button = FindNode("selectButton")) button->SetInteractable(!state.Selected());
        SetActive(FindNode("selectedImage"), state.Selected());
        SetActive(FindNode("lockImage"), state.Locked());
    }
};

// Written against the interface, so this one class draws the inventory tile and both kinds of
// preview card; they differ in the state behind it and in the template.
class MegaKnightCardView final : public StyledView<IMegaKnightCardState> {
    void Bind() override {
        // The actions are virtual, so a press runs the tile's override. The preview states don't
        // override them and end in the interface's empty bodies, so a button left in their
        // template does nothing.
        OnClick("selectButton", &IMegaKnightCardState::Select);
        OnClick("useButton", &IMegaKnightCardState::Use);
        OnClick("removeButton", &IMegaKnightCardState::Remove);
        OnClick("infoButton", &IMegaKnightCardState::Info);
    }
    void Render(IMegaKnightCardState& state) override {
        Set("card_key", state.CardKey());
        Set("level", std::to_string(state.Level() + 1));
        Apply("style", state.Style());
        SetActive(FindNode("selectedGroup"), state.Selected());
        SetActive(FindNode("disabledGroup"), state.Disabled());
        // Remove and use swap places: a worn card offers only removal, any other card only use.
        SetActive(FindNode("removeButton"), state.Equipped());
        SetActive(FindNode("useButton"), !state.Equipped());
        if (hm::ui::ViewNode* icon = FindNode("icon")) icon->SetSprite(state.Icon());
        SetActive(FindNode("notifyMarker"), state.Notify());
        // UseUpgrades is false by default and neither the tile nor the preview cards override it,
        // so the level group stays hidden even though "level" is set above.
        SetActive(FindNode("levelGroup"), state.UseUpgrades());
    }
};

class MegaKnightLockedSlotView final : public StyledView<MegaKnightLockedSlotState> {
    void Render(MegaKnightLockedSlotState& state) override {
        Set("required_rank", std::to_string(state.RequiredRank()));
        Apply("style", kDefaultStyle);
    }
};

class MegaKnightStoreCardView final : public StyledView<MegaKnightStoreCardState> {
    void Render(MegaKnightStoreCardState& state) override {
        Set("count", std::to_string(state.Count()));
        Apply("style", state.Style());
    }
};

template <class TView>
hm::ui::ViewReference View(const std::string& name) {
    // The template is looked up by name when registration runs, not when a widget is first shown,
    // so the templates must be available by then.
    return hm::ui::ViewReference::Of<TView>(UiViewTemplates::Get(name));
}

}  // namespace

void RegisterMegaKnightScreens(const MegaKnightScreenInputs& in, const MegaKnightViewNames& views) {
    using hm::ui::StateProvider;
    // The model is required and is dereferenced at once. The factories below keep a reference to
    // it, so it must outlive them.
    MegaKnight::MegaKnightInventoryModel& model = *in.model;
    const auto inventory = View<MegaKnightInventoryView>(views.inventoryView);
    // Capturing the local reference by reference binds to the model object itself, so the factory
    // remains valid after this function returns. The view reference and the heroes pointer are
    // copied.
    StateProvider::Register<MegaKnightInventoryWidget>(
        [inventory, &model, heroes = in.heroes] { return std::make_unique<MegaKnightInventoryState>(inventory, model, heroes); });
    const auto header = View<MegaKnightCardsHeaderView>(views.cardsHeaderView);
    StateProvider::Register<MegaKnightCardsHeaderWidget>(
        [header, &model] { return std::make_unique<MegaKnightCardsHeaderState>(header, model); });
    const auto equipment = View<MegaKnightEquipmentView>(views.equipmentView);
    // Copies the whole input struct into the factory, since the caller's struct may be gone when a
    // panel is made. The units and hero key pointers are dereferenced only at that point and must
    // not be null then.
    StateProvider::Register<MegaKnightEquipmentWidget>([equipment, &model, in] {
        return std::make_unique<MegaKnightEquipmentState>(equipment, *in.units, model, in.heroes, *in.heroKey, in.canSelectHero);
    });
    const auto merge = View<MegaKnightMergeView>(views.mergeView);
    StateProvider::Register<MegaKnightMergeWidget>([merge, &model] { return std::make_unique<MegaKnightMergeState>(merge, model); });
    const auto mergeProcess = View<MegaKnightMergeProcessView>(views.mergeProcessView);
    // The event is optional, so it is handed on as a pointer and may be null.
    StateProvider::Register<MegaKnightMergeProcessWidget>([mergeProcess, &model, event = in.mergeEvent] {
        return std::make_unique<MegaKnightMergeProcessState>(mergeProcess, model, event);
    });
    const auto cardInfo = View<MegaKnightCardInfoView>(views.cardInfoView);
    StateProvider::Register<MegaKnightCardInfoWidget>(
        [cardInfo, &model] { return std::make_unique<MegaKnightCardInfoState>(cardInfo, model); });
    const auto selectHero = View<MegaKnightSelectHeroView>(views.selectHeroView);
    StateProvider::Register<MegaKnightSelectHeroWidget>([selectHero, in] {
        return std::make_unique<MegaKnightSelectHeroState>(
            selectHero, MegaKnightSelectHeroState::Inputs{.units = in.units,
                                                          .model = in.model,
                                                          .heroes = in.heroes,
                                                          .heroKey = in.heroKey,
                                                          .currentLevelIndex = in.currentLevelIndex});
    });
    // MegaKnightHeroState takes the heroes system by reference, so its widget is registered only
    // when there is one. The other states that use the system take a pointer and are registered
    // either way.
    if (in.heroes != nullptr) {
        const auto hero = View<MegaKnightHeroView>(views.heroView);
        StateProvider::Register<MegaKnightHeroWidget>(
            [hero, heroes = in.heroes] { return std::make_unique<MegaKnightHeroState>(hero, *heroes); });
    }
    const auto card = View<MegaKnightCardView>(views.cardView);
    StateProvider::Register<MegaKnightCardWidget>([card, &model] { return std::make_unique<MegaKnightCardState>(card, model); });
    // The same view class as the tile with another template; the view skips the buttons that this
    // template doesn't have.
    const auto preview = View<MegaKnightCardView>(views.previewCardView);
    StateProvider::Register<MegaKnightPreviewCardWidget>(
        [preview, &model] { return std::make_unique<MegaKnightPreviewCardState>(preview, model); });
    const auto location = View<MegaKnightCardView>(views.locationCardView);
    StateProvider::Register<LocationMegaKnightPreviewCardWidget>(
        [location, &model] { return std::make_unique<LocationMegaKnightPreviewCardState>(location, model); });
    const auto locked = View<MegaKnightLockedSlotView>(views.lockedSlotView);
    StateProvider::Register<MegaKnightLockedSlotWidget>(
        [locked, &model] { return std::make_unique<MegaKnightLockedSlotState>(locked, model); });
    const auto store = View<MegaKnightStoreCardView>(views.storeCardView);
    // The store card reads its count and rank from its widget, so its factory needs no model.
    StateProvider::Register<MegaKnightStoreCardWidget>([store] { return std::make_unique<MegaKnightStoreCardState>(store); });
}

}  // namespace BWK::Hollowmere::UI::Code::Views
