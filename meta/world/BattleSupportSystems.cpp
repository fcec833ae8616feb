/*
 * Derives the bone collector's current values from their bases each frame, and fills an empty
 * zombie deck at start. The compute system copies the three bases into locals, lets the boosts
 * change those copies and writes the results to the current variables. Because each frame starts
 * again from the bases, boosts do not pile up over time. OnAwake has to run before OnUpdate, since
 * it creates the boosts used there.
 */
#include "meta/world/BattleSupportSystems.h"

#include <cmath>
#include <limits>

#include "boosts/markers/BoostMarkers.h"
#include "foundation/ecs/SkerrowExtensions.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ScriptableReferences.h"
#include "meta/world/TREVariables.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"

namespace BWK::Hollowmere::ECS::Code {

namespace {

using namespace Core::Components;
using Skerrow::Globals::ScriptableGlobal;
namespace G = Skerrow::Globals;

// Nearest integer, a half to the even neighbour; NaN gives 0 and out-of-range values saturate
// instead of being undefined.
std::int32_t RoundToEvenSaturated(float value) {
    // NaN compares false with both limits below, so without this test it would reach the cast,
    // which is undefined for it.
    if (std::isnan(value)) return 0;
    const float rounded = std::nearbyint(value);  // the default rounding mode: halves to even
    // The limit is 2^31, because the int maximum 2147483647 has no exact float. The largest float
    // below it, 2147483520, still converts safely.
    if (rounded >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    // Strictly less, because -2147483648 is both an exact float and a valid int and may go through
    // the cast.
    if (rounded < -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(rounded);
}

}  // namespace

// ---- BoneCollectorDefComputeSystem ----

void BoneCollectorDefComputeSystem::ReadFields(hm::engine::AssetReader& reader) {
    setup_.baseBoneCollectorCapacity = &ScriptableGlobal<G::GlobalVariableBigDouble>::Read(reader, "baseBoneCollectorCapacity");
    setup_.currentBoneCollectorCapacity =
        &ScriptableGlobal<G::GlobalVariableBigDouble>::Read(reader, "currentBoneCollectorCapacity");
    setup_.baseBoneCollectorProbability =
        &ScriptableGlobal<G::GlobalVariableFloat>::Read(reader, "baseBoneCollectorProbability");
    setup_.currentBoneCollectorProbability =
        &ScriptableGlobal<G::GlobalVariableFloat>::Read(reader, "currentBoneCollectorProbability");
    setup_.baseBoneCollectorNonConsumableCount =
        &ScriptableGlobal<G::GlobalVariableInt>::Read(reader, "baseBoneCollectorNonConsumableCount");
    setup_.currentBoneCollectorNonConsumableCount =
        &ScriptableGlobal<G::GlobalVariableInt>::Read(reader, "currentBoneCollectorNonConsumableCount");
}

void BoneCollectorDefComputeSystem::OnAwake() {
    // All six pointers are checked together before any boost is created, so OnUpdate can use them
    // without further tests.
    if (!setup_.baseBoneCollectorCapacity || !setup_.currentBoneCollectorCapacity ||
        !setup_.baseBoneCollectorProbability || !setup_.currentBoneCollectorProbability ||
        !setup_.baseBoneCollectorNonConsumableCount || !setup_.currentBoneCollectorNonConsumableCount)
        throw hm::core::InvalidOperationException("BoneCollectorDefComputeSystem needs its six variables");
    capacityAdditiveBoost_ = Boosts::BigDoubleBoost::Create<BoneCollectorCapacityAdditiveBoostComponent>();
    countNonConsumableBoost_ = Boosts::FloatBoost::Create<BoneCollectorNonConsumableCountBoostComponent>();
    probabilityBoost_ = Boosts::FloatBoost::Create<BoneCollectorExtraBoneProbabilityBoostComponent>();
}

void BoneCollectorDefComputeSystem::OnUpdate(float) {
    Skerrow::Numeric::BigDouble capacity = setup_.baseBoneCollectorCapacity->Value();
    float probability = setup_.baseBoneCollectorProbability->Value();
    // The int base becomes a float so that a fractional boost survives until the final rounding: a
    // count boosted to 2.6 is stored as 3. Floats hold every whole number only up to 16777216, so
    // larger counts can lose single units.
    float count = static_cast<float>(setup_.baseBoneCollectorNonConsumableCount->Value());
    // In each pair Calculate comes before ApplyAdditive, which changes the local copy passed to it
    // and not the base variable.
    capacityAdditiveBoost_->Calculate(1);
    capacityAdditiveBoost_->ApplyAdditive(0, capacity);
    countNonConsumableBoost_->Calculate(1);
    countNonConsumableBoost_->ApplyAdditive(0, count);
    probabilityBoost_->Calculate(1);
    probabilityBoost_->ApplyAdditive(0, probability);
    // Published only after all three boosts have been applied, so an exception on the way leaves
    // the previous frame's three values in place.
    setup_.currentBoneCollectorCapacity->SetValue(capacity);
    setup_.currentBoneCollectorNonConsumableCount->SetValue(RoundToEvenSaturated(count));
    setup_.currentBoneCollectorProbability->SetValue(probability);
}

// ---- CustomDeckInitializer ----

void CustomDeckInitializer::ReadFields(hm::engine::AssetReader& reader) {
    zombieDeck_ = &ScriptableGlobal<G::GlobalVariableListString>::Read(reader, "zombieDeck");
}

void CustomDeckInitializer::OnAwake() {
    if (zombieDeck_ == nullptr) throw hm::core::InvalidOperationException("CustomDeckInitializer has no zombie deck");
    TREVariables::TREVariablesComponent tuning;
    if (!Skerrow::SkerrowExtensions::FilterSingleton<TREVariables::TREVariablesComponent>(World()).TryGetValue(tuning))
        return;
    // A deck with even one entry is kept as it is, and an empty custom deck leaves an empty deck
    // empty.
    if (zombieDeck_->Value().empty()) zombieDeck_->SetValue(tuning.customZombieDeck);
}

// ---- GraveyardDefComputeSystem ----

void GraveyardDefComputeSystem::OnAwake() { hm::core::Log::Error("GraveyardDefComputeSystem is obsolete"); }

}  // namespace BWK::Hollowmere::ECS::Code
