#pragma once
// The model of one soft currency: its amount (the row's global variable), its boosted limit and
// rate, its visibility, and the amounts still flying to the on-screen counter.
//
//   CurrencyModel& energy = currencies.Get(location.energyKey);
//   if (energy.Amount() >= cost) energy.SubtractAmount(cost);        // callers check first
//   energy.AddAmount(reward, /*allowOverflow=*/false);               // stops at Limit()
//
// Limit and Rate: the row's base + the additive boosts at the row index, then + value x percent
// sum x OneDiv100 (percents add up, never compound); computed, cached, following boosts.
// Visible: false for a row that is not base-visible, else true when every required construction
// has a rank above 0. AmountWithDelayedVisualization: the amount less every pending record, for
// the counter, so an amount whose pop-up is still flying is not yet shown.
//
// Adding without overflow to a currency with a limit adds at most what is left below the limit
// (an amount already above it gets nothing more and is never lowered); a negative amount lowers
// it. Subtracting more than held logs "Failed to decrement currency: {0} < {1}" and leaves zero.
// No operation here requests a save. Main thread only.
//
// Delayed-visualization records come from one pool shared by every currency and go back to it
// on release, so steady play allocates none. A record pointer stays valid for the run; releasing
// it twice does nothing the second time, but a holder must not release a record after it has
// been handed out again.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/numeric/BigDouble.h"
#include "meta/economy/CurrencyDef.h"
#include "meta/economy/IConstructionRanks.h"
#include "meta/models/BaseModel.h"
#include "meta/models/ModelProperty.h"
#include "platform/reactive/Atom.h"

namespace BWK::Hollowmere::ECS::Code::Currencies {

class CurrencyModel;

// One added amount still shown as flying; in the pool it has no currency and a zero amount.
class CurrencyDelayedVisualization {
public:
    Skerrow::Numeric::BigDouble Amount = Skerrow::Numeric::BigDouble::Zero;
    CurrencyModel* Currency = nullptr;

    // Gives the record back through its currency; nothing when it is in the pool.
    void Release();
};

class CurrencyModel final : public Models::BaseModel {
public:
    using BigDouble = Skerrow::Numeric::BigDouble;
    static constexpr const char* kTypeName = "BWK.Hollowmere.ECS.Code.Currencies.CurrencyModel";

    // Throws InvalidOperationException for a row without its amount variable. `constructions`
    // may be null while no row requires a construction.
    CurrencyModel(hm::reactive::Lifetime lifetime, const CurrencyDef& row, std::int32_t index,
                  const IConstructionRanks* constructions = nullptr);
    ~CurrencyModel() override;

    const CurrencyDef& Def() const { return def_; }

    // A reactive read of the amount variable.
    const BigDouble& Amount() const { return def_.amount->Value(); }
    bool HasLimit() const { return def_.hasLimit; }
    const std::string& Type() const { return def_.type; }

    // ---- Computed ----
    BigDouble Limit() const;
    BigDouble Rate() const;
    // Throws the constructions' missing-key error for an unknown required construction, and
    // InvalidOperationException when a construction is required but no constructions are wired.
    bool Visible() const;
    BigDouble AmountWithDelayedVisualization() const;

    // ---- Changes ----
    void AddAmount(BigDouble amountToAdd, bool allowOverflow);
    void SubtractAmount(const BigDouble& amountToSubtract);
    // No checks.
    void SetAmount(BigDouble newAmount) { def_.amount->SetValue(std::move(newAmount)); }

    // ---- Delayed visualization ----
    CurrencyDelayedVisualization& AcquireDelayedVisualization(const BigDouble& amount);
    // Nothing for a record not pending on this currency (already released).
    void ReleaseDelayedVisualization(CurrencyDelayedVisualization& item);
    // The pending records, in the order acquired (a reactive read).
    const std::vector<CurrencyDelayedVisualization*>& DelayedVisualizations() const {
        return delayedVisualizations_.Value();
    }

    // The records free for reuse, shared by every currency.
    static std::size_t DelayedVisualizationPoolSize();
    // Tests: forgets every record. Only with no currency model alive.
    static void ResetDelayedVisualizationPoolForTests();

private:
    const CurrencyDef def_;
    const IConstructionRanks* constructions_;
    hm::reactive::Atom<std::vector<CurrencyDelayedVisualization*>> delayedVisualizations_;
    Models::ModelProperty<bool> visible_;
    Models::ModelProperty<BigDouble> limit_, rate_, amountWithDelayedVisualization_;
};

}  // namespace BWK::Hollowmere::ECS::Code::Currencies
