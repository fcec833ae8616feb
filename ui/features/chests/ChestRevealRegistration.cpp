/*
 * Wires the chest reveal widgets to the state classes that serve them, by handing the state
 * registry one factory per widget. Both entry points check their view templates, wrap them in
 * typed view references and store those in the factories by value, while the models and the
 * autoplay flag are held by reference. A factory can run long after the entry point has returned,
 * and makes a fresh state on each run.
 */
#include "ui/features/chests/ChestRevealRegistration.h"

#include <memory>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/ui/core/StateProvider.h"
#include "platform/ui/views/ViewReference.h"
#include "ui/features/chests/ChestRevealStates.h"
#include "ui/features/chests/ChestRevealViews.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

using hm::ui::StateProvider;
using hm::ui::ViewReference;

// Turns a pointer that must be set into a reference. A null one throws with `what` closing the
// sentence, so a missing chest view reads "The chest reveal screens need a chest view".
template <class T>
T& Required(T* value, const char* what) {
    if (!value) throw hm::core::InvalidOperationException(std::string("The chest reveal screens need ") + what);
    return *value;
}

template <class TView>
ViewReference View(const hm::ui::ViewTemplatePtr& view, const char* what) {
    Required(view.get(), what);
    return ViewReference::Of<TView>(view);
}

}  // namespace

void RegisterChestRevealScreens(const ChestRevealScreens& screens) {
    using namespace Views;
    // Everything is checked before the first registration, so a missing piece throws with none of
    // these widgets registered.
    Skerrow::Globals::GlobalVariableBool& autoPlay = Required(screens.autoPlayFeature, "the autoplay flag");
    const auto& currencies = Required(screens.currencies, "the currencies model");
    const auto& hardCurrencies = Required(screens.hardCurrencies, "the hard currencies model");
    const ViewReference chest = View<ChestView>(screens.chestView, "a chest view");
    const ViewReference drop = View<ChestDropView>(screens.chestDropView, "a chest drop view");
    const ViewReference card = View<ResourceCardView>(screens.resourceCardView, "a resource card view");
    const ViewReference resourceCounter =
        View<ChestResourceCardCounterView>(screens.resourceCounterView, "a resource counter view");
    const ViewReference zombieCounter =
        View<ChestZombieCardCounterView>(screens.zombieCardCounterView, "a zombie card counter view");

    StateProvider::Register<ChestWidget>([chest] { return std::make_unique<ChestState>(chest); });
    // Capturing a reference by reference binds to the object behind it, so the flag and the models
    // stay reachable after this function's locals are gone.
    StateProvider::Register<ChestResourceCardDropWidget>([drop, &autoPlay, &currencies, &hardCurrencies] {
        return std::make_unique<ChestResourceCardDropState>(drop, autoPlay, currencies, hardCurrencies);
    });
    // Shares the drop view with the resource card popup but needs no model, since its state builds
    // an empty counter.
    StateProvider::Register<ChestMegaKnightCardDropWidget>(
        [drop, &autoPlay] { return std::make_unique<ChestMegaKnightCardDropState>(drop, autoPlay); });
    StateProvider::Register<ResourceCardWidget>([card] { return std::make_unique<ResourceCardState>(card); });
    StateProvider::Register<ChestResourceCardCounterWidget>(
        [resourceCounter] { return std::make_unique<ChestResourceCardCounterState>(resourceCounter); });
    StateProvider::Register<ChestZombieCardCounterWidget>(
        [zombieCounter] { return std::make_unique<ChestZombieCardCounterState>(zombieCounter); });
}

void RegisterChestZombieCardDrop(const ECS::Code::ZombieCollection::ZombieCardsModel& zombieCards,
                                 hm::ui::ViewTemplatePtr view, Skerrow::Globals::GlobalVariableBool& autoPlayFeature) {
    const ViewReference drop = View<Views::ChestDropView>(view, "a zombie card drop view");
    StateProvider::Register<ChestZombieCardDropWidget>([&zombieCards, drop, &autoPlayFeature] {
        return std::make_unique<ChestZombieCardDropState>(zombieCards, drop, autoPlayFeature);
    });
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets
