/*
 * Turns point events into hero ranks and ties those ranks to unit boosts. The classes don't call
 * each other but meet in shared variables: HeroesTypeSystem writes a hero key, the points system
 * looks up the row under its own key reference, and the boosts are registered on the same rank
 * variable that the points and compute systems raise. References must be set, by ReadFields or a
 * constructor, before OnAwake, which checks them and prepares what OnUpdate uses.
 */
#include "meta/champion/MegaKnightSystems.h"

#include "boosts/FloatBoost.h"
#include "boosts/markers/BoostMarkers.h"
#include "data/tabrel/TabrelTableExtensions.h"
#include "foundation/ecs/LookupExtensions.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ScriptableReferences.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"

namespace BWK::Hollowmere::ECS::Code::MegaKnight {

using Skerrow::Globals::ScriptableGlobal;
using Skerrow::Numeric::BigDouble;
using namespace Units::Components;

// ---- MegaKnightDefInitializer ----

void MegaKnightDefInitializer::ReadFields(hm::engine::AssetReader& reader) {
    dataTable_ = Models::ReadTableProperty<MegaKnightDataTable>(reader, "dataTable");
    units_ = Velloran::Install::ReadReference<Units::UnitsModel>(reader, "units");
    if (units_ == nullptr) reader.Fail("units", "needs the unit table model");
}

void MegaKnightDefInitializer::SetupDataComponent(hm::ecs::Entity, MegaKnightDefComponent& row, int) {
    // The constructor for building in code bypasses the check in ReadFields, so a null model can
    // still arrive here.
    if (units_ == nullptr) throw hm::core::InvalidOperationException("MegaKnightDefInitializer has no unit model");
    // Both are checked while the row is set up because AddPoints later dereferences them without a
    // test.
    if (row.rank == nullptr || row.points == nullptr)
        throw hm::core::InvalidOperationException("Champion '" + row.key + "' has no rank or points variable");
    // The champion row and its unit share one key; the boosts are registered under the unit's
    // index.
    const std::int32_t unit = units_->Get(row.key).Index();
    // The rank variable itself is handed over, not its present value.
    registrations_.KeepAdded<UnitDamageAdditiveBoostMarker, Boosts::FloatBoostHandle>(
        [&] { Boosts::FloatBoost::Register<UnitDamageAdditiveBoostMarker>(unit, *row.rank, row.boostUnitMegaKnightDamage); });
    registrations_.KeepAdded<UnitHealthAdditiveBoostMarker, Boosts::FloatBoostHandle>(
        [&] { Boosts::FloatBoost::Register<UnitHealthAdditiveBoostMarker>(unit, *row.rank, row.boostUnitMegaKnightHealth); });
}

void MegaKnightDefInitializer::SetupLookup(std::shared_ptr<const Skerrow::KeyToEntityDictionary> keyToEntity) {
    Skerrow::TabrelTableExtensions::CreateLookup<MegaKnightDefComponent>(*this, std::move(keyToEntity));
}

// ---- MegaKnightDefComputeSystem ----

void MegaKnightDefComputeSystem::ReadFields(hm::engine::AssetReader& reader) {
    megaKnightEnabled_ = &ScriptableGlobal<Skerrow::Globals::GlobalVariableBool>::Read(reader, "megaKnightEnabled");
}

void MegaKnightDefComputeSystem::OnAwake() {
    if (megaKnightEnabled_ == nullptr)
        throw hm::core::InvalidOperationException("MegaKnightDefComputeSystem has no champion flag");
    rows_ = &World().With<MegaKnightDefComponent>().Build();
}

void MegaKnightDefComputeSystem::OnUpdate(float) {
    // Tested on every update, so a champion enabled during play gets its first rank without a
    // restart.
    if (!megaKnightEnabled_->Value()) return;
    for (hm::ecs::Entity entity : *rows_) {
        Skerrow::Globals::GlobalVariableInt* rank = entity.Get<MegaKnightDefComponent>().rank;
        // Only an exact 0 is raised, which leaves earned ranks alone and makes the repeated pass
        // harmless.
        if (rank != nullptr && rank->Value() == 0) rank->SetValue(1);
    }
}

// ---- MegaKnightPointsSystem ----

void MegaKnightPointsSystem::ReadFields(hm::engine::AssetReader& reader) {
    setup_.heroKey = &ScriptableGlobal<Skerrow::Globals::GlobalVariableString>::Read(reader, "heroKey");
    setup_.addMegaKnightPointsEvent =
        &ScriptableGlobal<Progression::AddMegaKnightPointsEvent>::Read(reader, "addMegaKnightPointsEvent");
    setup_.megaKnightRankUpEvent = &ScriptableGlobal<MegaKnightRankUpEvent>::Read(reader, "megaKnightRankUpEvent");
}

void MegaKnightPointsSystem::OnAwake() {
    if (setup_.heroKey == nullptr || setup_.addMegaKnightPointsEvent == nullptr || setup_.megaKnightRankUpEvent == nullptr)
        throw hm::core::InvalidOperationException("MegaKnightPointsSystem needs the hero key and both events");
    lookup_ = std::make_unique<Skerrow::LookupFilter<MegaKnightDefComponent>>(
        Skerrow::LookupExtensions::FilterLookup<MegaKnightDefComponent>(World()));
}

void MegaKnightPointsSystem::OnUpdate(float) {
    // Events are applied one by one, so each starts from the rank and points the previous one
    // left.
    for (const Progression::AddMegaKnightPointsEventArgs& args : setup_.addMegaKnightPointsEvent->BatchedChanges())
        AddPoints(args.pointToAdd);
}

void MegaKnightPointsSystem::AddPoints(const BigDouble& pointsToAdd) {
    if (pointsToAdd < BigDouble::Zero) {
        hm::core::Log::Error("MegaKnightPointsSystem pointsToAdd < 0");
        return;
    }
    // The row is a copy, but its rank and points are pointers, so the writes below reach the
    // hero's real variables.
    const MegaKnightDefComponent row = lookup_->GetData(setup_.heroKey->Value());
    BigDouble total = row.points->Value() + pointsToAdd;
    // If the needs are 10 and then 20, a hero with 5 points who gains 30 has 35, pays 10 and 20,
    // climbs two ranks and keeps 5.
    while (row.rank->Value() < row.maxRank) {
        // Fetched again on each pass, since the rank has just changed.
        const BigDouble need = row.GetTotalPoints();
        // A need of zero or less would take nothing from the total, and the hero would climb to
        // maxRank for free.
        if (total < need || need <= BigDouble::Zero) break;
        total -= need;
        row.rank->SetValue(row.rank->Value() + 1);
        // Sent after the rank is set, so the event carries the new rank.
        setup_.megaKnightRankUpEvent->NextFrame({.rank = row.rank->Value()});
    }
    // Matters mainly at maxRank, where the loop no longer spends points: with a cap of 50, a total
    // of 80 is stored as 50. Below it, a total short of the need passes unchanged.
    const BigDouble cap = row.GetTotalPoints();
    row.points->SetValue(total < cap ? total : cap);
}

// ---- HeroesTypeSystem ----

void HeroesTypeSystem::ReadFields(hm::engine::AssetReader& reader) {
    heroKey_ = &ScriptableGlobal<Skerrow::Globals::GlobalVariableString>::Read(reader, "heroKey");
}

void HeroesTypeSystem::OnAwake() {
    if (heroKey_ == nullptr) throw hm::core::InvalidOperationException("HeroesTypeSystem has no hero key");
    // Only an empty key is filled, so a hero chosen earlier is kept.
    if (heroKey_->Value().empty()) heroKey_->SetValue(kDefaultHero);
}

// Call SelectHero first: the preview is copied as it is, and it starts out empty.
void HeroesTypeSystem::ApplyHero() { heroKey_->SetValue(selected_.UntrackedValue()); }

}  // namespace BWK::Hollowmere::ECS::Code::MegaKnight
