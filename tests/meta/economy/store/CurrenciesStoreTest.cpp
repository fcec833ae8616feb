// The currency shop over a world of its own: the availability rules in their order, purchases by
// key, gems, free and advert slots (timers, reminders, the queued drop and its source), the shop
// clock, and the badges.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/globals/GlobalsSaveControl.h"
#include "meta/economy/HardCurrencyModel.h"
#include "meta/economy/store/CurrenciesStoreDefInitializer.h"
#include "meta/economy/store/CurrenciesStoreNotifySystem.h"
#include "meta/economy/store/CurrenciesStorePurchaseSystem.h"
#include "meta/models/TableProperty.h"
#include "platform/core/Clock.h"
#include "platform/core/Exceptions.h"
#include "platform/ecs/World.h"
#include "services/analytics/AnalyticsModule.h"
#include "tests/meta/models/ModelTestKit.h"
#include "tests/services/support/ModuleRun.h"

namespace BWK::Hollowmere::ECS::Code::CurrenciesStore {
namespace {

using Type = CurrenciesStorePurchaseAvailabilityType;
using Availability = CurrenciesStorePurchaseAvailability;
using hm::core::DateTime;
using Velloran::DropSystem::Drop;
using Velloran::DropSystem::DropSourceType;

// Slot periods are in seconds: 4 * 3600 = 14400, so a slot taken at the fixture's 10:00 opens
// again at 14:00.
constexpr std::int32_t kFourHours = 14400;

// The drop a purchase puts in the queue. It does not touch the `gems` balance, so a test that
// passes Gems(5) still expects 30 when nothing was charged.
Drop Gems(std::int32_t amount) { return Drop::Int("hard_currency", "Gems", amount); }

// Construction ranks held in a plain list. Rank 0 for the Crypt fails a requirement and rank 2 for
// the Altar meets it, which gives tests one locking and one passing construction.
class FakeRanks final : public Currencies::IConstructionRanks {
public:
    std::int32_t ConstructionRank(std::string_view key) const override {
        for (const auto& [name, rank] : ranks)
            if (name == key) return rank;
        // An unlisted name throws instead of returning 0, because 0 would look like an ordinary
        // locked item and hide a wrong key in a row.
        throw hm::core::InvalidOperationException("No construction '" + std::string(key) + "'");
    }
    std::vector<std::pair<std::string, std::int32_t>> ranks{{"Crypt", 0}, {"Altar", 2}};
};

// 2026-03-01 10:00:00 local time (UTC, no offset).
hm::core::SystemTime TenOClock() {
    return hm::core::SystemTime{std::chrono::seconds(1772359200)};
}

// Holds the variables, the clock and the recorders that the systems under test are given by
// pointer. A test first prepares its rows and balances, then calls Start, then drives time with
// Frame or ClockTo.
class CurrenciesStoreTest : public hm::test::ModuleRun {
protected:
    void SetUp() override {
        ModuleRun::SetUp();
        // The time is set before the clock is installed, so whatever reads the date from here on
        // sees 10:00.
        clock.SetUtc(TenOClock());
        hm::core::Clocks::SetDate(&clock);
        const nlohmann::json root = {{"type", "ScriptableCompositionRoot"}, {"modules", {"modules/Analytics"}}};
        // A fatal failure here leaves SetUp early and skips the test body, but TearDown still
        // runs. That works with `hard_` and `world` still null, since resetting an empty pointer
        // does nothing.
        ASSERT_TRUE(Boot(GameAssets({{"CompositionRoot", root}})));
        // The rows point at the fixture's own variables, so a test stocks keys with
        // `keys.SetValue` and reads what was charged from `gems.Value()` without going through the
        // model.
        hardTable_ = testing::TableOf<Currencies::HardCurrencyDataTable>(
            "HardCurrencies", {HardCurrency("Gems", gems), HardCurrency("Key_Wood_Chest", keys)});
        // The model is built over a raw pointer to the table, so `hardTable_` has to stay alive as
        // long as `hard_` does.
        hard_ = std::make_unique<Currencies::HardCurrenciesModel>(
            Models::TableProperty<Currencies::HardCurrencyDataTable>(hardTable_.get(), &abVariant, {}));
        hard_->SetName("HardCurrencies");
        hard_->Initialize();
    }
    // Takes things down in the reverse of their dependencies: the world goes before the currency
    // model, because the purchase system in it was given `hard_.get()`.
    void TearDown() override {
        world.reset();
        hard_.reset();
        // The installed clock is a member of this fixture. Left in place, the global pointer would
        // dangle once the test object is destroyed.
        hm::core::Clocks::SetDate(nullptr);
        ModuleRun::TearDown();
    }

    // Binds a currency key to a variable by address, so the variable must outlive the row. The key
    // and the variable's own name may differ: "Key_Wood_Chest" is backed by the variable named
    // "Keys".
    Currencies::HardCurrencyDef HardCurrency(const std::string& key, Skerrow::Globals::GlobalVariableInt& amount) {
        Currencies::HardCurrencyDef row{.key = key, .amountReadonlyInternal = &amount};
        row.forAnalyticsAmountAds = std::make_shared<Skerrow::SavedVariableInt>(key + ".ads", 0);
        row.forAnalyticsAmountIap = std::make_shared<Skerrow::SavedVariableInt>(key + ".iap", 0);
        return row;
    }

    // A plain enabled item that costs 20 gems, with no key, no requirement and no timed slot.
    // Tests switch on just the rules they need. Each saved variable carries the item key in its
    // name, which keeps items built by separate calls apart.
    static CurrenciesStoreItemDefComponent Item(std::string key) {
        CurrenciesStoreItemDefComponent row{.key = key, .baseEnabled = true, .type = "Gems", .price = 20};
        row.currentEnabled = std::make_shared<Skerrow::SavedVariableBool>("Store." + key + ".currentEnabled", false);
        // The default DateTime stands for a slot never taken. It lies before any clock time used
        // here, so a slot with a period is open from the start.
        row.nextFreeTime = std::make_shared<Skerrow::SavedVariableDateTime>("Store." + key + ".nextFreeTime", DateTime());
        row.nextVideoTime = std::make_shared<Skerrow::SavedVariableDateTime>("Store." + key + ".nextVideoTime", DateTime());
        row.notify = std::make_shared<Skerrow::SavedVariableBool>("Store." + key + ".notify", false);
        return row;
    }

    // The rows as entities, the purchase and badge systems, and one frame for the lookup.
    void Start(std::vector<CurrenciesStoreItemDefComponent> rows) {
        // The table is kept in the fixture because the initializer receives only a raw pointer to
        // it.
        table_ = testing::TableOf<CurrenciesStoreDataTable>("CurrenciesStore", std::move(rows));
        world = std::make_unique<hm::ecs::World>();
        hm::ecs::SystemsGroup& group = world->AddSystemsGroup(0);
        // The initializer comes first, since the purchase system looks items up among the entities
        // made from the rows, and the badge system in turn asks the purchase system.
        group.Add<CurrenciesStoreDefInitializer>(
            Models::TableProperty<CurrenciesStoreDataTable>(table_.get(), &abVariant, {}));
        // Everything the system reads or writes outside the world is passed in here, which lets a
        // test inspect each effect directly. Reminders are recorded in a list with their key and
        // time instead of being scheduled.
        purchase = group.Add<CurrenciesStorePurchaseSystem>(CurrenciesStorePurchaseSystem::Setup{
            .constructions = &ranks,
            .hardCurrencies = hard_.get(),
            .pendingDrops = &pendingDrops,
            .purchasedEvent = &purchased,
            .scheduleNotification = [this](const std::string& key, DateTime at) { reminders.emplace_back(key, at); }});
        group.Add<CurrenciesStoreNotifySystem>(purchase.get(), &storeNotify);
        // A frame of zero length makes the items available to GetItem and GetAvailability without
        // using up any of the shop clock's period.
        Frame(0.0f);
    }

    // Runs the world and then closes the frame for the globals, the same two steps in the same
    // order each time. Tests call it after a purchase before they look at the event or the badges.
    void Frame(float dt) {
        world->Update(dt);
        Skerrow::Globals::GlobalsUpdater::ProcessFrameEnd();
    }

    // A moment on the fixture's day. The kind is Local, which equals the UTC clock here because
    // there is no offset, so At(10, 0) is the starting time.
    static DateTime At(int hour, int minute) { return DateTime::FromParts(2026, 3, 1, hour, minute, 0, 0, hm::core::DateTimeKind::Local); }
    // Sets the wall clock and lets the shop clock tick once.
    void ClockTo(int hour, int minute) {
        // The offset is counted from 10:00: for 13:59 it is (13 - 10) * 60 + 59 = 239 minutes. An
        // hour before 10 gives a negative offset and moves the clock back.
        clock.SetUtc(TenOClock() + std::chrono::minutes((hour - 10) * 60 + minute));
        // Moving the wall clock alone is not enough. The shop keeps its last reading until a full
        // period of game time has passed, so the frame must be that long.
        Frame(CurrenciesStorePurchaseSystem::kClockPeriodSeconds);
    }

    hm::core::ManualClock clock;
    // A balance of 30 pays for one item at the default price of 20 and falls one short of a price
    // of 31.
    Skerrow::Globals::GlobalVariableInt gems{{.name = "Gems", .customKey = "", .defaultValue = 30}};
    Skerrow::Globals::GlobalVariableInt keys{{.name = "Keys", .customKey = "", .defaultValue = 0}};
    Velloran::DropSystem::GlobalVariableListPendingDrop pendingDrops{{.name = "PendingDrops", .customKey = ""}};
    CurrenciesStorePurchasedEvent purchased{"CurrenciesStorePurchasedEvent"};
    Skerrow::Globals::GlobalVariableBool storeNotify{{.name = "CurrenciesStoreNotify", .customKey = ""}};
    Skerrow::Globals::GlobalVariableString abVariant{{.name = "AbVariant", .customKey = "", .defaultValue = ""}};
    FakeRanks ranks;
    // What the scheduling callback received, in call order: the notification key and the time it
    // is due.
    std::vector<std::pair<std::string, DateTime>> reminders;
    std::unique_ptr<hm::ecs::World> world;
    std::shared_ptr<CurrenciesStorePurchaseSystem> purchase;

private:
    // The table is declared before the model that points at it. Members are destroyed in reverse
    // order, so the model would go first even without TearDown.
    std::unique_ptr<Currencies::HardCurrencyDataTable> hardTable_;
    std::unique_ptr<Currencies::HardCurrenciesModel> hard_;
    std::unique_ptr<CurrenciesStoreDataTable> table_;
};

// Each rule of the order shadows the ones after it: an item that qualifies for every rule from
// some point on reports the first of them.
TEST_F(CurrenciesStoreTest, AvailabilityFollowsTheOrderOfTheRules) {
    CurrenciesStoreItemDefComponent everything = Item("Everything");
    // The Altar's rank 2 passes, but the Crypt's rank 0 is enough to lock the item: all listed
    // constructions are needed, not just one.
    everything.requiredConstructions = {"Altar", "Crypt"};
    everything.keyHardCurrency = "Key_Wood_Chest";
    everything.specialFreeTimeout = kFourHours;
    everything.specialVideoTimeout = kFourHours;
    // Each row is a copy of the one before with its winning rule removed. The copies share the
    // saved variables of "Everything" through their shared pointers, which does no harm because
    // this test buys nothing.
    CurrenciesStoreItemDefComponent key = everything;
    key.key = "Key";
    key.requiredConstructions = {"Altar"};
    CurrenciesStoreItemDefComponent free = key;
    free.key = "Free";
    free.keyHardCurrency = "";
    CurrenciesStoreItemDefComponent video = free;
    video.key = "Video";
    video.specialFreeTimeout = 0;
    CurrenciesStoreItemDefComponent gemsItem = video;
    gemsItem.key = "Gems";
    gemsItem.specialVideoTimeout = 0;
    CurrenciesStoreItemDefComponent dear = gemsItem;
    dear.key = "Dear";
    // One more than the balance of 30, so the last two rows differ only in whether the price can
    // be paid.
    dear.price = 31;
    keys.SetValue(1);
    Start({everything, key, free, video, gemsItem, dear});

    const struct {
        const char* item;
        Availability expected;
    } cases[] = {
        {"Everything", Availability::Locked()},
        {"Key", Availability::KeyHardCurrency("Key_Wood_Chest", 1)},
        {"Free", Availability::SpecialFree()},
        {"Video", Availability::SpecialVideo()},
        {"Gems", Availability::HardCurrency("Gems", 20)},
        {"Dear", Availability::NoEnoughHardCurrency("Gems", 31)},
    };
    // Compares the whole value, so the currency and the amount are checked along with the type.
    // The item key in the message tells which case failed.
    for (const auto& c : cases) EXPECT_EQ(purchase->GetAvailability(c.item), c.expected) << c.item;
}

// The key rule comes before the free slot, so a purchase spends a key and leaves the slot for
// later.
TEST_F(CurrenciesStoreTest, AKeyInStockBuysTheItemEvenWhenItsFreeSlotIsOpen) {
    CurrenciesStoreItemDefComponent chest = Item("Chest");
    chest.keyHardCurrency = "Key_Wood_Chest";
    chest.specialFreeTimeout = kFourHours;
    keys.SetValue(2);
    Start({chest});

    purchase->Purchase("Chest", Gems(5));
    // One key of the two is spent, and the gem price of 20 is not charged on top.
    EXPECT_EQ(keys.Value(), 1);
    EXPECT_EQ(gems.Value(), 30);
    EXPECT_EQ(purchase->GetItem("Chest").nextFreeTime->Value(), DateTime());  // the slot was not used
    // Fatal on purpose: the lines below index the first drop, which would be out of bounds in an
    // empty queue.
    ASSERT_EQ(pendingDrops.Value().size(), 1u);
    EXPECT_EQ(pendingDrops.Value()[0].dropSourceType, DropSourceType::InGame);
    EXPECT_EQ(pendingDrops.Value()[0].dropSourceName, "currencies_store");
    EXPECT_EQ(pendingDrops.Value()[0].dropSourceKey, "Chest");
}

TEST_F(CurrenciesStoreTest, AFreeSlotComesBackAfterItsPeriodWithAReminderThen) {
    CurrenciesStoreItemDefComponent chest = Item("Chest");
    chest.specialFreeTimeout = kFourHours;
    chest.specialFreeNotification = "CurrenciesStoreFree";
    Start({chest});

    // Checks that the slot is open before it is taken. Otherwise the purchase below could go
    // through for gems and the later failures would mislead.
    ASSERT_EQ(purchase->GetAvailability("Chest").Type, Type::SpecialFree);
    purchase->Purchase("Chest", Gems(5));
    // Taken at 10:00 with a period of 14400 seconds, so the next time is 14:00. The reminder must
    // carry that same moment.
    EXPECT_EQ(purchase->GetItem("Chest").nextFreeTime->Value(), At(14, 0));
    ASSERT_EQ(reminders.size(), 1u);
    EXPECT_EQ(reminders[0].first, "CurrenciesStoreFree");
    EXPECT_EQ(reminders[0].second, At(14, 0));
    // A free purchase charges nothing, and the 5 gems it grants are still waiting in the queue, so
    // the balance stays at 30.
    EXPECT_EQ(gems.Value(), 30);

    ClockTo(13, 59);
    // While the slot is closed the item is not withdrawn. It falls through to the gem price, which
    // the balance of 30 covers.
    EXPECT_EQ(purchase->GetAvailability("Chest"), Availability::HardCurrency("Gems", 20));
    ClockTo(14, 0);
    // The limit is inclusive: the slot is open at exactly its next time, not a minute or a tick
    // later.
    EXPECT_EQ(purchase->GetAvailability("Chest").Type, Type::SpecialFree);
}

// The advert slot's drop is an advert's reward; every other way of buying is play.
TEST_F(CurrenciesStoreTest, AnAdvertPurchaseQueuesItsDropAsAdsAndTheOthersAsInGame) {
    CurrenciesStoreItemDefComponent video = Item("Video");
    // 7200 seconds are two hours, so the advert slot taken at 10:00 returns at 12:00.
    video.specialVideoTimeout = 7200;
    video.specialVideoNotification = "CurrenciesStoreVideo";
    CurrenciesStoreItemDefComponent free = Item("Free");
    free.specialFreeTimeout = kFourHours;
    CurrenciesStoreItemDefComponent priced = Item("Priced");
    Start({video, free, priced});

    // Three purchases in one frame, each by another way. The queue and the event batch must both
    // keep this order.
    purchase->Purchase("Video", Gems(5));
    purchase->Purchase("Free", Gems(5));
    purchase->Purchase("Priced", Gems(5));
    ASSERT_EQ(pendingDrops.Value().size(), 3u);
    EXPECT_EQ(pendingDrops.Value()[0].dropSourceType, DropSourceType::Ads);
    EXPECT_EQ(pendingDrops.Value()[1].dropSourceType, DropSourceType::InGame);
    EXPECT_EQ(pendingDrops.Value()[2].dropSourceType, DropSourceType::InGame);
    EXPECT_EQ(purchase->GetItem("Video").nextVideoTime->Value(), At(12, 0));
    // Only the priced item is charged: 30 - 20 = 10.
    EXPECT_EQ(gems.Value(), 10);
    EXPECT_TRUE(Skerrow::Globals::GlobalsSaveControl::Busy());  // a save is on its way

    // The event is read after a frame has closed. The three purchases made before it arrive
    // together as one batch.
    Frame(0.0f);
    ASSERT_TRUE(purchased.IsPublished());
    std::vector<std::string> announced;
    for (const auto& args : purchased.BatchedChanges()) announced.push_back(args.currenciesStoreItemKey);
    EXPECT_EQ(announced, (std::vector<std::string>{"Video", "Free", "Priced"}));
}

// A refused purchase is logged with its availability type instead of throwing, and the balance,
// queue, slot, save and event are each checked to be untouched.
TEST_F(CurrenciesStoreTest, APurchaseShortOfGemsOrLockedLogsItsTypeAndChangesNothing) {
    CurrenciesStoreItemDefComponent dear = Item("Dear");
    dear.price = 31;
    CurrenciesStoreItemDefComponent locked = Item("Locked");
    locked.requiredConstructions = {"Crypt"};
    // The locked item also has an open free slot, so this shows that a purchase obeys the lock
    // just as GetAvailability does.
    locked.specialFreeTimeout = kFourHours;
    Start({dear, locked});

    purchase->Purchase("Dear", Gems(5));
    purchase->Purchase("Locked", Gems(5));
    // Exactly one error per refused purchase.
    EXPECT_EQ(log->Count(hm::core::LogLevel::Error), 2u);
    EXPECT_TRUE(log->Contains("Failed to purchase currencies store item: NoEnoughHardCurrency"));
    EXPECT_TRUE(log->Contains("Failed to purchase currencies store item: Locked"));
    EXPECT_EQ(gems.Value(), 30);
    EXPECT_TRUE(pendingDrops.Value().empty());
    EXPECT_EQ(purchase->GetItem("Locked").nextFreeTime->Value(), DateTime());
    EXPECT_FALSE(Skerrow::Globals::GlobalsSaveControl::Busy());
    // Without this frame the next check would prove little, since an event raised by mistake might
    // not have been published yet.
    Frame(0.0f);
    EXPECT_FALSE(purchased.IsPublished());
}

// The clock holds the wall clock from the system's start, never the variable's default (year 1),
// so a never-taken slot cannot be bought with its next time set to year 1 plus its period.
TEST_F(CurrenciesStoreTest, TheShopClockNeverRunsOnTheDefaultDate) {
    CurrenciesStoreItemDefComponent chest = Item("Chest");
    chest.specialFreeTimeout = kFourHours;
    chest.specialFreeNotification = "CurrenciesStoreFree";
    Start({chest});

    // Fatal, because the next line dereferences the optional.
    ASSERT_TRUE(purchase->CurrentTime().has_value());
    EXPECT_EQ(*purchase->CurrentTime(), At(10, 0));
    purchase->Purchase("Chest", Gems(5));  // within the first second of game time
    // The clock read 10:00 at the start, so the period is added to a real date. The reminder below
    // has to agree.
    EXPECT_EQ(purchase->GetItem("Chest").nextFreeTime->Value(), At(14, 0));
    ASSERT_EQ(reminders.size(), 1u);
    EXPECT_EQ(reminders[0].second, At(14, 0));

    // Before its start there is no clock, and no slot is offered.
    CurrenciesStorePurchaseSystem unstarted(CurrenciesStorePurchaseSystem::Setup{.hardCurrencies = nullptr});
    // This system was never added to a world, so it had no start in which to read the date. The
    // time is empty, not a default date.
    EXPECT_FALSE(unstarted.CurrentTime().has_value());
}

// The shop clock samples the wall clock once per period and does not add up frame times, so a
// five-minute jump shows whole at the next tick.
TEST_F(CurrenciesStoreTest, TheClockAdvancesOncePerSecondOfGameTime) {
    Start({Item("Chest")});
    clock.SetUtc(TenOClock() + std::chrono::minutes(5));
    // 0.6 seconds is short of the period and the old reading stays. The second frame brings the
    // sum to 1.2 seconds and crosses it.
    Frame(0.6f);
    EXPECT_EQ(*purchase->CurrentTime(), At(10, 0));
    Frame(0.6f);
    EXPECT_EQ(*purchase->CurrentTime(), At(10, 5));
}

TEST_F(CurrenciesStoreTest, BadgesFollowEnabledItemsThatAreFreeByKeyOrByAdvert) {
    CurrenciesStoreItemDefComponent free = Item("Free");
    free.specialFreeTimeout = kFourHours;
    CurrenciesStoreItemDefComponent hidden = Item("Hidden");
    hidden.specialFreeTimeout = kFourHours;
    // Has the same open slot as "Free", so the disabled flag is the only thing that can keep its
    // badge off.
    hidden.baseEnabled = false;
    CurrenciesStoreItemDefComponent priced = Item("Priced");
    Start({free, hidden, priced});
    Frame(0.0f);

    EXPECT_TRUE(purchase->GetItem("Free").notify->Value());
    EXPECT_FALSE(purchase->GetItem("Hidden").notify->Value());  // disabled: never a badge
    EXPECT_FALSE(purchase->GetItem("Priced").notify->Value());
    // One item with a badge is enough to light the store's own badge.
    EXPECT_TRUE(storeNotify.Value());

    // Taking the slot moves it to 14:00. The remaining items are disabled or cost gems, so after
    // the next frame no badge is left to hold up the store's.
    purchase->Purchase("Free", Gems(5));
    Frame(0.0f);
    EXPECT_FALSE(purchase->GetItem("Free").notify->Value());
    EXPECT_FALSE(storeNotify.Value());
}

TEST_F(CurrenciesStoreTest, EveryStartResetsTheOfferFromTheRowAndNumbersTheRows) {
    CurrenciesStoreItemDefComponent first = Item("First");
    CurrenciesStoreItemDefComponent second = Item("Second");
    second.baseEnabled = false;
    // Plays the part of a value saved by an earlier session. Start must overwrite it with the
    // row's base flag, just as it raises the first item's saved false to true.
    second.currentEnabled->SetValue(true);
    Start({first, second});
    EXPECT_TRUE(purchase->GetItem("First").currentEnabled->Value());
    EXPECT_FALSE(purchase->GetItem("Second").currentEnabled->Value());
    // Rows are numbered from 0 in table order, so the second is 1.
    EXPECT_EQ(purchase->GetItem("Second").index, 1);
}

TEST_F(CurrenciesStoreTest, AnUnknownCurrencyOrConstructionThrowsBeforeAnythingChanges) {
    CurrenciesStoreItemDefComponent odd = Item("Odd");
    // No such row exists in the currency table built by SetUp.
    odd.type = "Pearls";
    CurrenciesStoreItemDefComponent ruin = Item("Ruin");
    // FakeRanks throws for this name, and the error has to pass through GetAvailability to the
    // caller instead of being taken for a lock.
    ruin.requiredConstructions = {"Tower"};
    Start({odd, ruin});
    EXPECT_ANY_THROW(purchase->Purchase("Odd", Gems(5)));
    EXPECT_ANY_THROW(purchase->GetAvailability("Ruin"));
    // The failed purchase must not leave a drop behind that was never paid for.
    EXPECT_TRUE(pendingDrops.Value().empty());
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::CurrenciesStore
