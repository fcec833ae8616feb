/*
 * Reveals limited offers: store rows that stay unlisted until a level, a run of the game and a
 * construction have been reached. The initializer makes sure each offer has its saved flag, and
 * the system then joins offers to store rows through two lookups taken in OnAwake.
 * RevealStoreItems does the work only when called, as OnUpdate is empty. What it leaves behind is
 * saved state: the offer's flag and the store row's reveal end, which StoreNotifySystem reads in
 * turn.
 */
#include "meta/economy/store/StoreLimitedOffers.h"

#include <algorithm>

#include "data/tabrel/TabrelTableExtensions.h"
#include "foundation/ecs/LookupExtensions.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ScriptableReferences.h"
#include "meta/economy/ConstructionsModel.h"
#include "meta/economy/store/StoreSystems.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/prefs/Preferences.h"

namespace BWK::Hollowmere::ECS::Code::Store {

// ---- StoreLimitedOfferDefInitializer ----

void StoreLimitedOfferDefInitializer::ReadFields(hm::engine::AssetReader& reader) {
    dataTable_ = Models::ReadTableProperty<StoreLimitedOffersDataTable>(reader, "dataTable");
}

void StoreLimitedOfferDefInitializer::SetupDataComponent(hm::ecs::Entity, StoreLimitedOfferDefComponent& row, int) {
    // RevealStoreItems reads and sets this flag unchecked, and it is the only thing that keeps an
    // offer from being revealed twice.
    if (!row.shown) throw hm::core::InvalidOperationException("Limited offer '" + row.key + "' has no shown saved variable");
}

void StoreLimitedOfferDefInitializer::SetupLookup(std::shared_ptr<const Skerrow::KeyToEntityDictionary> keyToEntity) {
    Skerrow::TabrelTableExtensions::CreateLookup<StoreLimitedOfferDefComponent>(*this, std::move(keyToEntity));
}

// ---- StoreLimitedOffersSystem ----

void StoreLimitedOffersSystem::ReadFields(hm::engine::AssetReader& reader) {
    setup_.currentLevel =
        &Skerrow::Globals::ScriptableGlobal<Skerrow::Globals::GlobalVariableInt>::Read(reader, "currentLevel");
    const auto* constructions = Velloran::Install::ReadReference<Construction::ConstructionsModel>(reader, "constructions");
    if (!constructions) reader.Fail("constructions", "needs the construction table model");
    setup_.constructions = constructions;
}

hm::engine::Preferences& StoreLimitedOffersSystem::Prefs() const {
    return setup_.prefs ? *setup_.prefs : hm::engine::Engine::Instance().Prefs();
}

void StoreLimitedOffersSystem::OnAwake() {
    // Repeated here because a system built from a Setup never passes through ReadFields.
    if (!setup_.currentLevel || !setup_.constructions)
        throw hm::core::InvalidOperationException("StoreLimitedOffersSystem needs currentLevel and the constructions");
    offers_ = std::make_unique<Skerrow::LookupFilter<StoreLimitedOfferDefComponent>>(
        Skerrow::LookupExtensions::FilterLookup<StoreLimitedOfferDefComponent>(World()));
    storeItems_ = std::make_unique<Skerrow::LookupFilter<StoreItemDefComponent>>(
        Skerrow::LookupExtensions::FilterLookup<StoreItemDefComponent>(World()));
    // Each awake counts as a run: an absent counter goes from -1 to 0, the next start makes it 1,
    // so an offer with afterSession 2 can first show on the third run.
    SetSessionsCount(SessionsCount() + 1);
}

void StoreLimitedOffersSystem::Dispose() {
    offers_.reset();
    storeItems_.reset();
}

int StoreLimitedOffersSystem::SessionsCount() const { return Prefs().GetInt(kSessionsKey, kNoSession); }

void StoreLimitedOffersSystem::SetSessionsCount(int count) {
    hm::engine::Preferences& prefs = Prefs();
    prefs.SetInt(kSessionsKey, count);
    prefs.Save();
}

std::vector<std::string> StoreLimitedOffersSystem::RevealStoreItems() {
    if (!offers_) throw hm::core::InvalidOperationException("StoreLimitedOffersSystem has not started");
    std::vector<std::string> revealed;
    const int sessions = SessionsCount();
    // Taken once, so that offers revealed in the same call are timed from the same moment.
    const hm::core::DateTime now = hm::core::DateTime::Now();
    for (const auto& [key, entity] : offers_->KeyToEntity()) {
        StoreLimitedOfferDefComponent& offer = entity.Get<StoreLimitedOfferDefComponent>();
        // Asked before the enabled and shown flags, so even a disabled or spent offer must name a
        // construction the table knows.
        if (!offer.construction.empty() && setup_.constructions->ConstructionRank(offer.construction) < 1) continue;
        if (!offer.enabled || offer.shown->Value()) continue;
        if (setup_.currentLevel->Value() < offer.afterLevel) continue;
        if (sessions < offer.afterSession) continue;
        // Looked up only after the offer's own conditions hold, so the store key of an offer still
        // waiting is not resolved yet.
        StoreItemDefComponent& item = storeItems_->GetDataRef(offer.storeItemKey).Value();
        // StoreItemDefComputeSystem writes this value in its update, so the answer is the one from
        // its latest pass or, before that, the saved one.
        if (!item.currentEnabled->Value()) continue;
        const hm::core::DateTime deadline = AddMinutes(now, offer.revealMinutes);
        // With two offers of 60 and 2880 minutes on one row, the row ends up with 2880 in either
        // order. The shorter offer is still marked shown below.
        if (item.revealExpirationTime->Value() < deadline) item.revealExpirationTime->SetValue(deadline);
        offer.shown->SetValue(true);
        if (std::find(revealed.begin(), revealed.end(), offer.storeItemKey) == revealed.end())
            revealed.push_back(offer.storeItemKey);
    }
    return revealed;
}

}  // namespace BWK::Hollowmere::ECS::Code::Store
