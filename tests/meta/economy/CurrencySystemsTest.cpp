// The currency systems over a world of their own: the frame's add batch, the energy refill and
// the refill on location load, stepped frame by frame.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/ecs/KeyToEntityDictionary.h"
#include "foundation/ecs/LookupFilter.h"
#include "foundation/globals/GlobalsUpdater.h"
#include "meta/economy/CurrencySystems.h"
#include "platform/ecs/World.h"
#include "tests/meta/economy/EconomyTestKit.h"

namespace BWK::Hollowmere::ECS::Code::Currencies {
namespace {

using Locations::LocationDefComponent;
using Skerrow::Numeric::BigDouble;

// Three systems share one group and one currency table. Tests pick the location through
// locationKey, raise events and step frames; setting levelCompleted keeps the refill out of tests
// that are not about it.
class CurrencySystemsTest : public testing::EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        // It has a rate of 5 and room below its limit, so only the missing visibility can keep it
        // from refilling.
        Currencies::CurrencyDef hidden = Currency("Hidden_Energy", 10, true, 100, 5);
        hidden.baseVisible = false;
        // Energy starts one below its limit, so a single step can reach the cap.
        currencies = &BuildCurrencies({Currency("Energy", 99, true, 100, 5), Currency("Blood", 0, true, 1000),
                                       Currency("Event_Energy", 10, true, 20, 1), hidden,
                                       Currency("Still_Energy", 10, true, 100, 0)});
        AddLocation("Location", "Energy");
        AddLocation("Halloween", "Event_Energy");
        AddLocation("Fog", "Hidden_Energy");
        AddLocation("Calm", "Still_Energy");
        auto lookup = std::make_shared<Skerrow::KeyToEntityDictionary>();
        // The lookup is filled once from the list, so a location added after this would not be
        // found by its key.
        for (const auto& [key, entity] : locations_) lookup->Add(key, entity);
        world.CreateEntity().Set(Skerrow::LookupComponent<LocationDefComponent>{lookup});

        hm::ecs::SystemsGroup& group = world.AddSystemsGroup(0);
        add = group.Add<CurrencyAddSystem>(currencies, &currencyAdd);
        refill = group.Add<EnergyRefillSystem>(EnergyRefillSystem::Setup{.currencies = currencies,
                                                                         .levelCompleted = &levelCompleted,
                                                                         .locationKey = &locationKey,
                                                                         .rankUpEvent = &rankUp});
        refillOnLoad = group.Add<RefillMaxEnergyOnLocationLoadedSystem>(RefillMaxEnergyOnLocationLoadedSystem::Setup{
            .currencies = currencies, .locationLoadedEvent = &locationLoaded, .locationKey = &locationKey});
    }

    void AddLocation(const std::string& key, const std::string& energyKey) {
        hm::ecs::Entity entity = world.CreateEntity();
        entity.Set(LocationDefComponent{.key = key, .energyKey = energyKey});
        locations_.emplace_back(key, entity);
    }

    // One frame: the world's systems with `dt`, then the frame end that publishes what was raised.
    void Frame(float dt = 1.0f / 60.0f) {
        // The update comes before the frame end, so an event raised before this call is published
        // after the systems have run and reaches them only in the next call. Tests that raise an
        // event therefore step two frames before they check the result.
        world.Update(dt);
        Skerrow::Globals::GlobalsUpdater::ProcessFrameEnd();
    }

    BigDouble Amount(const char* key) const { return currencies->Get(key).Amount(); }

    CurrenciesModel* currencies = nullptr;
    CurrencyAddEvent currencyAdd{"CurrencyAddEvent"};
    Progression::RankUpEvent rankUp{"RankUpEvent"};
    Locations::LocationLoadedEvent locationLoaded{"LocationLoadedEvent"};
    Skerrow::Globals::GlobalVariableBool levelCompleted{{.name = "LevelCompleted", .customKey = ""}};
    // The default selects the location whose energy is the row "Energy".
    Skerrow::Globals::GlobalVariableString locationKey{
        {.name = "LocationKey", .customKey = "", .defaultValue = "Location"}};
    hm::ecs::World world;
    std::shared_ptr<CurrencyAddSystem> add;
    std::shared_ptr<EnergyRefillSystem> refill;
    std::shared_ptr<RefillMaxEnergyOnLocationLoadedSystem> refillOnLoad;

private:
    std::vector<std::pair<std::string, hm::ecs::Entity>> locations_;
};

// The first frame ends with the batch published, the second applies it, and the third shows that
// it is not applied again.
TEST_F(CurrencySystemsTest, AnAddRaisedInOneFrameIsInTheModelDuringTheNext) {
    currencies->Get("Energy").SetAmount(BigDouble(100));  // full: no refill in the way
    currencyAdd.NextFrame({.currencyKey = "Blood", .amount = BigDouble(7)});
    EXPECT_EQ(Amount("Blood"), BigDouble::Zero);
    Frame();  // the frame of the raise ends: the batch is published
    EXPECT_EQ(Amount("Blood"), BigDouble::Zero);
    Frame();
    EXPECT_EQ(Amount("Blood"), BigDouble(7));
    Frame();
    EXPECT_EQ(Amount("Blood"), BigDouble(7)) << "applied once";
}

// The steps are 90 + 5 = 95, then 95 + 20 = 115 with overflow, then 3 more is clamped and changes
// nothing. The result depends on the order: taken backwards, the same entries give 93, 113 and
// 113.
TEST_F(CurrencySystemsTest, TwoAddsForOneCurrencyApplyInOrderAndTheSecondSeesTheFirstWhenClamping) {
    currencies->Get("Energy").SetAmount(BigDouble(90));
    levelCompleted.SetValue(true);  // no refill
    currencyAdd.NextFrame({.currencyKey = "Energy", .amount = BigDouble(5)});
    currencyAdd.NextFrame({.currencyKey = "Energy", .amount = BigDouble(20), .allowOverflow = true});
    currencyAdd.NextFrame({.currencyKey = "Energy", .amount = BigDouble(3)});
    Frame();
    Frame();
    EXPECT_EQ(Amount("Energy"), BigDouble(115)) << "95, then 115 with overflow, then nothing above the limit";
}

// The unknown key stands between two good entries, so the sum 1 + 2 = 3 shows that the batch goes
// on after the failure and keeps what came before it.
TEST_F(CurrencySystemsTest, AnEntryForAnUnknownCurrencyIsLoggedAndTheRestOfTheBatchStillApplies) {
    currencies->Get("Energy").SetAmount(BigDouble(100));
    currencyAdd.NextFrame({.currencyKey = "Blood", .amount = BigDouble(1)});
    currencyAdd.NextFrame({.currencyKey = "Gold", .amount = BigDouble(5)});
    currencyAdd.NextFrame({.currencyKey = "Blood", .amount = BigDouble(2)});
    Frame();
    Frame();
    EXPECT_EQ(Amount("Blood"), BigDouble(3));
    // Stops the test if the log is empty, because the first record is read next. It also fixes one
    // error for one bad entry.
    ASSERT_EQ(log->Count(hm::core::LogLevel::Error), 1u);
    const std::string& message = log->Records()[0].message;
    EXPECT_NE(message.find("[CurrencyAddSystem] Cannot add"), std::string::npos) << message;
    EXPECT_NE(message.find("'Gold'"), std::string::npos) << message;
    // The model's own lookup error is carried inside the system's message, so a change to that
    // wording breaks this test too.
    EXPECT_NE(message.find("Key 'Gold' not exist in TabrelTableModel 'Currencies'"), std::string::npos) << message;
}

TEST_F(CurrencySystemsTest, EnergyRefillsAtItsRateUpToTheLimit) {
    struct Case {
        const char* name;
        float dt;
        bool completed;
        double expected;
    };
    // With a rate of 5 and a start of 99, half a second gives 101.5, cut to 100, and a tenth gives
    // 99.5. A step of zero adds nothing, so a paused game does not refill.
    const Case cases[] = {
        {"99 + 5 x 0.5 is capped at 100", 0.5f, false, 100},
        {"a small step", 0.1f, false, 99.5},
        {"level completed", 0.5f, true, 99},
        {"time scale 0", 0.0f, false, 99},
    };
    for (const Case& c : cases) {
        // The cases share one model, so the amount and the flag are set again for each.
        currencies->Get("Energy").SetAmount(BigDouble(99));
        levelCompleted.SetValue(c.completed);
        Frame(c.dt);
        EXPECT_EQ(Amount("Energy"), BigDouble(c.expected)) << c.name;
    }
}

// Event_Energy has a rate of 1, so two seconds take it from 10 to 12, below its limit of 20.
// Energy has room and a rate of its own, so an unchanged 99 shows that only the current location's
// row is refilled.
TEST_F(CurrencySystemsTest, TheRefillFollowsTheCurrentLocationsEnergy) {
    locationKey.SetValue("Halloween");
    Frame(2.0f);
    EXPECT_EQ(Amount("Event_Energy"), BigDouble(12));
    EXPECT_EQ(Amount("Energy"), BigDouble(99)) << "the campaign's purse waits";
}

// The bonus is a share of the limit: 0.25 of 100 is 25. While energy is full the system keeps the
// bonus instead of losing it to the cap, and grants it once there is room.
TEST_F(CurrencySystemsTest, ARankUpWhileEnergyIsFullIsGrantedWhenEnergyFirstDrops) {
    currencies->Get("Energy").SetAmount(BigDouble(100));
    rankUp.NextFrame({.rankNameKey = "RANK_2", .bonusEnergy = 0.25f});
    // Publishes the event; the system takes it up in the frame after this one.
    Frame();
    Frame(0.1f);
    EXPECT_EQ(Amount("Energy"), BigDouble(100));
    EXPECT_FLOAT_EQ(refill->BonusEnergy(), 0.25f) << "pending while full";

    currencies->Get("Energy").SetAmount(BigDouble(50));
    Frame(0.1f);
    // The ordinary refill of the same frame counts as well: 50 + 5 x 0.1 + 25 = 75.5. The expected
    // value uses the same float step as the system.
    EXPECT_EQ(Amount("Energy"), BigDouble(50) + BigDouble(5) * BigDouble(static_cast<double>(0.1f)) + BigDouble(25));
    EXPECT_FLOAT_EQ(refill->BonusEnergy(), 0.0f);
    // From 90 the bonus of 25 would pass the limit, so the grant is cut to 100 and not kept above
    // it.
    currencies->Get("Energy").SetAmount(BigDouble(90));
    rankUp.NextFrame({.bonusEnergy = 0.25f});
    Frame();
    Frame(0.1f);
    EXPECT_EQ(Amount("Energy"), BigDouble(100)) << "capped at the limit";
}

// The event reaches the system in the second frame, while the level is still completed, and is
// dropped there. This differs from full energy, where the bonus waits.
TEST_F(CurrencySystemsTest, ARankUpRaisedWhileTheLevelIsCompletedIsNeverGranted) {
    currencies->Get("Energy").SetAmount(BigDouble(50));
    levelCompleted.SetValue(true);
    rankUp.NextFrame({.bonusEnergy = 0.5f});
    Frame();
    Frame();
    levelCompleted.SetValue(false);
    // A step of zero adds no ordinary refill, so any change here could only be the bonus, which
    // would be half of the limit, 50.
    Frame(0.0f);
    EXPECT_EQ(Amount("Energy"), BigDouble(50));
    EXPECT_FLOAT_EQ(refill->BonusEnergy(), 0.0f);
}

// Both rows have room below their limits. Hidden_Energy would go from 10 to 15 in this second if
// visibility were not checked.
TEST_F(CurrencySystemsTest, AHiddenOrNonRefillingEnergyStaysPut) {
    locationKey.SetValue("Fog");
    Frame(1.0f);
    EXPECT_EQ(Amount("Hidden_Energy"), BigDouble(10)) << "not visible";
    locationKey.SetValue("Calm");
    Frame(1.0f);
    EXPECT_EQ(Amount("Still_Energy"), BigDouble(10)) << "rate 0";
}

// The fill raises the amount to the limit and leaves alone what is already above it, so 130 is not
// cut to 100.
TEST_F(CurrencySystemsTest, ALoadedLocationFillsItsEnergyButNeverLowersIt) {
    struct Case {
        double amount;
        double expected;
    };
    for (const Case& c : {Case{30, 100}, Case{130, 130}}) {
        levelCompleted.SetValue(true);  // the refill stays out of it
        currencies->Get("Energy").SetAmount(BigDouble(c.amount));
        // The event is raised with no fields set, so the location to fill comes from locationKey.
        locationLoaded.NextFrame({});
        Frame();
        Frame();
        EXPECT_EQ(Amount("Energy"), BigDouble(c.expected)) << c.amount;
    }
}

// The failed lookup does not escape from the world's update; the group logs it, and the test reads
// the outcome from the log.
TEST_F(CurrencySystemsTest, ACurrentLocationWithoutARowFailsTheRefillAndChangesNothing) {
    locationKey.SetValue("Atlantis");
    // At 10 with a rate of 5, Energy would reach 15 in this step, so an unchanged amount shows
    // that the refill does not fall back to another location.
    currencies->Get("Energy").SetAmount(BigDouble(10));
    Frame(1.0f);
    EXPECT_EQ(Amount("Energy"), BigDouble(10));
    EXPECT_GE(log->Count(hm::core::LogLevel::Error), 1u) << "the group logs the lookup's error";
    EXPECT_NE(log->Records()[0].message.find("key 'Atlantis' not exists"), std::string::npos)
        << log->Records()[0].message;
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Currencies
