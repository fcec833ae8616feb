/*
 * Turns the state objects of the zombie card screens into template content and sends button clicks
 * back to them. Awake looks up the nodes a view needs later and subscribes its buttons, and Render
 * then copies the state's values into variables, sprites, child hosts and active flags. Render
 * dereferences the node pointers kept by Awake, so Awake has to run first. Click handlers ask for
 * the current state when the click arrives and do nothing if there is none. The deck view also
 * works every frame, polling the pointer and refreshing its badges outside Render.
 */
#include "ui/features/cards/ZombieCardViews.h"

#include <algorithm>

#include "foundation/numeric/BigString.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

namespace BWK::Hollowmere::UI::Code::Views {

using hm::ui::NodeKind;
using Skerrow::Numeric::BigString;

namespace {

// Style for views whose look does not depend on a card; the card tiles pass the state's rarity
// style instead.
constexpr const char* kDefaultStyle = "Default";

// Whether the primary pointer (the left button, or the first finger) went down / up this frame.
struct PrimaryPointer {
    // Both flags can be true together when a tap begins and ends within one frame.
    bool pressed = false;
    bool released = false;
};

// Merges mouse and touch into one pointer, so callers need not know the input device. Without a
// current engine both flags stay false, which reads as no input.
PrimaryPointer ReadPrimaryPointer() {
    PrimaryPointer pointer;
    hm::engine::Engine* engine = hm::engine::Engine::Current();
    if (!engine) return pointer;
    const hm::engine::Input& input = engine->GetInput();
    pointer.pressed = input.GetMouseButtonDown(0);
    pointer.released = input.GetMouseButtonUp(0);
    for (const hm::engine::Touch& touch : input.Touches()) {
        // Further fingers are ignored, so a second finger cannot start or end the tap of the
        // first.
        if (touch.fingerId != 0) continue;
        pointer.pressed = pointer.pressed || touch.phase == hm::engine::TouchPhase::Began;
        // A cancelled touch counts as a release too, so a press that the system interrupts still
        // gets its matching end.
        pointer.released = pointer.released || touch.phase == hm::engine::TouchPhase::Ended ||
                           touch.phase == hm::engine::TouchPhase::Canceled;
    }
    return pointer;
}

}  // namespace

// Counts up from 0 and stops at the first name not found, which is the loop's only exit. A
// template with slot0, slot1 and slot3 therefore yields two nodes, and slot3 is never reached. The
// result is empty if "<prefix>0" is missing. The index in the vector equals the number in the
// name, which the callers rely on when they pair nodes with data.
std::vector<hm::ui::ViewNode*> NumberedNodes(hm::ui::ViewNode& root, std::string_view prefix) {
    std::vector<hm::ui::ViewNode*> nodes;
    for (int i = 0;; ++i) {
        hm::ui::ViewNode* node = root.Find(std::string(prefix) + std::to_string(i));
        if (!node) return nodes;
        nodes.push_back(node);
    }
}

// ---- The collection and its headers ----

void ZombieCollectionView::Awake() {
    PartOf::Awake();
    Node("closeButton", NodeKind::Button).OnClick().Subscribe([this] {
        if (Current()) Current()->Close();
    });
    content_ = &Node("contentPanel", NodeKind::Host);
}

void ZombieCollectionView::Render(Widgets::ZombieCollectionState& state) {
    ApplyStyle(kDefaultStyle);
    Show(*content_, state.Content());
}

void ZombieCollectionRevealedHeaderView::Awake() {
    PartOf::Awake();
    Node("sortButton", NodeKind::Button).OnClick().Subscribe([this] {
        if (Current()) Current()->Sort();
    });
}

void ZombieCollectionRevealedHeaderView::Render(Widgets::ZombieCollectionRevealedHeaderState& state) {
    SetVariable("cards_revealed", std::to_string(state.CardsRevealed()));
    SetVariable("cards_total", std::to_string(state.CardsTotal()));
    // The sort mode goes to its own named slot, so it changes independently of the view's main
    // style applied next.
    ApplyStyle(state.SortStyle(), "sortStyle");
    ApplyStyle(kDefaultStyle);
}

// ---- The deck ----

void ZombieCollectionDeckView::Awake() {
    PartOf::Awake();
    slots_ = NumberedNodes(Root(), "slot");
    badges_ = NumberedNodes(Root(), "notifyRoot");
    cardToAdd_ = &Node("cardToAddSlot", NodeKind::Host);
    cardAddMode_ = &Node("cardAddModeRoot");
}

void ZombieCollectionDeckView::Render(Widgets::ZombieCollectionDeckState& state) {
    ApplyStyle(kDefaultStyle);
    const std::vector<const hm::ui::ChildState*> cards = state.Cards();
    if (slots_.size() != cards.size() && !loggedSlots_) {
        hm::core::Log::Error("ZombieCollectionDeckView", "Wrong slots count in ZombieCollectionDeckView: " + std::to_string(slots_.size()) +
                                                             " != " + std::to_string(cards.size()));
        // Render can run many times with the same template, so the flag keeps the mismatch from
        // being logged on each pass.
        loggedSlots_ = true;
    }
    // The smaller size bounds both lists: 3 slots and 4 cards fill slot0 to slot2, while 5 slots
    // and 4 cards leave slot4 untouched.
    for (std::size_t i = 0; i < std::min(slots_.size(), cards.size()); ++i) Show(*slots_[i], *cards[i]);
    Show(*cardToAdd_, state.CardToAdd());
    SetActive(*cardAddMode_, state.HasCardToAdd());
}

// Polls the pointer instead of subscribing to a node, because the tap that clears the selection is
// not tied to one button.
void ZombieCollectionDeckView::Update(const hm::ui::UiFrame&) {
    Widgets::ZombieCollectionDeckState* state = Current();
    if (!state) return;
    const PrimaryPointer pointer = ReadPrimaryPointer();
    // The press is reported before the release, so a tap that fits in one frame still reaches
    // TapDeselect in the right order. Each call passes the key selected at that moment, and only a
    // true answer from PointerUp clears the selection.
    if (pointer.pressed) state->TapDeselect().PointerDown(state->SelectedCardKey());
    if (pointer.released && state->TapDeselect().PointerUp(state->SelectedCardKey())) state->DeselectCard();
    const std::array<bool, 4> notify = state->Notify();
    // The size test must come before the index: a fifth badge has i = 4, which is outside the four
    // flags, and is simply hidden.
    for (std::size_t i = 0; i < badges_.size(); ++i) SetActive(*badges_[i], i < notify.size() && notify[i]);
}

// ---- Tiles ----

void ZombieCollectionCardRevealedView::Awake() {
    PartOf::Awake();
    // Connects a button to a state method given as a member pointer, and returns the node so that
    // Awake can keep the buttons Render changes later. The remove and use results are dropped
    // because Render toggles their root nodes instead.
    const auto bind = [this](const char* name, void (Widgets::ZombieCollectionCardRevealedState::*action)()) {
        hm::ui::ViewNode& button = Node(name, NodeKind::Button);
        // The action is captured by value, since the handler outlives this call and its
        // parameters.
        button.OnClick().Subscribe([this, action] {
            if (Current()) (Current()->*action)();
        });
        return &button;
    };
    upgradeButton_ = bind("upgradeButton", &Widgets::ZombieCollectionCardRevealedState::Upgrade);
    infoButton_ = bind("infoButton", &Widgets::ZombieCollectionCardRevealedState::Info);
    selectButton_ = bind("selectButton", &Widgets::ZombieCollectionCardRevealedState::Select);
    bind("removeButton", &Widgets::ZombieCollectionCardRevealedState::Remove);
    bind("useButton", &Widgets::ZombieCollectionCardRevealedState::Use);
    icons_ = NumberedNodes(Root(), "icon");
    upgradeRoots_ = NumberedNodes(Root(), "upgradeAvailableRoot");
    points_ = &Node("pointsSlider", NodeKind::Slider);
    selected_ = &Node("selectedRoot");
    removeRoot_ = &Node("removeButtonRoot");
    useRoot_ = &Node("useButtonRoot");
}

void ZombieCollectionCardRevealedView::Render(Widgets::ZombieCollectionCardRevealedState& state) {
    const std::int32_t points = state.Points(), total = state.TotalPoints();
    const bool upgrade = state.UpgradeAvailable(), inDeck = state.InDeck();
    SetVariable("zombie_key", state.ZombieKey());
    SetVariable("rank", std::to_string(state.Rank()));
    SetVariable("points", std::to_string(points));
    SetVariable("points_total", std::to_string(total));
    SetVariable("cost", BigString::ToString(state.Cost()));
    for (hm::ui::ViewNode* icon : icons_) icon->SetSprite(state.Icon());
    // The bar is clamped but the text is not: 15 of 20 points fills 0.75, while 30 of 20 fills the
    // bar and still reads 30.
    points_->SetValue(Widgets::ZombieCollectionCardRevealedState::PointsFill(points, total));
    for (hm::ui::ViewNode* root : upgradeRoots_) SetActive(*root, upgrade);
    // Exactly one of the two buttons is active, chosen by the same flag that shows the upgrade
    // markers.
    SetActive(*upgradeButton_, upgrade);
    SetActive(*infoButton_, !upgrade);
    selectButton_->SetInteractable(state.Selectable());
    SetActive(*selected_, state.Selected());
    SetActive(*removeRoot_, inDeck);
    SetActive(*useRoot_, !inDeck);
    ApplyStyle(state.Style());
}

void ZombieCollectionCardLockedView::Awake() {
    PartOf::Awake();
    icon_ = &Node("icon", NodeKind::Image);
    selectButton_ = &Node("selectButton", NodeKind::Button);
    selectButton_->OnClick().Subscribe([this] {
        if (Current()) Current()->Select();
    });
    levelRequired_ = &Node("levelRequiredRoot");
    notFound_ = &Node("notFoundRoot");
}

void ZombieCollectionCardLockedView::Render(Widgets::ZombieCollectionCardLockedState& state) {
    const bool reached = state.HasRequiredLevel();
    SetVariable("zombie_key", state.ZombieKey());
    SetVariable("required_level", std::to_string(state.RequiredLevel()));
    icon_->SetSprite(state.Icon());
    // Selectable also requires the level to be reached, so a tile showing its level requirement
    // cannot be clicked.
    selectButton_->SetInteractable(state.Selectable());
    SetActive(*levelRequired_, !reached);
    SetActive(*notFound_, reached);
    ApplyStyle(state.Style());
}

void ZombieCollectionCardUpgradeView::Awake() {
    PartOf::Awake();
    icon_ = &Node("icon", NodeKind::Image);
}

void ZombieCollectionCardUpgradeView::Render(Widgets::ZombieCollectionCardUpgradeState& state) {
    SetVariable("zombie_key", state.ZombieKey());
    // The rank belongs to the widget, so two tiles of the same card can show different ranks side
    // by side.
    SetVariable("rank", std::to_string(state.Rank()));
    SetVariable("cost", BigString::ToString(state.Cost()));
    icon_->SetSprite(state.Icon());
    ApplyStyle(state.Style());
}

void ZombieCardView::Awake() {
    PartOf::Awake();
    icon_ = &Node("icon", NodeKind::Image);
}

// Takes the interface rather than a concrete state, so one view serves both the chest and the
// location tile, whose states are built on different widgets.
void ZombieCardView::Render(Widgets::IZombieCardState& state) {
    SetVariable("amount", std::to_string(state.Amount()));
    icon_->SetSprite(state.Icon());
    ApplyStyle(state.Style());
}

void ZombieStoreCardView::Render(Widgets::ZombieStoreCardState& state) {
    SetVariable("amount", std::to_string(state.Amount()));
    ApplyStyle(state.Style());
}

// ---- The info popup and the rank-up window ----

void ZombieCollectionCardInfoView::Awake() {
    PartOf::Awake();
    // Both nodes close the popup through the same handler.
    for (const char* button : {"closeButton", "bgCloseButton"})
        Node(button, NodeKind::Button).OnClick().Subscribe([this] {
            if (Current()) Current()->Close();
        });
    Node("upgradeButton", NodeKind::Button).OnClick().Subscribe([this] {
        if (Current()) Current()->Upgrade();
    });
    preview_ = &Node("cardPreviewViewPanel", NodeKind::Host);
    deckEffect_ = &Node("deckEffectViewPanel", NodeKind::Host);
    upgradeAvailable_ = &Node("upgradeAvailableRoot");
    upgradeNotAvailable_ = &Node("upgradeNotAvailableRoot");
    parametersRoot_ = &Node("parametersRoot");
    parameters_ = &Node("parametersViewPanel", NodeKind::Host);
    parametersWithDeckEffectRoot_ = &Node("parametersWithDeckEffectRoot");
    parametersWithDeckEffect_ = &Node("parametersWithDeckEffectViewPanel", NodeKind::Host);
}

void ZombieCollectionCardInfoView::Render(Widgets::ZombieCollectionCardInfoState& state) {
    const bool available = state.UpgradeAvailable(), locked = state.UpgradeLocked(), deckEffect = state.HasDeckEffect();
    SetVariable("unit_key", state.UnitKey());
    Show(*preview_, state.CardPreview());
    Show(*deckEffect_, state.DeckEffect());
    // Three outcomes come from two flags: available and not locked shows the first root, neither
    // available nor locked shows the second, and locked hides both.
    SetActive(*upgradeAvailable_, available && !locked);
    SetActive(*upgradeNotAvailable_, !available && !locked);
    SetActive(*parametersRoot_, !deckEffect);
    SetActive(*parametersWithDeckEffectRoot_, deckEffect);
    // The parameters panel lives in one of two hosts, depending on the deck effect. The other host
    // is given null, so a panel from an earlier render with the other layout does not linger
    // there.
    Show(deckEffect ? *parametersWithDeckEffect_ : *parameters_, state.Parameters());
    Show(deckEffect ? *parameters_ : *parametersWithDeckEffect_, nullptr);
    ApplyStyle(state.Style());
}

void ZombieDeckEffectView::Render(Widgets::ZombieDeckEffectState& state) {
    // The template's variable is called "unit_key", but its value is the state's zombie key.
    SetVariable("unit_key", state.ZombieKey());
    ApplyStyle(kDefaultStyle);
}

void ZombieCardUpgradeWindowView::Awake() {
    PartOf::Awake();
    Node("closeButton", NodeKind::Button).OnClick().Subscribe([this] {
        if (Current()) Current()->Close();
    });
    parts_ = NumberedNodes(Root(), "part");
    result_ = &Node("result", NodeKind::Host);
    parameters_ = &Node("parametersViewPanel", NodeKind::Host);
}

void ZombieCardUpgradeWindowView::Render(Widgets::ZombieCardUpgradeWindowState& state) {
    ApplyStyle(kDefaultStyle);
    const std::vector<hm::ui::ChildState*>& parts = state.Parts();
    // Parts beyond the template's panels are not shown; panels beyond the parts stay hidden.
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        // With 3 panels and 2 parts, part0 and part1 are shown, and part2 is deactivated and given
        // null. The repeated size check below keeps the index within the state's list.
        SetActive(*parts_[i], i < parts.size());
        if (i < parts.size())
            Show(*parts_[i], *parts[i]);
        else
            Show(*parts_[i], nullptr);
    }
    Show(*result_, state.Result());
    Show(*parameters_, state.Parameters());
}

}  // namespace BWK::Hollowmere::UI::Code::Views
