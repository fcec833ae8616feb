#pragma once
// The model of one construction of the city: its rank, what the next rank costs in the current
// location's currencies, whether it may begin, and the build in progress on the device's wall
// clock (hm::core::DateTime::Now(), the injectable device clock).
//
//   ConstructionModel& crypt = constructions.Get("Crypt");
//   if (!crypt.IsBuilding() && crypt.CanBeginConstruction(true)) crypt.BeginConstruction();   // pays
//   if (crypt.IsBuilding() && crypt.CanFinishForGems()) crypt.FinishBuildingForGems();
//
// States: idle at rank r, or building r -> r + 1 (`IsBuilding`, the seconds of progress so far
// and the time of the start or the last tick). The building system ticks every building model
// once a second; a tick adds the whole seconds that passed on the wall clock (1 when under a
// second) and completes the build when the progress reaches `BuildTime`. Completing raises the
// rank and ConstructionCompletedEvent; beginning raises ConstructionStartedEvent. Nothing here
// requests a save: the flows that begin or finish a build do.
//
// Failures: a refused begin logs "Failed to begin construction of <key>"; a tick on an idle model
// logs "DoConstructionTick failed: !this.IsBuilding"; finishing without the gems throws the gem
// currency's "No enough hard currency" and changes nothing. A location or currency key without
// its row throws the look-up's error from the prices' affordability and from paying.
//
// Saved state is outside input: the model keeps the saved rank within [0, maxRank], a negative
// progress at 0, and drops a build under way at the top rank (each logged as a warning).
// Main thread only.

#include <cstdint>
#include <string>

#include "foundation/ecs/ComponentRef.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/numeric/BigDouble.h"
#include "meta/economy/ConstructionDef.h"
#include "meta/economy/ConstructionEvents.h"
#include "meta/models/BaseModel.h"
#include "meta/models/ModelProperty.h"
#include "meta/world/DateTimeUtils.h"
#include "meta/world/LocationDefComponent.h"

namespace BWK::Hollowmere::ECS::Code::Currencies {
class CurrenciesModel;
class HardCurrenciesModel;
}  // namespace BWK::Hollowmere::ECS::Code::Currencies

namespace BWK::Hollowmere::ECS::Code::Construction {

class ConstructionsModel;

class ConstructionModel final : public Models::BaseModel {
public:
    using BigDouble = Skerrow::Numeric::BigDouble;
    using TimeSpan = DateTimeUtils::TimeSpan;
    static constexpr const char* kTypeName = "BWK.Hollowmere.ECS.Code.Construction.ConstructionModel";

    // What the table model hands every construction; all required, all outliving the model.
    struct Wiring {
        const ConstructionsModel* constructions = nullptr;
        const Currencies::CurrenciesModel* currencies = nullptr;
        const Currencies::HardCurrenciesModel* hardCurrencies = nullptr;
        Skerrow::Globals::GlobalVariableFloat* buildCostMultiplier = nullptr;  // divisor of the gem price
        Skerrow::Globals::GlobalVariableString* locationKey = nullptr;          // key of the current location
        ConstructionStartedEvent* constructionStartedEvent = nullptr;
        ConstructionCompletedEvent* constructionCompletedEvent = nullptr;
    };

    // Throws InvalidOperationException naming the construction for a missing variable or wiring.
    ConstructionModel(hm::reactive::Lifetime lifetime, const ConstructionDef& row, std::int32_t index, Wiring wiring);

    const ConstructionDef& Def() const { return def_; }

    // ---- Read side (reactive reads) ----
    std::int32_t Rank() const { return def_.rank->Value(); }
    Skerrow::Globals::GlobalVariableInt& RankVariableUnsafe() const { return *def_.rank; }
    std::int32_t MaxRank() const { return def_.maxRank; }
    bool AtMaxRank() const { return Rank() >= def_.maxRank; }
    bool IsVisible() const { return def_.baseVisible; }
    bool VisibleInCity() const { return def_.baseVisible; }
    bool IsBuilding() const { return def_.isBuilding->Value(); }
    std::int32_t BuildProgressTime() const { return def_.buildProgressTime->Value(); }
    // Seconds to build the next rank. Throws for a row without build times.
    std::int32_t BuildTime() const;
    const std::string& BattleLocation() const { return def_.battleLocation; }
    const std::string& RouletteKey() const { return def_.rouletteKey; }
    const std::string& ConstructionPrefab() const { return def_.constructionPrefab; }
    bool ShouldBattleForRankUp() const { return !def_.battleLocation.empty(); }
    bool CanBattleForRankUp() const { return IsEnoughAllResources(); }

    // ---- Computed ----
    // The row of the current location. Throws the lookup's error for a key without a row.
    const Locations::LocationDefComponent& Location() const;
    BigDouble PriceEnergy() const;
    BigDouble PriceBlood() const;
    BigDouble PriceBrains() const;
    BigDouble PriceBones() const;
    std::int32_t RequiredLevel() const;
    bool IsConstructionLevelLocked() const;
    bool IsEnoughEnergy() const;
    bool IsEnoughBlood() const;
    bool IsEnoughBrains() const;
    bool IsEnoughBones() const;
    bool IsEnoughAllResources() const;
    // Zero when idle, else what is left of the build time (never negative).
    TimeSpan BuildTimeRemaining() const;
    // The remaining minutes (at least 1) over the multiplier, truncated, at least 1.
    std::int32_t GemsFinishPrice() const;
    bool CanFinishForGems() const;

    // The gem price for `remainingSeconds` and a multiplier: a quotient that is infinite, not a
    // number or negative (a multiplier of 0 or below) gives 1, one beyond the int range the
    // largest int.
    static std::int32_t GemsPriceFor(std::int64_t remainingSeconds, float multiplier);

    // ---- Operations ----
    // Does not test IsBuilding; callers do. A build time of 0 or less needs no free builder.
    bool CanBeginConstruction(bool checkEnoughBuilders) const;
    // Pays and starts the next rank when CanBeginConstruction(true); else logs the refusal.
    void BeginConstruction();
    // Starts the next rank without a check of prices, builders or level and without paying (the
    // level-completion flow's reward). Never past the top rank, and a build under way keeps its
    // progress: both do nothing. True when a build started.
    bool BeginConstructionForFree();
    // Pays GemsFinishPrice in gems and completes the build. Does not test IsBuilding.
    void FinishBuildingForGems();
    // One tick of the build in progress.
    void DoConstructionTick();

private:
    void StartBuild();
    void OnConstructionBuilt();
    bool IsEnoughCurrency(const BigDouble& price, const std::string& currencyKey) const;
    void DecrementCurrency(const std::string& currencyKey, const BigDouble& amount);
    BigDouble PriceAt(const ConstructionDef::BigList& list, const char* field) const;
    void KeepSavedStateInRange();

    const ConstructionDef def_;
    const Wiring wiring_;
    Models::ModelProperty<Skerrow::ComponentRef<Locations::LocationDefComponent>> location_;
    Models::ModelProperty<BigDouble> priceEnergy_, priceBlood_, priceBrains_, priceBones_;
    Models::ModelProperty<std::int32_t> requiredLevel_, gemsFinishPrice_;
    Models::ModelProperty<bool> isConstructionLevelLocked_, isEnoughAllResources_, isEnoughEnergy_, isEnoughBlood_,
        isEnoughBrains_, isEnoughBones_, canFinishForGems_;
    Models::ModelProperty<TimeSpan> buildTimeRemaining_;
};

}  // namespace BWK::Hollowmere::ECS::Code::Construction
