// Limited offers over a world of their own: when an offer's store row is revealed (construction,
// level, run of the game, the row on sale), that it happens once, how long the reveal lasts, and
// the run counter kept in the device's preferences.
#include "meta/economy/store/StoreLimitedOffers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "meta/economy/IConstructionRanks.h"
#include "meta/economy/store/StoreDefInitializers.h"
#include "meta/models/TableProperty.h"
#include "platform/core/Clock.h"
#include "platform/core/Exceptions.h"
#include "platform/ecs/World.h"
#include "platform/engine/prefs/Preferences.h"
#include "tests/meta/economy/store/StoreRowKit.h"
#include "tests/meta/models/ModelTestKit.h"
#include "tests/services/support/ModuleRun.h"

namespace BWK::Hollowmere::ECS::Code::Store {
namespace {

using hm::core::DateTime;

// Runs StoreLimitedOffersSystem against rows, a level, construction ranks and preferences that
// each test sets by hand. Start turns the row lists into tables, builds a world whose two
// initializers make entities of them, adds the system and runs one frame; RevealStoreItems and Row
// are used only after that. Ranks answers for the constructions and throws for a key it does not
// hold, so a lookup of an unknown building surfaces as an exception. Preferences, level and ranks
// belong to the fixture and last from one Start to the next, which lets a test play several runs
// of the game.
class Ranks final : public Currencies::IConstructionRanks {
public:
    // The key is copied into a std::string because this map's default ordering cannot look up a
    // string_view.
    std::int32_t ConstructionRank(std::string_view key) const override {
        const auto found = ranks.find(std::string(key));
        if (found == ranks.end()) throw hm::core::KeyNotFoundException("no construction '" + std::string(key) + "'");
        return found->second;
    }
    // Rank 0 is a known construction that is not built yet, which differs from an absent key: the
    // first holds an offer back, the second throws.
    std::map<std::string, std::int32_t> ranks{{"Crypt", 0}};
};

class StoreLimitedOffersTest : public testing::StoreClockTest {
protected:
    // The row needs a reveal to be seen, and its base switch stays on; onSale sets only the saved
    // currentEnabled, the value a test flips later to withdraw the row or bring it back.
    static StoreItemDefComponent Item(std::string key, bool onSale = true) {
        StoreItemDefComponent row = testing::WithSavedVariables({.key = key, .baseEnabled = true, .revealRequired = true});
        row.currentEnabled->SetValue(onSale);
        return row;
    }
    // The shown flag sits behind a shared_ptr, so copies of the row made on the way into the table
    // share one flag.
    static StoreLimitedOfferDefComponent Offer(std::string key, std::string item, std::int32_t minutes = 60) {
        StoreLimitedOfferDefComponent row{.key = key, .enabled = true, .storeItemKey = std::move(item), .revealMinutes = minutes};
        row.shown = std::make_shared<Skerrow::SavedVariableBool>("StoreLimitedOffers." + key + ".shown", false);
        return row;
    }

    // The rows as entities and the system, started as run `session` of the game (none: the run
    // after the one before).
    void Start(std::vector<StoreLimitedOfferDefComponent> offers, std::vector<StoreItemDefComponent> items,
               std::optional<int> session = 0) {
        // The key holds the number of the previous run, so run 2 is set up by storing 1, and run 0
        // by having no key at all. An empty optional matches neither branch and leaves the count
        // of the last Start in place.
        if (session == 0) devicePrefs.DeleteKey(StoreLimitedOffersSystem::kSessionsKey);
        else if (session) devicePrefs.SetInt(StoreLimitedOffersSystem::kSessionsKey, *session - 1);
        // The table properties and the system take raw pointers, so the tables are kept in the
        // fixture. TearDown of the base class resets the world before these members are destroyed.
        itemTable_ = testing::TableOf<StoreDataTable>("Store", std::move(items));
        offerTable_ = testing::TableOf<StoreLimitedOffersDataTable>("StoreLimitedOffers", std::move(offers));
        world = std::make_unique<hm::ecs::World>();
        hm::ecs::SystemsGroup& group = world->AddSystemsGroup(0);
        group.Add<StoreItemDefInitializer>(Models::TableProperty<StoreDataTable>(itemTable_.get(), &abVariant, {}));
        group.Add<StoreLimitedOfferDefInitializer>(
            Models::TableProperty<StoreLimitedOffersDataTable>(offerTable_.get(), &abVariant, {}));
        system = group.Add<StoreLimitedOffersSystem>(
            StoreLimitedOffersSystem::Setup{.currentLevel = &level, .constructions = &ranks, .prefs = &devicePrefs});
        // The rows are looked up as entities right after Start, so this frame has to run before it
        // returns.
        world->Update(1.0f / 60.0f);
    }
    // Searches the entities by key and returns a reference to the component itself, so a test can
    // change the row the system works on. An unknown key throws instead of returning nothing to
    // dereference.
    template <class TRow>
    TRow& Row(const std::string& key) {
        for (hm::ecs::Entity entity : world->With<TRow>().Build())
            if (entity.Get<TRow>().key == key) return entity.Get<TRow>();
        throw hm::core::KeyNotFoundException(key);
    }

    hm::engine::Preferences devicePrefs{hm::engine::Preferences::kInMemory};
    Skerrow::Globals::GlobalVariableString abVariant{{.name = "AbVariant", .customKey = "", .defaultValue = ""}};
    Skerrow::Globals::GlobalVariableInt level{{.name = "LocationIndex", .customKey = "", .defaultValue = 0}};
    Ranks ranks;
    std::shared_ptr<StoreLimitedOffersSystem> system;

private:
    std::unique_ptr<StoreDataTable> itemTable_;
    std::unique_ptr<StoreLimitedOffersDataTable> offerTable_;
};

// Each case breaks or just meets one condition while the others hold. Both thresholds are
// inclusive: with afterLevel 3, level 2 waits and level 3 reveals. Cases without a construction
// must get by without a rank lookup, since Ranks would throw for their key.
TEST_F(StoreLimitedOffersTest, AnOfferIsRevealedOnlyOnceEveryConditionHolds) {
    struct Case {
        const char* name;
        bool enabled = true;
        std::int32_t afterLevel = 0, level = 0;
        std::int32_t afterSession = 0, session = 0;
        std::string construction{};
        std::int32_t cryptRank = 0;
        bool onSale = true;
        bool revealed = true;
    };
    const std::vector<Case> cases{
        {.name = "no conditions"},
        {.name = "switched off", .enabled = false, .revealed = false},
        {.name = "level not reached", .afterLevel = 3, .level = 2, .revealed = false},
        {.name = "level reached", .afterLevel = 3, .level = 3},
        {.name = "first run, offer from the third", .afterSession = 2, .session = 0, .revealed = false},
        {.name = "second run", .afterSession = 2, .session = 1, .revealed = false},
        {.name = "third run", .afterSession = 2, .session = 2},
        {.name = "construction not built", .construction = "Crypt", .cryptRank = 0, .revealed = false},
        {.name = "construction built", .construction = "Crypt", .cryptRank = 1},
        {.name = "store row withdrawn", .onSale = false, .revealed = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreLimitedOfferDefComponent offer = Offer("Offer", "deal");
        offer.enabled = c.enabled;
        offer.afterLevel = c.afterLevel;
        offer.afterSession = c.afterSession;
        offer.construction = c.construction;
        level.SetValue(c.level);
        ranks.ranks["Crypt"] = c.cryptRank;
        Start({offer}, {Item("deal", c.onSale)}, c.session);
        const std::vector<std::string> expected = c.revealed ? std::vector<std::string>{"deal"} : std::vector<std::string>{};
        EXPECT_EQ(system->RevealStoreItems(), expected);
        EXPECT_EQ(Row<StoreLimitedOfferDefComponent>("Offer").shown->Value(), c.revealed);
        // The clock stands at ten o'clock and Offer defaults to 60 minutes, so a reveal ends at
        // eleven; a row that was not revealed keeps the default DateTime.
        EXPECT_EQ(Row<StoreItemDefComponent>("deal").revealExpirationTime->Value(), c.revealed ? Plus(60) : DateTime());
        // Once shown, never again.
        EXPECT_TRUE(system->RevealStoreItems().empty());
    }
}

// An offer that cannot be revealed yet must not use up its one showing. The duration counts from
// the reveal and not from the start of the run: revealed at 10:30 for 90 minutes, the row stays
// until 12:00.
TEST_F(StoreLimitedOffersTest, AWithdrawnRowWaitsUnshownAndIsRevealedOnceItIsOnSaleAgain) {
    Start({Offer("Offer", "deal", 90)}, {Item("deal", false)});
    EXPECT_TRUE(system->RevealStoreItems().empty());
    EXPECT_FALSE(Row<StoreLimitedOfferDefComponent>("Offer").shown->Value());

    clock.SetUtc(TenOClock() + std::chrono::minutes(30));
    Row<StoreItemDefComponent>("deal").currentEnabled->SetValue(true);
    EXPECT_EQ(system->RevealStoreItems(), std::vector<std::string>{"deal"});
    EXPECT_EQ(Row<StoreItemDefComponent>("deal").revealExpirationTime->Value(), Plus(30 + 90));
}

// Two offers share "deal" with 60 and 240 minutes, so the key is returned once and the longer end
// wins. "Waiting" needs level 5 and is left for the second call.
TEST_F(StoreLimitedOffersTest, OffersOfOneRowRevealItOnceUntilTheLaterEndAndARunningRevealIsNeverShortened) {
    StoreLimitedOfferDefComponent later = Offer("Later", "deal", 240);
    StoreLimitedOfferDefComponent waiting = Offer("Waiting", "other", 30);
    waiting.afterLevel = 5;
    Start({Offer("Soon", "deal", 60), later, waiting, Offer("Other", "other", 30)}, {Item("deal"), Item("other")});
    // A reveal of "other" still running from before ends later than this one would.
    Row<StoreItemDefComponent>("other").revealExpirationTime->SetValue(Plus(600));

    EXPECT_EQ(system->RevealStoreItems(), (std::vector<std::string>{"deal", "other"}));
    EXPECT_EQ(Row<StoreItemDefComponent>("deal").revealExpirationTime->Value(), Plus(240));
    EXPECT_EQ(Row<StoreItemDefComponent>("other").revealExpirationTime->Value(), Plus(600));

    level.SetValue(5);
    // The late offer still reports its row as revealed, although its 30 minutes change nothing:
    // the end already stored, 600 minutes after ten, is later.
    EXPECT_EQ(system->RevealStoreItems(), std::vector<std::string>{"other"});
    EXPECT_EQ(Row<StoreItemDefComponent>("other").revealExpirationTime->Value(), Plus(600));
}

TEST_F(StoreLimitedOffersTest, EachStartCountsOneMoreRunFromZero) {
    Start({}, {});
    EXPECT_EQ(system->SessionsCount(), 0);
    // The fallback of -5 tells a stored 0 from a key that was never written.
    EXPECT_EQ(devicePrefs.GetInt(StoreLimitedOffersSystem::kSessionsKey, -5), 0);
    Start({}, {}, std::nullopt);
    Start({}, {}, std::nullopt);
    EXPECT_EQ(system->SessionsCount(), 2);
}

// Both lookups fail by exception, and the flags stay false, so a failed call does not mark the
// offer as shown.
TEST_F(StoreLimitedOffersTest, AKeyWithNoRowEndsTheCallWithTheLookupsError) {
    StoreLimitedOfferDefComponent unknownBuilding = Offer("Tower", "deal");
    unknownBuilding.construction = "Bell_Tower";
    Start({unknownBuilding}, {Item("deal")});
    EXPECT_THROW((void)system->RevealStoreItems(), hm::core::KeyNotFoundException);
    EXPECT_FALSE(Row<StoreLimitedOfferDefComponent>("Tower").shown->Value());

    // The order matters: "Stray" comes first and its store row does not exist, so the call ends
    // before "Fine" is marked, although that offer meets its conditions.
    Start({Offer("Stray", "missing"), Offer("Fine", "deal")}, {Item("deal")});
    EXPECT_THROW((void)system->RevealStoreItems(), hm::core::InvalidOperationException);
    EXPECT_FALSE(Row<StoreLimitedOfferDefComponent>("Fine").shown->Value());
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Store
