/*
 * Keeps the selected zombie type and the global spawn cost in step. OnAwake settles a valid
 * starting selection, Select changes it, and OnUpdate copies the selected card's energy cost into
 * the global each frame. The tuning flag useZombieCollection decides whether an empty selection
 * stays empty or falls back to a default type.
 */
#include "battle/field/spawn/ZombieTypeSystem.h"

#include "foundation/ecs/SkerrowExtensions.h"
#include "foundation/globals/GlobalsExtensions.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "meta/progression/ZombieCardsModel.h"
#include "platform/core/Log.h"

namespace BWK::Hollowmere::ECS::Code::ZombieSpawn {

namespace {

constexpr const char* kTag = "ZombieTypeSystem";
using Skerrow::Globals::ScriptableGlobal;
using ZombieCollection::ZombieCardModel;
using ZombieCollection::ZombieCardsModel;

}  // namespace

void ZombieTypeSystem::ReadFields(hm::engine::AssetReader& reader) {
    setup_.zombieCardsModel = Velloran::Install::ReadReference<ZombieCardsModel>(reader, "zombieCardsModel");
    if (setup_.zombieCardsModel == nullptr) reader.Fail("zombieCardsModel", "needs the zombie card table model");
    setup_.zombieDeck = &ScriptableGlobal<Skerrow::Globals::GlobalVariableListString>::Read(reader, "zombieDeck");
    setup_.zombieType = &ScriptableGlobal<Skerrow::Globals::GlobalVariableString>::Read(reader, "zombieType");
    setup_.spawnCost = &ScriptableGlobal<Skerrow::Globals::GlobalVariableBigDouble>::Read(reader, "spawnCost");
    setup_.changeActionOnClickTypeEvent =
        &ScriptableGlobal<ChangeActionOnClickTypeEvent>::Read(reader, "changeActionOnClickTypeEvent");
}

// False as well before OnAwake and while the world has no tuning entity, so the fallback type
// applies then.
bool ZombieTypeSystem::UseZombieCollection() const {
    hm::ecs::Entity tuning;
    return tuning_ && tuning_->TryGetEntity(tuning) && tuning.Get<TREVariables::TREVariablesComponent>().useZombieCollection;
}

void ZombieTypeSystem::OnAwake() {
    tuning_ = std::make_unique<Skerrow::SingletonFilter<TREVariables::TREVariablesComponent>>(
        Skerrow::SkerrowExtensions::FilterSingleton<TREVariables::TREVariablesComponent>(World()));
    const std::vector<ZombieCardModel*>& deck = setup_.zombieCardsModel->Deck();
    const std::string selected = setup_.zombieType->Value();
    // A selection found in the deck is kept even if its card is locked; UnlockedInDeck matters
    // only when a replacement is picked.
    for (const ZombieCardModel* card : deck)
        if (card != nullptr && card->Key() == selected) return;
    // Cleared first, so the selection stays empty when the deck has no unlocked card. With a
    // locked A and an unlocked B in the deck, a stale selection C becomes B.
    setup_.zombieType->SetValue({});
    for (const ZombieCardModel* card : deck)
        if (card != nullptr && card->UnlockedInDeck()) {
            setup_.zombieType->SetValue(card->Key());
            return;
        }
}

std::string ZombieTypeSystem::ZombieType() const {
    const std::string& type = setup_.zombieType->Value();
    // With the collection on, an empty type is returned as it is, and a tap is then refused as
    // "SELECT_ZOMBIE". With it off, the first deck entry stands in, or kDefaultZombieType if the
    // deck is empty.
    if (!type.empty() || UseZombieCollection()) return type;
    const std::vector<std::string>& deck = setup_.zombieDeck->Value();
    return deck.empty() ? std::string(kDefaultZombieType) : deck.front();
}

ZombieCardModel* ZombieTypeSystem::SelectedCard() const {
    const std::string type = ZombieType();
    ZombieCardModel* card = nullptr;
    if (setup_.zombieCardsModel->TryGet(type, card)) return card;
    // Once per type, not every frame: the cost check asks each frame.
    if (reportedMissing_ != type) {
        // Only the last missing type is remembered: asking for A, B and A again, all missing, logs
        // three times.
        reportedMissing_ = type;
        hm::core::Log::Error(kTag, "No zombie card '" + type + "' for the selected zombie type: taps are refused");
    }
    return nullptr;
}

void ZombieTypeSystem::OnUpdate(float) { FollowSelectedCost(); }

void ZombieTypeSystem::FollowSelectedCost() {
    if (UseZombieCollection() && setup_.zombieType->Value().empty()) return;
    // A type without a card leaves the previous cost in place; such a type cannot be bought, since
    // the tap is refused before the cost is read.
    if (ZombieCardModel* card = SelectedCard()) Skerrow::SetIfChanged(*setup_.spawnCost, card->EnergyCost());
}

void ZombieTypeSystem::Select(const std::string& type) {
    // The type is stored unchecked, so an unknown one stays selected and SelectedCard returns null
    // for it.
    setup_.zombieType->SetValue(type);
    // A tap later in this frame (the bot's) pays the new card's cost, not the last one's.
    FollowSelectedCost();
    // Raised even when the same type is picked again, so choosing a zombie also ends the
    // MegaKnightMarker click mode, from the next frame on.
    setup_.changeActionOnClickTypeEvent->NextFrame({.type = ActionOnClickType::SpawnZombie});
}

}  // namespace BWK::Hollowmere::ECS::Code::ZombieSpawn
