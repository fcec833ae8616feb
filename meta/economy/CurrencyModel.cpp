/*
 * Works out a soft currency's limit, rate, visibility and displayed amount, and changes the
 * balance held in the row's global variable. Each computed getter hands its formula to a
 * ModelProperty member, and the formula draws on the row, the boosts at the row index, the
 * construction ranks or the pending records. Adding and subtracting both finish in SetAmount.
 * Acquire and release move records between one process-wide pool and a currency's pending list,
 * leaving the balance itself alone.
 */
#include "meta/economy/CurrencyModel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "boosts/BigDoubleBoost.h"
#include "boosts/markers/BoostMarkers.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"

namespace BWK::Hollowmere::ECS::Code::Currencies {

namespace {

using Boosts::BigDoubleBoost;
using Skerrow::Numeric::BigDouble;
using namespace Components;

// The one pool of records: `owned` keeps every record made for the run (so handed-out pointers
// stay valid), `free` the ones not pending on a currency.
struct DelayedVisualizationPool {
    std::vector<std::unique_ptr<CurrencyDelayedVisualization>> owned;
    std::vector<CurrencyDelayedVisualization*> free;
};

// Never destroyed: models may give their records back while the program exits.
DelayedVisualizationPool& Pool() {
    static auto* pool = new DelayedVisualizationPool();
    return *pool;
}

template <class TAdditive, class TPercent>
BigDouble Boosted(std::int32_t index, BigDouble value) {
    // The order matters, because the percent must act on a value that already holds the additive
    // boosts. A base of 100 with 20 additive and 50 percent becomes 120, then 180.
    BigDoubleBoost::ApplyAdditive<TAdditive>(index, value);
    BigDoubleBoost::ApplyMultiplicativePercent<TPercent>(index, value);
    return value;
}

}  // namespace

void CurrencyDelayedVisualization::Release() {
    // The currency clears this pointer while taking the record back, so a second call stops here.
    if (Currency != nullptr) Currency->ReleaseDelayedVisualization(*this);
}

CurrencyModel::CurrencyModel(hm::reactive::Lifetime lifetime, const CurrencyDef& row, std::int32_t index,
                             const IConstructionRanks* constructions)
    : BaseModel(std::move(lifetime), row.key, index),
      def_(row),
      constructions_(constructions),
      delayedVisualizations_(std::string(kTypeName) + "::delayedVisualizations") {
    // Amount() dereferences this pointer without a check, so a row lacking it is refused before
    // the model can be used.
    if (def_.amount == nullptr)
        throw hm::core::InvalidOperationException("Currency '" + def_.key + "' has no amount variable");
}

CurrencyModel::~CurrencyModel() {
    // Records still pending go back to the pool, so their holders' releases stay harmless.
    for (CurrencyDelayedVisualization* item : delayedVisualizations_.UntrackedValue()) {
        // With the pointer cleared, a holder's later Release does nothing instead of calling into
        // a destroyed model. The push below needs no allocation, since acquiring reserved room in
        // the free list for every owned record.
        item->Currency = nullptr;
        item->Amount = BigDouble::Zero;
        Pool().free.push_back(item);
    }
}

BigDouble CurrencyModel::Limit() const {
    return limit_.Get(*this, kTypeName, "Limit", [this] {
        return Boosted<CurrencyLimitAdditiveBoostMarker, CurrencyLimitPercentBoostMarker>(Index(), def_.baseLimit);
    });
}

BigDouble CurrencyModel::Rate() const {
    return rate_.Get(*this, kTypeName, "Rate", [this] {
        return Boosted<CurrencyRateAdditiveBoostMarker, CurrencyRatePercentBoostMarker>(Index(), def_.baseRate);
    });
}

bool CurrencyModel::Visible() const {
    return visible_.Get(*this, kTypeName, "Visible", [this] {
        // A hidden row answers before its requirements are looked at, so it never throws for
        // missing constructions.
        if (!def_.baseVisible) return false;
        if (!def_.requiredConstructions.empty() && constructions_ == nullptr)
            throw hm::core::InvalidOperationException("Currency '" + def_.key +
                                                      "' requires constructions, but the currencies model has none");
        // An empty list counts as satisfied and leaves constructions_ untouched, which is why it
        // may be null then. The check stops at the first construction without a rank.
        return std::all_of(def_.requiredConstructions.begin(), def_.requiredConstructions.end(),
                           [this](const std::string& key) { return constructions_->ConstructionRank(key) > 0; });
    });
}

BigDouble CurrencyModel::AmountWithDelayedVisualization() const {
    return amountWithDelayedVisualization_.Get(*this, kTypeName, "AmountWithDelayedVisualization", [this] {
        BigDouble shown = Amount();
        // A balance of 100 with pending records of 30 and 5 shows 65, while Amount() stays 100.
        for (const CurrencyDelayedVisualization* item : delayedVisualizations_.Value()) shown = shown - item->Amount;
        return shown;
    });
}

void CurrencyModel::AddAmount(BigDouble amountToAdd, bool allowOverflow) {
    const BigDouble amount = Amount();
    const BigDouble limit = Limit();
    // With a limit of 100, adding 25 to 90 adds only 10. At 120 the room would be -20, and the
    // floor at zero keeps that from pulling the balance down to 100.
    if (!allowOverflow && def_.hasLimit)
        amountToAdd = BigDouble::Min(amountToAdd, BigDouble::Max(BigDouble::Zero, limit - amount));
    SetAmount(amount + amountToAdd);
}

void CurrencyModel::SubtractAmount(const BigDouble& amountToSubtract) {
    // A NaN or negative cost would poison or raise the balance: refuse it and keep what is held.
    if (std::isnan(amountToSubtract.numerator) || amountToSubtract < BigDouble::Zero) {
        hm::core::Log::Error("Failed to decrement currency '" + def_.key + "' by " + amountToSubtract.ToString());
        return;
    }
    const BigDouble amount = Amount();
    if (amount < amountToSubtract) {
        // With 30 held and a cost of 50 the balance ends at 0, not -20. Nothing is returned to the
        // caller, so the cost has to be compared with Amount() beforehand.
        hm::core::Log::Error("Failed to decrement currency: " + amount.ToString() + " < " +
                             amountToSubtract.ToString());
        SetAmount(BigDouble::Zero);
        return;
    }
    SetAmount(amount - amountToSubtract);
}

CurrencyDelayedVisualization& CurrencyModel::AcquireDelayedVisualization(const BigDouble& amount) {
    DelayedVisualizationPool& pool = Pool();
    CurrencyDelayedVisualization* item = nullptr;
    if (pool.free.empty()) {
        // Each record has its own allocation, so growing this vector moves only the owning
        // pointers and not the records.
        pool.owned.push_back(std::make_unique<CurrencyDelayedVisualization>());
        item = pool.owned.back().get();
        pool.free.reserve(pool.owned.size());  // so releases never allocate
    } else {
        item = pool.free.back();
        pool.free.pop_back();
    }
    item->Amount = amount;
    item->Currency = this;
    // The list is edited in place, so Invalidate must follow to mark it changed for its reactive
    // readers.
    delayedVisualizations_.MutableValue().push_back(item);
    delayedVisualizations_.Invalidate();
    return *item;
}

void CurrencyModel::ReleaseDelayedVisualization(CurrencyDelayedVisualization& item) {
    std::vector<CurrencyDelayedVisualization*>& pending = delayedVisualizations_.MutableValue();
    // The match is by address, so two pending records of equal amount are not confused. Returning
    // when none is found also keeps a repeated release from putting one record in the free list
    // twice.
    const auto found = std::find(pending.begin(), pending.end(), &item);
    if (found == pending.end()) return;
    pending.erase(found);
    delayedVisualizations_.Invalidate();
    item.Currency = nullptr;
    item.Amount = BigDouble::Zero;
    Pool().free.push_back(&item);
}

std::size_t CurrencyModel::DelayedVisualizationPoolSize() { return Pool().free.size(); }

// Replacing the pool destroys its records, and a living model would still write to its pending
// ones in its destructor.
void CurrencyModel::ResetDelayedVisualizationPoolForTests() { Pool() = DelayedVisualizationPool{}; }

}  // namespace BWK::Hollowmere::ECS::Code::Currencies
