// The autoplay bot: when it asks the main menu for a level, and what it collects in place of
// adverts (visible advert offers, the store's video items with their turns and breaks).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "meta/bot/BotSystems.h"
#include "foundation/drops/DropController.h"
#include "foundation/drops/GlobalVariableListPendingDrop.h"
#include "foundation/ecs/KeyToEntityDictionary.h"
#include "foundation/ecs/LookupFilter.h"
#include "foundation/globals/GlobalsUpdater.h"
#include "meta/ad_offers/AdOfferDefComponent.h"
#include "meta/economy/store/CurrenciesStorePurchaseSystem.h"
#include "meta/economy/store/StoreSystems.h"
#include "platform/ecs/World.h"
#include "platform/engine/prefs/Preferences.h"
#include "tests/foundation/drops/DropTestKit.h"
#include "tests/meta/economy/EconomyTestKit.h"
#include "tests/services/support/ModuleRun.h"

namespace BWK::Hollowmere::ECS::Code::Bot {
namespace {

using Velloran::DropSystem::Drop;
using Velloran::DropSystem::DropSourceType;
using Velloran::DropSystem::Testing::Fixed;
using Velloran::DropSystem::Testing::FixedDropBuilder;
using Velloran::DropSystem::Testing::FixedDropDefinition;
using Velloran::DropSystem::Testing::OpenedDrop;
using Velloran::DropSystem::Testing::RecordingHandler;
namespace G = Skerrow::Globals;

// Runs the autoplay system alone in its own world and counts how often it asks for a level. The
// tests steer it only through the two flags and the passing of time.
class BotAutoPlayTest : public hm::test::ModuleRun {
protected:
    void Start() {
        world_.AddSystemsGroup(0).Add<BotAutoPlaySystem>(
            BotAutoPlaySystem::Setup{.autoPlayFeature = &autoPlay, .startAutoPlayEvent = &start, .cityLoaded = &cityLoaded});
        // Adds up the entries of a batch, so several requests delivered together are not taken for
        // one.
        start.Subscribe([this](const std::vector<int>& batch) { requests += static_cast<int>(batch.size()); });
    }
    void Seconds(float seconds) {
        // Adding a half rounds to the nearest frame: 4.6 s becomes 46 frames even if the product
        // falls just short of 46, where a plain cast would lose one.
        for (int i = 0; i < static_cast<int>(seconds * 10.0f + 0.5f); ++i) {
            world_.Update(0.1f);
            G::GlobalsUpdater::ProcessFrameEnd();
        }
    }

    G::GlobalVariableBool autoPlay{{.name = "AutoPlayFeature", .customKey = "", .defaultValue = true}};
    G::GlobalVariableBool cityLoaded{{.name = "CityLoaded", .customKey = "", .defaultValue = false}};
    G::GlobalEvent start{"StartAutoPlayEvent"};
    int requests = 0;

private:
    hm::ecs::World world_;
};

// Checks both sides of each request, so one that comes too early fails as well as one that comes
// too late.
TEST_F(BotAutoPlayTest, AsksForALevelAsSoonAsTheCityShowsThenEveryFiveSecondsOfItsTime) {
    Start();
    Seconds(3);
    EXPECT_EQ(requests, 0) << "no city, no request";
    cityLoaded.SetValue(true);
    Seconds(0.2f);  // raised on the first city frame, delivered at the next frame's end
    EXPECT_EQ(requests, 1);
    // 4.8 s of city time have passed, just short of the five-second interval.
    Seconds(4.6f);
    EXPECT_EQ(requests, 1);
    // At 5.6 s the second request has been raised and delivered.
    Seconds(0.8f);
    EXPECT_EQ(requests, 2);
    // Away from the city the timer stands still: the rest of the wait comes after the return.
    cityLoaded.SetValue(false);
    // Long enough for four requests, had the timer gone on running.
    Seconds(20);
    EXPECT_EQ(requests, 2);
    cityLoaded.SetValue(true);
    // City time stood at 5.6 s and now reaches 9.9 s, still short of the third request near 10 s.
    // A timer that had run on while away would have asked soon after the return.
    Seconds(4.3f);
    EXPECT_EQ(requests, 2);
    // At 10.9 s of city time the third request is through.
    Seconds(1.0f);
    EXPECT_EQ(requests, 3);
    // The city is still loaded, so only the feature flag can stop the requests here.
    autoPlay.SetValue(false);
    Seconds(20);
    EXPECT_EQ(requests, 3);
}

// Puts offer and store rows straight into the world in place of the tables and initializers, then
// lets the bot claim them. Tests add their rows, call Start, step with Frame and read what was
// opened from the recorded drops.
class BotAutoWatchAdTest : public hm::test::ModuleRun {
protected:
    using StoreItemDefComponent = Store::StoreItemDefComponent;

    // The drop controller gets a fixed builder and a handler that records into `opened`, so each
    // reward the bot opens can be checked with its source.
    void SetUp() override {
        ModuleRun::SetUp();
        builder_ = std::make_shared<FixedDropBuilder>();
        drops_.RegisterBuilder(builder_);
        drops_.RegisterHandler(std::make_shared<RecordingHandler>("hard_currency", opened));
    }

    // An offer in its visible phase (or not) whose reward is `gems` gems.
    void AddOffer(std::string key, bool visible, int gems) {
        // The index is the number of offers added before, so offers are numbered 0, 1, 2 in the
        // order of the calls.
        AdOffers::AdOfferDefComponent row{.key = key, .index = static_cast<std::int32_t>(offers_->Count())};
        row.currentVisible.SetValue(visible);
        // Starts above zero, so that a zero later on can only come from the bot.
        row.timeLeft.SetValue(30.0f);
        row.dropDefinition = Fixed(Drop::Int("hard_currency", "Gems", gems));
        Add(*offers_, key, std::move(row));
    }
    // A video store item claimed `count` times whose drops are assets named after their gems.
    StoreItemDefComponent& AddVideoItem(std::string key, std::vector<int> gems, StoreItemDefComponent::DropType dropType,
                                        std::int32_t breakCount = 0) {
        // The 60 minute break is far longer than the few frames of a test, so an item that starts
        // its break rests until the test ends.
        StoreItemDefComponent row{.key = key, .type = StoreItemDefComponent::Type::Video, .dropType = dropType, .breakCount = breakCount,
                                  .breakTimeoutMinutes = 60};
        for (int amount : gems) {
            // The amount makes the name: 10 gems become drops/Gems_10. Items with equal amounts
            // share that entry, which does no harm because its content is the same.
            const std::string asset = "drops/Gems_" + std::to_string(amount);
            definitions_[asset] = Fixed(Drop::Int("hard_currency", "Gems", amount));
            row.drops.push_back(asset);
        }
        // Each saved variable carries the item's key in its name, which keeps the state of two
        // items apart.
        row.currentEnabled = Code::testing::SavedOf<Skerrow::SavedVariableBool>("Store." + key + ".currentEnabled");
        row.currentEnabled->SetValue(true);
        row.purchaseCount = Code::testing::SavedOf<Skerrow::SavedVariableInt>("Store." + key + ".purchaseCount");
        row.breakTime = Code::testing::SavedOf<Skerrow::SavedVariableDateTime>("Store." + key + ".breakTime");
        row.notify = Code::testing::SavedOf<Skerrow::SavedVariableBool>("Store." + key + ".notify");
        row.revealExpirationTime = Code::testing::SavedOf<Skerrow::SavedVariableDateTime>("Store." + key + ".revealExpirationTime");
        return Add(*storeItems_, key, std::move(row));
    }

    // The lookup entities are created and the world refreshed before any system is added. Each
    // lookup is a shared pointer, so rows added through the fixture appear in the same dictionary
    // that the systems read.
    void Start() {
        world_.CreateEntity().Set(Skerrow::LookupComponent<AdOffers::AdOfferDefComponent>{offers_});
        world_.CreateEntity().Set(Skerrow::LookupComponent<StoreItemDefComponent>{storeItems_});
        world_.Refresh();
        hm::ecs::SystemsGroup& group = world_.AddSystemsGroup(0);
        // Built first, because the bot's setup below needs a pointer to it. The notification
        // callback does nothing, so a break started here schedules none.
        breaks_ = group.Add<Store::StoreBreakSystem>(
            Store::StoreBreakSystem::Setup{.prefs = &devicePrefs, .scheduleNotification = [](const std::string&, hm::core::DateTime) {}});
        // The definition loader reads from the map filled by AddVideoItem, and `at` throws on an
        // asset name that was never added there.
        group.Add<BotAutoWatchAdSystem>(BotAutoWatchAdSystem::Setup{
            .adWatchCount = &adWatchCount,
            .needToAutoWatchAd = &watch,
            .purchaseSystem = &purchases_,
            .storeBreakSystem = breaks_.get(),
            .pendingDrops = &pendingDrops,
            .dropController = &drops_,
            .loadDefinition = [this](const std::string& asset) { return definitions_.at(asset); }});
    }
    void Frame() {
        world_.Update(1.0f / 60.0f);
        G::GlobalsUpdater::ProcessFrameEnd();
    }
    // The row type picks the lookup at compile time: store items come from theirs, and any other
    // type is looked up among the offers. The key must have been added before.
    template <class TRow>
    TRow& Row(const std::string& key) {
        hm::ecs::Entity entity;
        if constexpr (std::is_same_v<TRow, StoreItemDefComponent>)
            storeItems_->TryGetValue(key, entity);
        else
            offers_->TryGetValue(key, entity);
        // A reference into the world, so a test can change a row in place after Start, for example
        // to disable an item.
        return entity.Get<TRow>();
    }
    // Keeps the order of opening, which the tests compare as well as the amounts.
    std::vector<int> OpenedGems() const {
        std::vector<int> gems;
        for (const OpenedDrop& drop : opened) gems.push_back(drop.drop.IntAmount());
        return gems;
    }

    G::GlobalVariableInt adWatchCount{{.name = "BotAdWatchCount", .customKey = "", .defaultValue = 0}};
    G::GlobalVariableBool watch{{.name = "BotAutoWatchAd", .customKey = "", .defaultValue = true}};
    Velloran::DropSystem::GlobalVariableListPendingDrop pendingDrops{{.name = "PendingDrops", .customKey = ""}};
    hm::engine::Preferences devicePrefs{hm::engine::Preferences::kInMemory};
    std::vector<OpenedDrop> opened;

private:
    // Creates the entity with its row and enters it under its key, so that the systems can find it
    // by name.
    template <class TRow>
    TRow& Add(Skerrow::KeyToEntityDictionary& lookup, const std::string& key, TRow row) {
        hm::ecs::Entity entity = world_.CreateEntity();
        entity.Set(std::move(row));
        lookup.Add(key, entity);
        return entity.Get<TRow>();
    }

    hm::ecs::World world_;
    Velloran::DropSystem::DropController drops_;
    std::shared_ptr<FixedDropBuilder> builder_;
    std::map<std::string, std::shared_ptr<const Velloran::DropSystem::IDropDefinition>> definitions_;
    std::shared_ptr<Skerrow::KeyToEntityDictionary> offers_ = std::make_shared<Skerrow::KeyToEntityDictionary>();
    std::shared_ptr<Skerrow::KeyToEntityDictionary> storeItems_ = std::make_shared<Skerrow::KeyToEntityDictionary>();
    CurrenciesStore::CurrenciesStorePurchaseSystem purchases_;  // no currency-shop rows here
    std::shared_ptr<Store::StoreBreakSystem> breaks_;
};

// A single frame has to take both visible offers, in the order they were added, and pass over the
// hidden one between them.
TEST_F(BotAutoWatchAdTest, TakesEachVisibleOfferOnceAndEndsItsVisiblePhase) {
    AddOffer("Blood_Bag", /*visible=*/true, 5);
    AddOffer("Hidden", /*visible=*/false, 7);
    AddOffer("Gems_Gift", /*visible=*/true, 15);
    Start();
    Frame();
    ASSERT_EQ(OpenedGems(), (std::vector<int>{5, 15}));
    for (const OpenedDrop& drop : opened) {
        EXPECT_EQ(drop.sourceType, DropSourceType::Ads);
        EXPECT_EQ(drop.sourceName, "ad_offer");
    }
    EXPECT_EQ(opened[1].sourceKey, std::optional<std::string>("Gems_Gift"));
    // No offer timers run in this world, so the zero written by the bot stays there to be read.
    EXPECT_EQ(Row<AdOffers::AdOfferDefComponent>("Blood_Bag").timeLeft.Value(), 0.0f) << "the timers hide it next";
    EXPECT_EQ(Row<AdOffers::AdOfferDefComponent>("Hidden").timeLeft.Value(), 30.0f);
    // One count for each offer taken; the hidden one adds nothing.
    EXPECT_EQ(adWatchCount.Value(), 2);

    // Switched off, the bot takes nothing more.
    watch.SetValue(false);
    Frame();
    EXPECT_EQ(opened.size(), 2u);
}

// Covers both ways of giving drops: one per claim in turn, and all of them in one claim.
TEST_F(BotAutoWatchAdTest, AVideoStoreItemGivesItsDropsInTurnAndRestsInItsBreak) {
    AddVideoItem("Gems_Free", {10, 20, 40}, StoreItemDefComponent::DropType::Round, /*breakCount=*/4);
    AddVideoItem("Gems_All", {1, 2}, StoreItemDefComponent::DropType::All);
    Start();
    // Switched off before the first frame, so every drop in the first part comes from Gems_Free.
    Row<StoreItemDefComponent>("Gems_All").currentEnabled->SetValue(false);  // disabled: skipped
    // One claim per frame would allow six. Two frames more than the break count show that the item
    // really rests after its fourth claim.
    for (int i = 0; i < 6; ++i) Frame();
    // Four claims, the fourth starting the break: the turn wraps round, then nothing while it rests.
    EXPECT_EQ(OpenedGems(), (std::vector<int>{10, 20, 40, 10}));
    EXPECT_EQ(Row<StoreItemDefComponent>("Gems_Free").purchaseCount->Value(), 4);
    EXPECT_EQ(adWatchCount.Value(), 4);
    for (const OpenedDrop& drop : opened) {
        EXPECT_EQ(drop.sourceName, "currencies_store");
        EXPECT_EQ(drop.sourceKey, std::optional<std::string>("Gems_Free"));
    }

    // An All item opens every drop, combined into one reward.
    opened.clear();
    Row<StoreItemDefComponent>("Gems_All").currentEnabled->SetValue(true);
    // Gems_Free is still in its break, so this claim can only come from Gems_All.
    Frame();
    EXPECT_EQ(OpenedGems(), (std::vector<int>{1, 2}));
    // Two drops were opened but the count rises by one, from 4 to 5: it counts claims, not drops.
    EXPECT_EQ(adWatchCount.Value(), 5);
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Bot
