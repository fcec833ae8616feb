// The hard currencies: attribution of spendings to purchases, adverts or play, the counters,
// the analytics events with their nested arguments, and the 32-bit amount kept in range.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "meta/economy/HardCurrencyModel.h"
#include "meta/models/TableProperty.h"
#include "platform/core/Exceptions.h"
#include "services/analytics/AnalyticsModule.h"
#include "tests/meta/economy/GemsKit.h"
#include "tests/meta/models/ModelTestKit.h"
#include "tests/services/support/ModuleRun.h"

namespace BWK::Hollowmere::ECS::Code::Currencies {
namespace {

using Brindlewick::Modules::Analytics::AnalyticsAdapterEvent;
using Brindlewick::Modules::Analytics::AnalyticsArg;
using Brindlewick::Modules::Analytics::AnalyticsEventImportance;
using Brindlewick::Modules::Analytics::AnalyticsModule;
using Brindlewick::Modules::Analytics::AnalyticsPurchaseEvent;

// One captured event, with its name and top-level argument list copied so that a test can read
// them after `Send` has returned.
struct Sent {
    std::string name;
    std::vector<AnalyticsArg> args;
};

// The adapter writes into a vector it doesn't own. The fixture holds that vector and the tests
// clear it between steps, so it has to outlive every send.
class CapturingAdapter final : public Brindlewick::Modules::Analytics::IAnalyticsAdapter {
public:
    explicit CapturingAdapter(std::vector<Sent>& sent) : sent_(sent) {}
    std::string Name() const override { return "capture"; }
    void Send(const AnalyticsAdapterEvent& evt, AnalyticsEventImportance) override {
        sent_.push_back({evt.EventName(), *evt.Args()});
    }
    // Purchase events are dropped, so `sent` holds only the events that came through `Send`.
    void SendPurchase(const AnalyticsPurchaseEvent&) override {}

private:
    std::vector<Sent>& sent_;
};

// The one child of an argument (the nested form has exactly one per level).
const AnalyticsArg& Child(const AnalyticsArg& arg) {
    const auto children = arg.InnerArgs();
    EXPECT_TRUE(children && children->size() == 1) << arg.Key();
    return children->front();
}

// Each test runs against a booted analytics module with the capturing adapter registered. A call
// on the gems row therefore shows up in three places the tests compare: the amount variable, the
// two counters and `sent`.
class HardCurrencyModelTest : public hm::test::ModuleRun {
protected:
    void SetUp() override {
        ModuleRun::SetUp();
        // A brace list holding one string becomes a JSON array, while each pair that starts with a
        // string becomes a member of the object. `modules` is thus an array with one entry.
        const nlohmann::json root = {{"type", "ScriptableCompositionRoot"}, {"modules", {"modules/Analytics"}}};
        // Boot comes first because the next line asks for the module's instance. A fatal failure
        // here ends `SetUp` and gtest skips the test body, but `TearDown` still runs, with `gems_`
        // null.
        ASSERT_TRUE(Boot(GameAssets({{"CompositionRoot", root}})));
        AnalyticsModule::Instance().Analytics().RegisterAdapter(std::make_shared<CapturingAdapter>(sent));
        gems_ = std::make_unique<testing::GemsKit>(amount, abVariant);
    }
    void TearDown() override {
        // The model goes before the base class takes down the run it was built in.
        gems_.reset();
        ModuleRun::TearDown();
    }

    HardCurrenciesModel& Model() { return gems_->Model(); }
    HardCurrencyModel& Gems() { return Model().Gems(); }
    // Sets the amount and both counters.
    void Hold(std::int32_t gems, std::int32_t iap, std::int32_t ads) {
        // The values go straight into the variables, past `AddAmount` and `UseCurrency`, and send
        // no event: the nesting test below calls this first and still finds exactly one event.
        amount.SetValue(gems);
        Gems().Def().forAnalyticsAmountIap->SetValue(iap);
        Gems().Def().forAnalyticsAmountAds->SetValue(ads);
    }
    std::int32_t Iap() { return gems_->Iap(); }
    std::int32_t Ads() { return gems_->Ads(); }

    std::vector<Sent> sent;
    Skerrow::Globals::GlobalVariableString abVariant{{.name = "AbVariant", .customKey = ""}};
    Skerrow::Globals::GlobalVariableInt amount{{.name = "Gems", .customKey = ""}};

private:
    // Declared last and so destroyed first, since the kit works on `amount` and `abVariant` above.
    std::unique_ptr<testing::GemsKit> gems_;
};

// The spend is halved in whole numbers and compared with the purchases first, then with the
// adverts; the first counter strictly above the half names the source and pays the whole spend,
// stopping at 0. For 5 with purchases 3 and adverts 4, both counters exceed 2, yet purchases win
// and adverts stay at 4. For 10 with 5 and 6, purchases are not above 5, so adverts pay and drop
// to 0. If neither exceeds the half, the source is `InGame` and both counters stay.
TEST_F(HardCurrencyModelTest, ASpendingIsAttributedByWhatCoversMoreThanItsHalf) {
    struct Case {
        const char* name;
        std::int32_t spend, iap, ads;
        const char* source;
        std::int32_t iapAfter, adsAfter;
    };
    const Case cases[] = {
        {"spend 1, no counters", 1, 0, 0, "InGame", 0, 0},
        {"spend 1: half is 0, any purchase counts", 1, 1, 0, "Iap", 0, 0},
        {"spend 5 with purchases 3: 2 < 3, never below 0", 5, 3, 4, "Iap", 0, 4},
        {"spend 10 with purchases 5 and adverts 6", 10, 5, 6, "Ads", 5, 0},
        {"spend 7 with purchases 3: half 3 is not below 3", 7, 3, 0, "InGame", 3, 0},
        {"spend 4 with adverts 9: the whole spend comes off", 4, 0, 9, "Ads", 0, 5},
    };
    for (const Case& c : cases) {
        // Holding 100 covers the largest spend in the table, so no case can fail for lack of gems.
        Hold(100, c.iap, c.ads);
        // The vector gathers events across cases, so without this the count of one below would
        // fail from the second case on.
        sent.clear();
        Gems().UseCurrency(c.spend, "construction_finish", "Crypt");
        EXPECT_EQ(amount.Value(), 100 - c.spend) << c.name;
        EXPECT_EQ(Iap(), c.iapAfter) << c.name;
        EXPECT_EQ(Ads(), c.adsAfter) << c.name;
        ASSERT_EQ(sent.size(), 1u) << c.name;
        EXPECT_EQ(sent[0].name, "hard_currency_use");
        // The first argument carries the nested currency chain and the second the flat source,
        // which is why the checks go by position.
        ASSERT_EQ(sent[0].args.size(), 2u);
        EXPECT_EQ(sent[0].args[1].Key(), "src_type");
        EXPECT_EQ(sent[0].args[1].StringValue(), c.source) << c.name;
    }
}

// The chain runs currency, category, key, amount. Each level's text value is itself the parent of
// the next level, so the order of nesting is part of the event's format.
TEST_F(HardCurrencyModelTest, TheUseEventNestsCategoryKeyAndAmountUnderTheCurrency) {
    Hold(20, 0, 0);
    Gems().UseCurrency(7, "LevelTimeOver_ExtraPlay", "Ashford");
    ASSERT_EQ(sent.size(), 1u);
    const AnalyticsArg& currency = sent[0].args[0];
    EXPECT_EQ(currency.Key(), "currency");
    EXPECT_EQ(currency.StringValue(), "Gems");
    const AnalyticsArg& category = Child(currency);
    EXPECT_EQ(category.Key(), "dst_category");
    EXPECT_EQ(category.StringValue(), "LevelTimeOver_ExtraPlay");
    const AnalyticsArg& key = Child(category);
    EXPECT_EQ(key.Key(), "dst_key");
    EXPECT_EQ(key.StringValue(), "Ashford");
    const AnalyticsArg& spent = Child(key);
    EXPECT_EQ(spent.Key(), "amount");
    EXPECT_EQ(spent.Type(), AnalyticsArg::ArgType::Int);
    EXPECT_EQ(spent.IntValue(), 7);
    // The amount is the leaf: a null list, not an empty one, marks the end of the chain.
    EXPECT_EQ(spent.InnerArgs(), nullptr);
}

TEST_F(HardCurrencyModelTest, AddingCountsPurchasesAndAdvertsAndReportsTheSource) {
    struct Case {
        HardCurrencySource source;
        std::int32_t iapAfter, adsAfter;
        const char* name;
    };
    // The `name` of each case is also the expected `src_type` text, so renaming a case changes
    // what is checked.
    for (const Case& c : {Case{HardCurrencySource::InGame, 0, 0, "InGame"}, Case{HardCurrencySource::Iap, 50, 0, "Iap"},
                          Case{HardCurrencySource::Ads, 0, 50, "Ads"}}) {
        Hold(10, 0, 0);
        sent.clear();
        Gems().AddAmount(50, c.source, "store", std::nullopt);
        EXPECT_EQ(amount.Value(), 60) << c.name;
        EXPECT_EQ(Iap(), c.iapAfter) << c.name;
        EXPECT_EQ(Ads(), c.adsAfter) << c.name;
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].name, "hard_currency_add");
        EXPECT_EQ(sent[0].args[1].StringValue(), c.name);
        const AnalyticsArg& category = Child(sent[0].args[0]);
        EXPECT_EQ(category.Key(), "src_category");
        EXPECT_EQ(category.StringValue(), "store");
        const AnalyticsArg& key = Child(category);
        EXPECT_EQ(key.Key(), "src_key");
        EXPECT_EQ(key.StringValue(), "all") << "a missing source key reads \"all\"";
        EXPECT_EQ(Child(key).IntValue(), 50);
    }
    // `sent` is not cleared after the loop, so the newest event is read from the back.
    Gems().AddAmount(1, HardCurrencySource::InGame, std::nullopt, "cheat");
    EXPECT_EQ(Child(sent.back().args[0]).StringValue(), "") << "a missing category is empty text";
}

TEST_F(HardCurrencyModelTest, SpendingMoreThanHeldThrowsAndChangesNothing) {
    Hold(5, 3, 2);
    // The boundary case: 5 of 5 may be spent. Half of 5 is 2, below the 3 purchases, so this also
    // takes the purchase counter down to 0.
    Gems().UseCurrency(5, "hard_upgrade", "Claws");
    EXPECT_EQ(amount.Value(), 0) << "spending exactly what is held";
    sent.clear();
    // The first spend changed the amount and a counter, so all three are set again before the
    // refused one.
    Hold(5, 3, 2);
    try {
        Gems().UseCurrency(6, "hard_upgrade", "Claws");
        // Reached only when nothing was thrown; `FAIL` then ends the test.
        FAIL() << "spent more than held";
    } catch (const hm::core::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "No enough hard currency");
    }
    // The amount, both counters and the event list are all checked, because a refusal has to come
    // before the first of these changes.
    EXPECT_EQ(amount.Value(), 5);
    EXPECT_EQ(Iap(), 3);
    EXPECT_EQ(Ads(), 2);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(Gems().HasEnoughAmount(5));
    EXPECT_FALSE(Gems().HasEnoughAmount(6));

    // A negative price is refused with a different exception from a missing balance. Subtracting
    // -10 would otherwise raise the amount to 15.
    EXPECT_THROW(Gems().UseCurrency(-10, "hard_upgrade", "Claws"), hm::core::ArgumentOutOfRangeException);
    EXPECT_EQ(amount.Value(), 5) << "a negative price pays nothing";
    EXPECT_EQ(Iap(), 3);
    EXPECT_TRUE(sent.empty());
}

TEST_F(HardCurrencyModelTest, AnAdditionPastTheIntRangeStopsAtItsEndAndIsLogged) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // Both values overflow in one call. The amount would be 2147483637 + 100 = 2147483737, and the
    // purchase counter 2147483646 + 100 = 2147483746; each stops at 2147483647.
    Hold(kMax - 10, kMax - 1, 0);
    Gems().AddAmount(100, HardCurrencySource::Iap, "store", "gems_vault");
    EXPECT_EQ(amount.Value(), kMax);
    EXPECT_EQ(Iap(), kMax);
    // One error for the amount and one for the purchase counter, since each is limited and logged
    // on its own.
    EXPECT_EQ(log->Count(hm::core::LogLevel::Error), 2u);
    EXPECT_TRUE(std::any_of(log->Records().begin(), log->Records().end(), [](const hm::core::LogRecord& record) {
        return record.message == "[HardCurrency] Hard currency 'Gems' amount would be 2147483737; kept at 2147483647";
    }));
    ASSERT_EQ(sent.size(), 1u) << "still reported";

    // The lower end: one above the minimum, less 5, stops at the minimum. `AddAmount` accepts a
    // negative value here, unlike `UseCurrency`.
    Hold(std::numeric_limits<std::int32_t>::min() + 1, 0, 0);
    Gems().AddAmount(-5, HardCurrencySource::InGame, "cheat", std::nullopt);
    EXPECT_EQ(amount.Value(), std::numeric_limits<std::int32_t>::min());
}

TEST_F(HardCurrencyModelTest, TheGemBalanceGetterReadsTheGemsRow) {
    Hold(42, 0, 0);
    EXPECT_EQ(Gems().Key(), "Gems");
    // The model's shortcut has to give the same number as the variable behind the "Gems" row.
    EXPECT_EQ(Model().GemsAmount(), 42);
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Currencies
