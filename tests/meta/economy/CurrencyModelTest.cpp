// The soft-currency model: adding against the limit, subtracting, boosted limit and rate,
// visibility through the constructions, and the pooled delayed-visualization records.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "boosts/BigDoubleBoost.h"
#include "meta/economy/CurrencyModel.h"
#include "platform/core/Exceptions.h"
#include "platform/reactive/Atom.h"
#include "platform/reactive/Computed.h"
#include "tests/meta/economy/EconomyTestKit.h"

namespace BWK::Hollowmere::ECS::Code::Currencies {
namespace {

using Boosts::BigDoubleBoost;
using Skerrow::Numeric::BigDouble;
using namespace Components;

// Each test builds its own table. The arguments of Currency are the key, the amount, whether there
// is a limit, the limit and, where given, the rate.
class CurrencyModelTest : public testing::EconomyTest {};

TEST_F(CurrencyModelTest, AddingStopsAtTheLimitUnlessOverflowIsAllowed) {
    struct Case {
        const char* name;
        double amount;
        bool hasLimit;
        double add;
        bool allowOverflow;
        double expected;
    };
    // The limit is 100 in every case, also where hasLimit is false and it must be ignored. In the
    // first case 90 + 25 = 115 is cut to 100. In the third the amount already stands at 115, and a
    // clamped add must leave it there and not pull it down to 100.
    const Case cases[] = {
        {"below the limit, clamped", 90, true, 25, false, 100},
        {"overflow allowed", 90, true, 25, true, 115},
        {"above the limit gets nothing more", 115, true, 5, false, 115},
        {"no limit grows without bound", 90, false, 1e9, false, 1e9 + 90},
        {"no limit ignores the overflow flag", 90, false, 25, true, 115},
        {"a negative amount lowers it", 90, true, -30, false, 60},
    };
    for (const Case& c : cases) {
        // A fresh table for each case keeps the amount of one case out of the next.
        CurrencyModel& currency = BuildCurrencies({Currency("Blood", c.amount, c.hasLimit, 100)}).Get("Blood");
        currency.AddAmount(BigDouble(c.add), c.allowOverflow);
        EXPECT_EQ(currency.Amount(), BigDouble(c.expected)) << c.name;
    }
}

TEST_F(CurrencyModelTest, TheWorkedLimitSequence) {
    // Both adds go to the same model, so the amount above the limit is reached by an overflow add,
    // 90 + 25 = 115, and not set by hand as in the table of cases.
    CurrencyModel& currency = BuildCurrencies({Currency("Energy", 90, true, 100)}).Get("Energy");
    currency.AddAmount(BigDouble(25), true);
    EXPECT_EQ(currency.Amount(), BigDouble(115));
    currency.AddAmount(BigDouble(5), false);
    EXPECT_EQ(currency.Amount(), BigDouble(115)) << "nothing lowers an amount above the limit";
}

// The result is floored at zero and not refused: 10 taken from 4 leaves 0, not -6 and not 4. The
// message gives the held amount first, then the cost.
TEST_F(CurrencyModelTest, SubtractingMoreThanHeldLogsBothAmountsAndLeavesZero) {
    CurrencyModel& currency = BuildCurrencies({Currency("Bones", 4, true, 100)}).Get("Bones");
    currency.SubtractAmount(BigDouble(10));
    EXPECT_EQ(currency.Amount(), BigDouble::Zero);
    // An assertion that stops the test, because the first record is read right after it.
    ASSERT_EQ(log->Count(hm::core::LogLevel::Error), 1u);
    EXPECT_EQ(log->Records()[0].message,
              "Failed to decrement currency: " + BigDouble(4).ToString() + " < " + BigDouble(10).ToString());

    // The shortage check is strict: 30 < 30 is false, so the count of errors stays at one.
    currency.SetAmount(BigDouble(30));
    currency.SubtractAmount(BigDouble(30));
    EXPECT_EQ(currency.Amount(), BigDouble::Zero);
    EXPECT_EQ(log->Count(hm::core::LogLevel::Error), 1u) << "spending exactly what is held is no error";
}

TEST_F(CurrencyModelTest, ANaNOrNegativeCostIsRefusedAndTheBalanceKept) {
    CurrencyModel& currency = BuildCurrencies({Currency("Bones", 40, true, 100)}).Get("Bones");
    // NaN compares false with everything, so the check for a shortage alone would let it through
    // and spoil the balance. Subtracting -5 would raise 40 to 45. Both have to be refused before
    // any arithmetic.
    for (const BigDouble& cost : {BigDouble(std::nan(""), 0), BigDouble(-5)}) {
        currency.SubtractAmount(cost);
        EXPECT_EQ(currency.Amount(), BigDouble(40)) << cost.ToString();
    }
    // One error for each refused cost, so the second record belongs to -5. Its text differs from
    // the shortage message and names the currency.
    EXPECT_EQ(log->Count(hm::core::LogLevel::Error), 2u);
    EXPECT_EQ(log->Records()[1].message, "Failed to decrement currency 'Bones' by " + BigDouble(-5).ToString());
}

TEST_F(CurrencyModelTest, LimitAndRateAddTheirBoostsThenApplyThePercentsOnce) {
    CurrenciesModel& currencies =
        BuildCurrencies({Currency("Energy", 0, true, 100, 2), Currency("Blood", 0, true, 50, 1)});
    // Boosts are registered under the row's index, and Blood is the second row, so a boost that
    // ignored the index would show up on Energy.
    const CurrencyModel& blood = currencies.Get("Blood");
    // The boost captures a copy of the atom, and copies share one value, so the SetValue further
    // down reaches the registered boost.
    hm::reactive::Atom<int> level("Level", 1);
    BigDoubleBoost::Register<CurrencyLimitAdditiveBoostMarker>(blood.Index(),
                                                               [level] { return BigDouble(50.0 * level.Value()); });
    BigDoubleBoost::Register<CurrencyLimitPercentBoostMarker>(blood.Index(), [] { return BigDouble(10); });
    BigDoubleBoost::Register<CurrencyLimitPercentBoostMarker>(blood.Index(), [] { return BigDouble(10); });
    BigDoubleBoost::Register<CurrencyRateAdditiveBoostMarker>(blood.Index(), [] { return BigDouble(1); });
    BigDoubleBoost::Register<CurrencyRatePercentBoostMarker>(blood.Index(), [] { return BigDouble(100); });

    // The expected values repeat the formula with the same constant, so rounding falls the same
    // way on both sides. For the limit, 50 + 50 x 1 = 100, and the percents are summed first, 10 +
    // 10 = 20, which gives 120; applied one after the other they would give 121. For the rate, 1 +
    // 1 = 2, and 100 % more gives 4.
    const BigDouble OneDiv100 = BigDoubleBoost::OneDiv100;
    EXPECT_EQ(blood.Limit(), BigDouble(100) + BigDouble(100) * BigDouble(20) * OneDiv100) << "+20 %, not +21 %";
    EXPECT_EQ(blood.Rate(), BigDouble(2) + BigDouble(2) * BigDouble(100) * OneDiv100);
    EXPECT_EQ(currencies.Get("Energy").Limit(), BigDouble(100)) << "boosts stay on their row";

    const hm::reactive::Computed<BigDouble> shown(hm::reactive::Lifetime::Eternal(), [&] { return blood.Limit(); });
    (void)shown.Value();
    // The computed was read once before this, so it already holds 120. At level 3 the base is 50 +
    // 50 x 3 = 200 and the result 240, which can only come from a new calculation.
    level.SetValue(3);
    EXPECT_EQ(shown.Value(), BigDouble(200) + BigDouble(200) * BigDouble(20) * OneDiv100)
        << "follows the level at once";
}

// What a currency reads of the constructions.
class FakeConstructions final : public IConstructionRanks {
public:
    // The transparent comparator lets find take a string_view without building a string.
    std::map<std::string, hm::reactive::Atom<int>, std::less<>> ranks;
    std::int32_t ConstructionRank(std::string_view key) const override {
        const auto found = ranks.find(key);
        // An unknown key throws instead of counting as rank 0; the row that requires "Nowhere"
        // depends on this.
        if (found == ranks.end()) throw hm::core::InvalidOperationException("Key '" + std::string(key) + "' not exist");
        return found->second.Value();
    }
};

// Visibility is worked out when it is asked for. The row with an unknown construction builds
// without trouble and throws only at Visible, and a change of rank shows without rebuilding the
// model.
TEST_F(CurrencyModelTest, VisibleNeedsTheBaseFlagAndEveryRequiredConstructionBuilt) {
    FakeConstructions constructions;
    constructions.ranks.emplace("Crypt", hm::reactive::Atom<int>("Crypt", 0));
    constructions.ranks.emplace("Altar", hm::reactive::Atom<int>("Altar", 2));
    CurrencyDef open = Currency("Energy", 0, true, 100);
    CurrencyDef hidden = Currency("Hidden", 0, true, 100);
    hidden.baseVisible = false;
    CurrencyDef gated = Currency("Brains", 0, true, 100);
    // Altar is already at rank 2, so Crypt alone holds the row back, and one built construction
    // out of two is not enough.
    gated.requiredConstructions = {"Crypt", "Altar"};
    CurrencyDef broken = Currency("Bones", 0, true, 100);
    broken.requiredConstructions = {"Nowhere"};
    CurrenciesModel& currencies = BuildCurrencies({open, hidden, gated, broken}, &constructions);

    EXPECT_TRUE(currencies.Get("Energy").Visible()) << "an empty list needs nothing";
    EXPECT_FALSE(currencies.Get("Hidden").Visible());
    EXPECT_FALSE(currencies.Get("Brains").Visible()) << "the crypt is at rank 0";
    constructions.ranks.at("Crypt").SetValue(1);
    EXPECT_TRUE(currencies.Get("Brains").Visible()) << "follows the rank";
    EXPECT_THROW((void)currencies.Get("Bones").Visible(), hm::core::InvalidOperationException);
}

TEST_F(CurrencyModelTest, RequiredConstructionsWithoutTheConstructionsModelSayWhatIsMissing) {
    CurrencyDef gated = Currency("Brains", 0, true, 100);
    gated.requiredConstructions = {"Crypt"};
    // No constructions are passed here. The build still succeeds, and the error comes only when
    // visibility is asked for.
    CurrenciesModel& currencies = BuildCurrencies({gated});
    try {
        (void)currencies.Get("Brains").Visible();
        FAIL() << "no constructions to ask";
    } catch (const hm::core::InvalidOperationException& e) {
        // Only this part of the message is fixed; the rest may change freely.
        EXPECT_NE(std::string(e.what()).find("'Brains' requires constructions"), std::string::npos) << e.what();
    }
}

// Unlike a missing construction, a missing amount variable is found while the table is built,
// before any model can be used.
TEST_F(CurrencyModelTest, ARowWithoutItsAmountVariableFailsTheBuildNamingIt) {
    CurrencyDef row = Currency("Energy", 0, true, 100);
    row.amount = nullptr;
    try {
        BuildCurrencies({row});
        FAIL() << "built";
    } catch (const hm::core::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Currency 'Energy' has no amount variable");
    }
}

TEST_F(CurrencyModelTest, TheCounterHoldsBackEveryPendingRecord) {
    CurrenciesModel& currencies = BuildCurrencies({Currency("Brains", 50, true, 100), Currency("Bones", 0, true, 100)});
    CurrencyModel& brains = currencies.Get("Brains");
    // Each record holds back its own amount: 50 - 5 - 10 = 35. The reference stays usable after a
    // release, because the record goes back to the pool and is not destroyed, which is why `ten`
    // can be inspected below.
    CurrencyDelayedVisualization& five = brains.AcquireDelayedVisualization(BigDouble(5));
    CurrencyDelayedVisualization& ten = brains.AcquireDelayedVisualization(BigDouble(10));
    EXPECT_EQ(five.Currency, &brains);
    EXPECT_EQ(brains.AmountWithDelayedVisualization(), BigDouble(35));

    ten.Release();
    EXPECT_EQ(brains.AmountWithDelayedVisualization(), BigDouble(45));
    EXPECT_EQ(ten.Currency, nullptr);
    EXPECT_EQ(ten.Amount, BigDouble::Zero) << "back in the pool, empty";
    // The pool is shared by all currencies, so its size is compared with this reading and not with
    // a fixed number. At this point `ten` is back and `five` is still out.
    const std::size_t pooled = CurrencyModel::DelayedVisualizationPoolSize();
    ten.Release();
    brains.ReleaseDelayedVisualization(ten);
    // `five` belongs to Brains. Without a check of the owner it would return to the pool here, and
    // the shown amount would jump from 45 to 50.
    currencies.Get("Bones").ReleaseDelayedVisualization(five);
    EXPECT_EQ(CurrencyModel::DelayedVisualizationPoolSize(), pooled) << "a second release is a no-op";
    EXPECT_EQ(brains.AmountWithDelayedVisualization(), BigDouble(45)) << "another currency cannot release it";
    five.Release();
    EXPECT_EQ(brains.AmountWithDelayedVisualization(), BigDouble(50));
}

// The record and the add do not know of each other. The add is clamped, 95 + 20 to 100, while the
// record still holds back the full 20, so 80 is shown although 95 was held before.
TEST_F(CurrencyModelTest, AClampedAddStillHoldsBackTheFullRaisedAmount) {
    CurrencyModel& brains = BuildCurrencies({Currency("Brains", 95, true, 100)}).Get("Brains");
    brains.AcquireDelayedVisualization(BigDouble(20));  // the pop-up shows what was raised
    brains.AddAmount(BigDouble(20), false);
    EXPECT_EQ(brains.Amount(), BigDouble(100));
    EXPECT_EQ(brains.AmountWithDelayedVisualization(), BigDouble(80)) << "less than before the add, until it lands";
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Currencies
