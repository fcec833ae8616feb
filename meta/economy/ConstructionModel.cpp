/*
 * Runs one construction from idle through building to the next rank, with all saved state held in
 * the global variables that the row points at. The read methods use the current rank as index into
 * the row's lists for price, time and level lock, and the checks combine those values with the
 * current location and the currency balances. StartBuild is the way into a build, paid or free,
 * and OnConstructionBuilt is the way out, from a tick or from gems. Callers test IsBuilding before
 * beginning or finishing. Events go out last, after the rank and build variables are written.
 */
#include "meta/economy/ConstructionModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "meta/economy/ConstructionsModel.h"
#include "meta/economy/CurrenciesModel.h"
#include "meta/economy/HardCurrencyModel.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"

namespace BWK::Hollowmere::ECS::Code::Construction {

namespace {

using hm::core::DateTime;
using Skerrow::Numeric::BigDouble;

constexpr const char* kTag = "Constructions";
constexpr float kSecondsPerMinute = 60.0f;

// int32 arithmetic that stops at the range's ends: a tick after a damaged or missing start time
// can count billions of seconds.
std::int32_t SaturatedInt(std::int64_t value) {
    // The clamp works on 64 bits before the cast, so 3,000,000,000 becomes 2,147,483,647 instead
    // of wrapping to a negative number.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// Checks the pointers first, then repairs the saved state, because the repair dereferences those
// variables. The table model is only tested for null here, not called, so a model can be built
// while its table is still filling.
ConstructionModel::ConstructionModel(hm::reactive::Lifetime lifetime, const ConstructionDef& row, std::int32_t index,
                                     Wiring wiring)
    : BaseModel(std::move(lifetime), row.key, index), def_(row), wiring_(wiring) {
    const auto require = [this](bool present, const char* what) {
        if (!present)
            throw hm::core::InvalidOperationException("Construction '" + def_.key + "' has no " + what);
    };
    // The inline getters dereference these four variables without a test, so a missing one has to
    // stop construction here. The price, time and level lists are not checked now; reading a
    // missing one throws later.
    require(def_.rank != nullptr, "rank variable");
    require(def_.isBuilding != nullptr, "isBuilding variable");
    require(def_.buildProgressTime != nullptr, "buildProgressTime variable");
    require(def_.lastUpdateTime != nullptr, "lastUpdateTime variable");
    require(wiring_.constructions != nullptr && wiring_.currencies != nullptr && wiring_.hardCurrencies != nullptr &&
                wiring_.buildCostMultiplier != nullptr && wiring_.locationKey != nullptr &&
                wiring_.constructionStartedEvent != nullptr && wiring_.constructionCompletedEvent != nullptr,
            "table model wiring (currencies, gems, multiplier, location key and events)");
    KeepSavedStateInRange();
}

// The order matters: the rank is clamped before AtMaxRank is asked. With maxRank 5, a saved rank
// of 7 becomes 5, and a build saved with it is then dropped as being at the top.
void ConstructionModel::KeepSavedStateInRange() {
    // A negative maxRank counts as 0, which also keeps the clamp's bounds in order.
    const std::int32_t top = std::max(def_.maxRank, 0);
    const std::int32_t saved = def_.rank->Value();
    if (saved < 0 || saved > top) {
        const std::int32_t kept = std::clamp(saved, 0, top);
        hm::core::Log::Warning(kTag, "Saved rank of '" + def_.key + "' is " + std::to_string(saved) + ", outside [0, " +
                                         std::to_string(top) + "]; using " + std::to_string(kept));
        def_.rank->SetValue(kept);
    }
    if (def_.buildProgressTime->Value() < 0) {
        hm::core::Log::Warning(kTag, "Saved build progress of '" + def_.key + "' is negative; using 0");
        def_.buildProgressTime->SetValue(0);
    }
    if (def_.isBuilding->Value() && AtMaxRank()) {
        hm::core::Log::Warning(kTag, "Saved build of '" + def_.key + "' is past its top rank; dropped");
        // Leaves the same idle state as OnConstructionBuilt: no build, no progress and a default
        // time, but without a new rank or an event.
        def_.isBuilding->SetValue(false);
        def_.buildProgressTime->SetValue(0);
        def_.lastUpdateTime->SetValue(DateTime());
    }
}

// ---- Read side ----

std::int32_t ConstructionModel::BuildTime() const {
    if (!def_.baseBuildTimes)
        throw hm::core::InvalidOperationException("Construction '" + def_.key + "' has no baseBuildTimes");
    // The entry at the current rank describes the step up from it: at rank 2, entry 2 is the time
    // for building rank 3. The price and level lists are indexed the same way.
    return (*def_.baseBuildTimes)[Rank()];
}

// Finds the row by the current value of the location key, through the lookup shared by the whole
// table. That lookup is requested inside the lambda, so constructing a model does not need it.
const Locations::LocationDefComponent& ConstructionModel::Location() const {
    const Skerrow::ComponentRef<Locations::LocationDefComponent>& location =
        location_.Get(*this, kTypeName, "Location", [this] {
            return wiring_.constructions->LocationLookup().GetDataRef(wiring_.locationKey->Value());
        });
    return location.Value();
}

// Shared by the four price getters; `field` serves only to name the missing list in the error.
BigDouble ConstructionModel::PriceAt(const ConstructionDef::BigList& list, const char* field) const {
    if (!list) throw hm::core::InvalidOperationException("Construction '" + def_.key + "' has no " + field);
    return (*list)[Rank()];
}

BigDouble ConstructionModel::PriceEnergy() const {
    return priceEnergy_.Get(*this, kTypeName, "PriceEnergy",
                            [this] { return PriceAt(def_.basePricesEnergy, "basePricesEnergy"); });
}

BigDouble ConstructionModel::PriceBlood() const {
    return priceBlood_.Get(*this, kTypeName, "PriceBlood",
                           [this] { return PriceAt(def_.basePricesBlood, "basePricesBlood"); });
}

BigDouble ConstructionModel::PriceBrains() const {
    return priceBrains_.Get(*this, kTypeName, "PriceBrains",
                            [this] { return PriceAt(def_.basePricesBrains, "basePricesBrains"); });
}

BigDouble ConstructionModel::PriceBones() const {
    return priceBones_.Get(*this, kTypeName, "PriceBones",
                           [this] { return PriceAt(def_.basePricesBones, "basePricesBones"); });
}

std::int32_t ConstructionModel::RequiredLevel() const {
    return requiredLevel_.Get(*this, kTypeName, "RequiredLevel", [this] {
        if (!def_.levelLocks)
            throw hm::core::InvalidOperationException("Construction '" + def_.key + "' has no levelLocks");
        return (*def_.levelLocks)[Rank()];
    });
}

bool ConstructionModel::IsConstructionLevelLocked() const {
    // The lock opens one level early by Level()'s count: with a required level of 5, Level() 3
    // gives 4 < 5 and is locked, while Level() 4 gives 5 < 5 and is open.
    return isConstructionLevelLocked_.Get(*this, kTypeName, "IsConstructionLevelLocked",
                                          [this] { return Location().Level() + 1 < RequiredLevel(); });
}

bool ConstructionModel::IsEnoughCurrency(const BigDouble& price, const std::string& currencyKey) const {
    // A price of zero is affordable without looking the currency up, so this test passes even for
    // a key that has no currency row.
    if (price == BigDouble::Zero) return true;
    return wiring_.currencies->Get(currencyKey).Amount() >= price;
}

bool ConstructionModel::IsEnoughEnergy() const {
    return isEnoughEnergy_.Get(*this, kTypeName, "IsEnoughEnergy",
                               [this] { return IsEnoughCurrency(PriceEnergy(), Location().energyKey); });
}

bool ConstructionModel::IsEnoughBlood() const {
    return isEnoughBlood_.Get(*this, kTypeName, "IsEnoughBlood",
                              [this] { return IsEnoughCurrency(PriceBlood(), Location().bloodKey); });
}

bool ConstructionModel::IsEnoughBrains() const {
    return isEnoughBrains_.Get(*this, kTypeName, "IsEnoughBrains",
                               [this] { return IsEnoughCurrency(PriceBrains(), Location().brainsKey); });
}

bool ConstructionModel::IsEnoughBones() const {
    return isEnoughBones_.Get(*this, kTypeName, "IsEnoughBones",
                              [this] { return IsEnoughCurrency(PriceBones(), Location().bonesKey); });
}

bool ConstructionModel::IsEnoughAllResources() const {
    return isEnoughAllResources_.Get(*this, kTypeName, "IsEnoughAllResources", [this] {
        // Evaluation stops at the first currency that falls short, so the later balances are not
        // read then.
        return IsEnoughEnergy() && IsEnoughBlood() && IsEnoughBrains() && IsEnoughBones();
    });
}

ConstructionModel::TimeSpan ConstructionModel::BuildTimeRemaining() const {
    return buildTimeRemaining_.Get(*this, kTypeName, "BuildTimeRemaining", [this] {
        // Returning early also keeps an idle row without build times from throwing in BuildTime.
        if (!IsBuilding()) return TimeSpan::zero();
        // With a build time of 300 and a progress of 120, 180 seconds are left. The value follows
        // the stored progress, so it moves with the ticks and not between them.
        const std::int64_t left =
            std::max<std::int64_t>(0, static_cast<std::int64_t>(BuildTime()) - BuildProgressTime());
        return TimeSpan(left * DateTime::TicksPerSecond);
    });
}

std::int32_t ConstructionModel::GemsPriceFor(std::int64_t remainingSeconds, float multiplier) {
    const float minutes = static_cast<float>(remainingSeconds) / kSecondsPerMinute;
    // The floor of one minute applies before the division: 30 seconds at multiplier 0.5 cost 1 /
    // 0.5 = 2 gems, and 600 seconds at multiplier 2 cost 10 / 2 = 5.
    const float quotient = std::max(minutes, 1.0f) / multiplier;
    // A multiplier of 0 divides to infinity (or NaN for 0 / 0): converting either to int is
    // undefined in C++, so these, and a negative quotient, cost the minimum.
    if (!std::isfinite(quotient) || quotient < 0.0f) return 1;
    // As a float the largest int rounds up to 2,147,483,648, so the test needs >=: a quotient
    // equal to that bound would not fit the cast below.
    if (quotient >= static_cast<float>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    // Truncation favours the player: 150 seconds at multiplier 1 give 2.5 and cost 2. The max
    // lifts a quotient under 1 to one gem.
    return std::max(1, static_cast<std::int32_t>(quotient));
}

std::int32_t ConstructionModel::GemsFinishPrice() const {
    return gemsFinishPrice_.Get(*this, kTypeName, "GemsFinishPrice", [this] {
        // The difference may be negative when the progress has passed the build time; GemsPriceFor
        // then charges for one minute. IsBuilding is not tested, so at progress 0 this is the
        // price of the whole build.
        return GemsPriceFor(static_cast<std::int64_t>(BuildTime()) - BuildProgressTime(),
                            wiring_.buildCostMultiplier->Value());
    });
}

bool ConstructionModel::CanFinishForGems() const {
    return canFinishForGems_.Get(*this, kTypeName, "CanFinishForGems", [this] {
        return wiring_.hardCurrencies->Gems().HasEnoughAmount(GemsFinishPrice());
    });
}

// ---- Operations ----

bool ConstructionModel::CanBeginConstruction(bool checkEnoughBuilders) const {
    // Builders are counted across the whole table, not for this construction. BuildTime is read
    // only when the caller asks for the check and no builder is free.
    if (checkEnoughBuilders && !wiring_.constructions->CanBeginConstruction() && BuildTime() > 0) return false;
    if (AtMaxRank()) return false;
    if (IsConstructionLevelLocked()) return false;
    return IsEnoughAllResources();
}

// Stamps the current time because the first tick measures from it. Without that, the default time
// left by the last completion would count as elapsed and finish the build at once.
void ConstructionModel::StartBuild() {
    def_.buildProgressTime->SetValue(0);
    def_.isBuilding->SetValue(true);
    def_.lastUpdateTime->SetValue(DateTime::Now());
}

void ConstructionModel::BeginConstruction() {
    if (!CanBeginConstruction(true)) {
        hm::core::Log::Error("Failed to begin construction of " + def_.key);
        return;
    }
    // The prices of the rank being built: read before anything changes.
    const Locations::LocationDefComponent& location = Location();
    const BigDouble energy = PriceEnergy(), blood = PriceBlood(), brains = PriceBrains(), bones = PriceBones();
    // The keys are copied, so the payments below do not depend on the location row once the
    // build's variables have changed.
    const std::string energyKey = location.energyKey, bloodKey = location.bloodKey, brainsKey = location.brainsKey,
                      bonesKey = location.bonesKey;
    StartBuild();
    DecrementCurrency(energyKey, energy);
    DecrementCurrency(bloodKey, blood);
    DecrementCurrency(brainsKey, brains);
    DecrementCurrency(bonesKey, bones);
    // StartBuild leaves the rank alone, so Rank() + 1 is still the rank being built.
    wiring_.constructionStartedEvent->NextFrame({.constructionKey = def_.key, .constructionTargetLevel = Rank() + 1});
}

bool ConstructionModel::BeginConstructionForFree() {
    // A reward must neither restart a build under way (its progress would be lost) nor build a
    // rank past the top.
    if (IsBuilding() || AtMaxRank()) return false;
    StartBuild();
    wiring_.constructionStartedEvent->NextFrame({.constructionKey = def_.key, .constructionTargetLevel = Rank() + 1});
    return true;
}

void ConstructionModel::FinishBuildingForGems() {
    // Payment comes before completion for two reasons: a payment that throws leaves the build
    // running, and the price depends on the progress and rank that OnConstructionBuilt changes.
    wiring_.hardCurrencies->Gems().UseCurrency(GemsFinishPrice(), "construction_finish", def_.key);
    OnConstructionBuilt();
}

void ConstructionModel::DoConstructionTick() {
    if (!IsBuilding()) {
        hm::core::Log::Error("DoConstructionTick failed: !this.IsBuilding");
        return;
    }
    const DateTime now = DateTime::Now();
    // Whole seconds only: 3.9 seconds count as 3, and the rest is dropped because the stored time
    // moves to `now`. A negative result means that the clock went back.
    const std::int64_t seconds = (now.Ticks() - def_.lastUpdateTime->Value().Ticks()) / DateTime::TicksPerSecond;
    const std::int64_t added = seconds == 0 ? 1 : seconds;
    // A clock set back lowers the progress, never below 0.
    def_.buildProgressTime->SetValue(SaturatedInt(std::max<std::int64_t>(0, BuildProgressTime() + added)));
    def_.lastUpdateTime->SetValue(now);
    // Must follow the write of lastUpdateTime: completion resets that variable, and the other
    // order would leave an idle construction with a tick time. A build time of 0 completes on the
    // first tick.
    if (BuildProgressTime() >= BuildTime()) OnConstructionBuilt();
}

// Common end of a ticked and a bought build. Progress beyond the build time is discarded, not
// carried into the next rank.
void ConstructionModel::OnConstructionBuilt() {
    def_.buildProgressTime->SetValue(0);
    def_.isBuilding->SetValue(false);
    // The cap holds even if this runs at the top: with maxRank 5, rank 4 becomes 5 and rank 5
    // stays 5.
    def_.rank->SetValue(std::min(Rank() + 1, std::max(def_.maxRank, 0)));
    def_.lastUpdateTime->SetValue(DateTime());
    // Rank() is read after the write above, so the event carries the new rank.
    wiring_.constructionCompletedEvent->NextFrame({.constructionKey = def_.key, .constructionLevel = Rank()});
}

// Makes no affordability test of its own; BeginConstruction has passed CanBeginConstruction before
// it pays.
void ConstructionModel::DecrementCurrency(const std::string& currencyKey, const BigDouble& amount) {
    wiring_.currencies->Get(currencyKey).SubtractAmount(amount);
}

}  // namespace BWK::Hollowmere::ECS::Code::Construction
