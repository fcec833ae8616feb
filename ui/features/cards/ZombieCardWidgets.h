#pragma once
// The zombie card screens: the collection with its deck, the card tiles, the card info popup and
// the rank-up window. The reward tiles (`ZombieCardWidget`, `LocationZombieCardWidget`,
// `ZombieStoreCardWidget`) are in ui/features/cards/RewardCardWidgets.h. Every state comes from
// the state registry (the card collection module registers them, ZombieCardRegistration.h).
//
//   ZombieCollectionWidget                 the full-screen collection (OnClose)
//   ZombieCollectionRevealedHeaderWidget   header of the revealed cards: counts, sort button
//   ZombieCollectionLockedHeaderWidget     header "ToBeFound" or "Locked"
//   ZombieCollectionDeckWidget             the four deck slots and the waiting card
//   ZombieCollectionCardWidget             one card of the collection: the revealed or the
//                                          locked tile, as the card is now
//   ZombieCollectionCardRevealedWidget     a revealed card with its deck actions
//   ZombieCollectionCardLockedWidget       a card still to find, or below its level
//   ZombieCollectionCardUpgradeWidget      a card at a given rank, in the rank-up window
//   ZombieCollectionCardInfoWidget         the info popup of one card (OnClose)
//   ZombieDeckEffectWidget                 the deck-effect panel of the info popup
//   ZombieCardUpgradeWindowWidget          the rank-up window (OnComplete)

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/core/State.h"
#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/Widget.h"
#include "platform/ui/navigation/Route.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

template <class W>
class RegisteredZombieCardWidget : public hm::ui::StatefulWidget {
public:
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<W>(); }
};

class ZombieCollectionWidget final : public RegisteredZombieCardWidget<ZombieCollectionWidget> {
public:
    std::function<void()> OnClose{};
};

class ZombieCollectionRevealedHeaderWidget final : public RegisteredZombieCardWidget<ZombieCollectionRevealedHeaderWidget> {};

class ZombieCollectionLockedHeaderWidget final : public RegisteredZombieCardWidget<ZombieCollectionLockedHeaderWidget> {
public:
    static constexpr const char* kToBeFound = "ToBeFound";
    static constexpr const char* kLocked = "Locked";
    // Keyed by the style, so the two headers never share a state.
    explicit ZombieCollectionLockedHeaderWidget(std::string style) : Style(std::move(style)) {
        SetKey(hm::ui::Key("ZombieCollectionLockedHeaderWidget_" + Style));
    }
    static std::shared_ptr<ZombieCollectionLockedHeaderWidget> ToBeFound() {
        return std::make_shared<ZombieCollectionLockedHeaderWidget>(kToBeFound);
    }
    static std::shared_ptr<ZombieCollectionLockedHeaderWidget> Locked() {
        return std::make_shared<ZombieCollectionLockedHeaderWidget>(kLocked);
    }
    std::string Style;
};

class ZombieCollectionDeckWidget final : public RegisteredZombieCardWidget<ZombieCollectionDeckWidget> {};

// Keyed by the card key, so a card keeps its tile state wherever it moves.
class ZombieCollectionCardWidget final : public RegisteredZombieCardWidget<ZombieCollectionCardWidget> {
public:
    explicit ZombieCollectionCardWidget(std::string zombieCardKey, bool interactable = true)
        : ZombieCardKey(std::move(zombieCardKey)), Interactable(interactable) {
        SetKey(hm::ui::Key(ZombieCardKey));
    }
    std::string ZombieCardKey;
    bool Interactable;
};

class ZombieCollectionCardRevealedWidget final : public RegisteredZombieCardWidget<ZombieCollectionCardRevealedWidget> {
public:
    explicit ZombieCollectionCardRevealedWidget(std::string zombieCardKey, bool interactable = true)
        : ZombieCardKey(std::move(zombieCardKey)), Interactable(interactable) {}
    std::string ZombieCardKey;
    bool Interactable;
};

class ZombieCollectionCardLockedWidget final : public RegisteredZombieCardWidget<ZombieCollectionCardLockedWidget> {
public:
    explicit ZombieCollectionCardLockedWidget(std::string zombieCardKey, bool interactable = true)
        : ZombieCardKey(std::move(zombieCardKey)), Interactable(interactable) {}
    std::string ZombieCardKey;
    bool Interactable;
};

class ZombieCollectionCardUpgradeWidget final : public RegisteredZombieCardWidget<ZombieCollectionCardUpgradeWidget> {
public:
    ZombieCollectionCardUpgradeWidget(std::string zombieCardKey, std::int32_t rank)
        : ZombieCardKey(std::move(zombieCardKey)), Rank(rank) {}
    std::string ZombieCardKey;
    std::int32_t Rank;  // the rank shown, not the card's own
};

class ZombieCollectionCardInfoWidget final : public RegisteredZombieCardWidget<ZombieCollectionCardInfoWidget> {
public:
    static constexpr const char* kRoute = "zombie_card_info";
    static constexpr float kFade = 0.1f;  // seconds, in and out

    explicit ZombieCollectionCardInfoWidget(std::string zombieCardKey) : ZombieCardKey(std::move(zombieCardKey)) {}
    // The popup route "zombie_card_info" (fade 0.1 s in and out) of the card's popup, which pops
    // its own route when closed.
    static hm::ui::RoutePtr BuildRoute(std::string zombieCardKey);

    std::string ZombieCardKey;
    std::function<void()> OnClose{};
};

class ZombieDeckEffectWidget final : public RegisteredZombieCardWidget<ZombieDeckEffectWidget> {
public:
    explicit ZombieDeckEffectWidget(std::string zombieCardKey) : ZombieCardKey(std::move(zombieCardKey)) {}
    std::string ZombieCardKey;
};

// The card is the one prepared in the cards model (`PrepareForUpgrade`) when the window is made.
class ZombieCardUpgradeWindowWidget final : public RegisteredZombieCardWidget<ZombieCardUpgradeWindowWidget> {
public:
    std::function<void()> OnComplete{};
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
