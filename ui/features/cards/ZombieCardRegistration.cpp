/*
 * Ties the zombie card widgets to factories that make their states from the models and view
 * templates. The models and templates are all checked before the first registration, so a missing
 * one throws while the registry is still untouched. The factories run later, when a state is
 * wanted, and carry what they need: view references by value, models by reference.
 */
#include "ui/features/cards/ZombieCardRegistration.h"

#include <memory>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/ui/core/StateProvider.h"
#include "platform/ui/views/ViewReference.h"
#include "ui/features/cards/ZombieCardViews.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

using hm::ui::StateProvider;
using hm::ui::ViewReference;

// Turns a pointer that must be set into a reference, so the code after it needs no null checks.
// The second argument ends the message: a null units model gives "The zombie card screens need the
// units model".
template <class T>
T& Required(T* value, const char* what) {
    if (!value) throw hm::core::InvalidOperationException(std::string("The zombie card screens need ") + what);
    return *value;
}

// Checks first, so that a missing template is reported under its field name. The caller has to
// spell out TView, as the template pointer's type does not tell which view it is for.
template <class TView>
ViewReference View(const hm::ui::ViewTemplatePtr& view, const char* what) {
    Required(view.get(), what);
    return ViewReference::Of<TView>(view);
}

}  // namespace

void RegisterZombieCardScreens(const ZombieCardScreens& screens) {
    using namespace Views;
    ECS::Code::ZombieCollection::ZombieCardsModel& cards = Required(screens.zombieCards, "the cards model");
    const ECS::Code::Units::UnitsModel& units = Required(screens.units, "the units model");
    const ViewReference collection = View<ZombieCollectionView>(screens.zombieCollectionView, "zombieCollectionView");
    const ViewReference revealed = View<ZombieCollectionCardRevealedView>(screens.zombieCardRevealedView, "zombieCardRevealedView");
    const ViewReference locked = View<ZombieCollectionCardLockedView>(screens.zombieCardLockedView, "zombieCardLockedView");
    // This line and the next use the same view type with different templates, so the compiler
    // would not notice if the two were swapped.
    const ViewReference reward = View<ZombieCardView>(screens.zombieCardView, "zombieCardView");
    const ViewReference location = View<ZombieCardView>(screens.locationZombieCardView, "locationZombieCardView");
    const ViewReference store = View<ZombieStoreCardView>(screens.zombieStoreCardView, "zombieStoreCardView");
    const ViewReference deck = View<ZombieCollectionDeckView>(screens.zombieDeckView, "zombieDeckView");
    const ViewReference info = View<ZombieCollectionCardInfoView>(screens.zombieCardInfoView, "zombieCardInfoView");
    const ViewReference revealedHeader =
        View<ZombieCollectionRevealedHeaderView>(screens.zombieCardRevealedHeaderView, "zombieCardRevealedHeaderView");
    const ViewReference lockedHeader =
        View<ZombieCollectionLockedHeaderView>(screens.zombieCardLockedHeaderView, "zombieCardLockedHeaderView");
    const ViewReference window = View<ZombieCardUpgradeWindowView>(screens.zombieCardUpgradeWindowView, "zombieCardUpgradeWindowView");
    const ViewReference upgrade = View<ZombieCollectionCardUpgradeView>(screens.zombieCardUpgradeView, "zombieCardUpgradeView");
    const ViewReference deckEffect = View<ZombieDeckEffectView>(screens.zombieDeckEffectView, "zombieDeckEffectView");

    // Capturing cards by reference binds to the model itself, not to the local name, so the
    // factory still works after this function returns. The view reference is a local object and
    // has to be copied.
    StateProvider::Register<ZombieCollectionWidget>(
        [&cards, collection] { return std::make_unique<ZombieCollectionState>(cards, collection); });
    // Takes no view: this state builds either the revealed or the locked tile widget, and the
    // states registered for those bring the templates.
    StateProvider::Register<ZombieCollectionCardWidget>([&cards] { return std::make_unique<ZombieCollectionCardState>(cards); });
    StateProvider::Register<ZombieCollectionCardRevealedWidget>(
        [&cards, revealed] { return std::make_unique<ZombieCollectionCardRevealedState>(cards, revealed); });
    StateProvider::Register<ZombieCollectionCardLockedWidget>(
        [&cards, locked] { return std::make_unique<ZombieCollectionCardLockedState>(cards, locked); });
    // The general card widget gets the chest state and the reward template, while the store and
    // location tiles have widgets of their own.
    StateProvider::Register<ZombieCardWidget>([&cards, reward] { return std::make_unique<ChestZombieCardState>(cards, reward); });
    StateProvider::Register<ZombieStoreCardWidget>([&cards, store] { return std::make_unique<ZombieStoreCardState>(cards, store); });
    StateProvider::Register<LocationZombieCardWidget>(
        [&cards, location] { return std::make_unique<LocationZombieCardState>(cards, location); });
    StateProvider::Register<ZombieCollectionDeckWidget>([&cards, deck] { return std::make_unique<ZombieCollectionDeckState>(cards, deck); });
    // This state and the upgrade window's also use the units model, so it too must live as long as
    // they do.
    StateProvider::Register<ZombieCollectionCardInfoWidget>(
        [&cards, &units, info] { return std::make_unique<ZombieCollectionCardInfoState>(cards, units, info); });
    // The two header states and the upgrade window's take the view as their first argument, unlike
    // the states above.
    StateProvider::Register<ZombieCollectionRevealedHeaderWidget>(
        [&cards, revealedHeader] { return std::make_unique<ZombieCollectionRevealedHeaderState>(revealedHeader, cards); });
    StateProvider::Register<ZombieCollectionLockedHeaderWidget>(
        [lockedHeader] { return std::make_unique<ZombieCollectionLockedHeaderState>(lockedHeader); });
    StateProvider::Register<ZombieCardUpgradeWindowWidget>(
        [&cards, &units, window] { return std::make_unique<ZombieCardUpgradeWindowState>(window, cards, units); });
    StateProvider::Register<ZombieCollectionCardUpgradeWidget>(
        [&cards, upgrade] { return std::make_unique<ZombieCollectionCardUpgradeState>(cards, upgrade); });
    // Needs no model, like the locked header, so the view is all it captures.
    StateProvider::Register<ZombieDeckEffectWidget>([deckEffect] { return std::make_unique<ZombieDeckEffectState>(deckEffect); });
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets
