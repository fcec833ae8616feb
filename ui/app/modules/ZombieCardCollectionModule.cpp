/*
 * Reads the card models and template names from the module's asset, then resolves the names and
 * registers the card screens with the results. The work is split in two: ReadSettings stores plain
 * strings, and Install turns them into templates through UiViewTemplates. The template library
 * must therefore be set before Install, though not before the settings are read.
 */
#include "ui/app/modules/ZombieCardCollectionModule.h"

#include "foundation/install/ScriptableReferences.h"
#include "ui/app/modules/UiViewTemplates.h"
#include "ui/features/cards/ZombieCardRegistration.h"

namespace BWK::Hollowmere::UI::Code::Modules {

// A new template needs a line here, a string member and an entry in Install; without the line here
// its name stays empty when Install looks it up.
void ZombieCardCollectionModule::ReadSettings(hm::engine::AssetReader& reader) {
    using Velloran::Install::ReadReference;
    zombieCards_ = ReadReference<ECS::Code::ZombieCollection::ZombieCardsModel>(reader, "zombieCards");
    units_ = ReadReference<ECS::Code::Units::UnitsModel>(reader, "units");
    zombieCollectionView_ = reader.String("zombieCollectionView");
    zombieCardRevealedView_ = reader.String("zombieCardRevealedView");
    zombieCardLockedView_ = reader.String("zombieCardLockedView");
    zombieCardView_ = reader.String("zombieCardView");
    locationZombieCardView_ = reader.String("locationZombieCardView");
    zombieStoreCardView_ = reader.String("zombieStoreCardView");
    zombieDeckView_ = reader.String("zombieDeckView");
    zombieCardInfoView_ = reader.String("zombieCardInfoView");
    zombieCardRevealedHeaderView_ = reader.String("zombieCardRevealedHeaderView");
    zombieCardLockedHeaderView_ = reader.String("zombieCardLockedHeaderView");
    zombieCardUpgradeWindowView_ = reader.String("zombieCardUpgradeWindowView");
    zombieCardUpgradeView_ = reader.String("zombieCardUpgradeView");
    zombieDeckEffectView_ = reader.String("zombieDeckEffectView");
}

void ZombieCardCollectionModule::Install(Velloran::Install::InstallContext&) {
    // Looks a stored name up in the library at the time of Install. It throws when no library is
    // set.
    const auto view = [](const std::string& name) { return UiViewTemplates::Get(name); };
    // The whole argument is built before the call, so a lookup that throws leaves this method
    // before any card screen is registered. The entries follow the declaration order of the
    // struct's fields, which designated initializers require.
    Widgets::RegisterZombieCardScreens({.zombieCards = zombieCards_,
                                        .units = units_,
                                        .zombieCollectionView = view(zombieCollectionView_),
                                        .zombieCardRevealedView = view(zombieCardRevealedView_),
                                        .zombieCardLockedView = view(zombieCardLockedView_),
                                        .zombieCardView = view(zombieCardView_),
                                        .locationZombieCardView = view(locationZombieCardView_),
                                        .zombieStoreCardView = view(zombieStoreCardView_),
                                        .zombieDeckView = view(zombieDeckView_),
                                        .zombieCardInfoView = view(zombieCardInfoView_),
                                        .zombieCardRevealedHeaderView = view(zombieCardRevealedHeaderView_),
                                        .zombieCardLockedHeaderView = view(zombieCardLockedHeaderView_),
                                        .zombieCardUpgradeWindowView = view(zombieCardUpgradeWindowView_),
                                        .zombieCardUpgradeView = view(zombieCardUpgradeView_),
                                        .zombieDeckEffectView = view(zombieDeckEffectView_)});
}

}  // namespace BWK::Hollowmere::UI::Code::Modules
