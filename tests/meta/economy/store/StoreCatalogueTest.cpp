// The store's catalogue over a world of its own: which rows are offered, which products are
// owned, the badges, and the breaks on the device's clock (claims, the clock set forward and back,
// the first run's breaks, reminders).
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "meta/economy/store/StoreDefInitializers.h"
#include "meta/economy/store/StoreSystems.h"
#include "meta/models/TableProperty.h"
#include "platform/core/Clock.h"
#include "platform/core/Exceptions.h"
#include "platform/ecs/World.h"
#include "platform/engine/prefs/Preferences.h"
#include "services/purchasing/Purchasing.h"
#include "tests/meta/economy/store/StoreRowKit.h"
#include "tests/meta/models/ModelTestKit.h"
#include "tests/services/support/ModuleRun.h"

namespace BWK::Hollowmere::ECS::Code::Store {
namespace {

using Brindlewick::Modules::Purchasing::PurchaseResult;
using Brindlewick::Modules::Purchasing::PurchaseResultPtr;
using Brindlewick::Modules::Purchasing::PurchasesRestoreResultPtr;
using Brindlewick::Modules::Purchasing::PurchasingInitializationState;
using hm::core::DateTime;

// Owns what the test says it owns.
class OwnedProducts final : public Brindlewick::Modules::Purchasing::PurchasingProviderBase {
public:
    void ReadFields(hm::engine::AssetReader&) override {}
    // Reports whatever the test has put in `state`. Initialize does not change it, so a test
    // decides when the provider becomes ready.
    PurchasingInitializationState InitializationState() const override { return state; }
    void Initialize() override {}
    bool HasProduct(const std::string& productId) const override { return owned.contains(productId); }
    std::string GetLocalizedPriceString(const std::string&) const override { return "$1.99"; }
    // Completes at once as cancelled. The tests here never buy through the provider: they edit
    // `owned` and raise the notifications themselves.
    hm::tasks::Task<PurchaseResultPtr> Purchase(std::string) override { co_return PurchaseResult::Cancelled(); }
    hm::tasks::Task<PurchasesRestoreResultPtr> RestorePurchases() override { co_return nullptr; }
    // The state changes before the notification, so a listener that asks for it in its handler
    // already sees Initialized.
    void Succeed() {
        state = PurchasingInitializationState::Initialized;
        RaiseInitializationSucceed();
    }
    // The product is recorded before the notification, because listeners respond by asking
    // HasProduct again and would otherwise still find it missing.
    void Restore(const std::string& id) {
        owned.insert(id);
        RaisePurchaseRestored(id);
    }

    // Starts as not ready, so Start refreshes no ownership unless the test sets Initialized
    // beforehand.
    PurchasingInitializationState state = PurchasingInitializationState::Loading;
    std::set<std::string> owned;
};

// Adds the store's systems to the base fixture, which supplies the world, the manual clock and the
// Plus helper for times counted from 10:00.
class StoreCatalogueTest : public testing::StoreClockTest {
protected:
    // An enabled row with its saved variables attached and no break, product or reveal set up. A
    // test adds the fields its rule depends on.
    static StoreItemDefComponent Item(std::string key, StoreItemType type = StoreItemType::Video) {
        return testing::WithSavedVariables({.key = key, .baseEnabled = true, .type = type});
    }

    // The rows as entities and the four systems; one frame.
    void Start(std::vector<StoreItemDefComponent> rows) {
        table_ = testing::TableOf<StoreDataTable>("Store", std::move(rows));
        world = std::make_unique<hm::ecs::World>();
        hm::ecs::SystemsGroup& group = world->AddSystemsGroup(0);
        // The order follows the data: rows become entities, ownership is filled in, the offer is
        // worked out from it, and breaks and badges build on the result.
        group.Add<StoreItemDefInitializer>(Models::TableProperty<StoreDataTable>(table_.get(), &abVariant, {}));
        group.Add<StorePurchaseSyncInitializer>(&purchasing);
        group.Add<StoreItemDefComputeSystem>();
        // The break system gets preferences of its own, where it keeps the marker of the first
        // run.
        breaks = group.Add<StoreBreakSystem>(StoreBreakSystem::Setup{
            .prefs = &devicePrefs,
            .scheduleNotification = [this](const std::string& key, DateTime at) {
                // This key stands for a reminder that cannot be scheduled. It throws before
                // anything is recorded, so a test can check that the break survives the failure.
                if (key == "Broken") throw hm::core::InvalidOperationException("no notification row 'Broken'");
                reminders.emplace_back(key, at);
            }});
        group.Add<StoreNotifySystem>(&storeNotify);
        Frame();
    }
    // The frame length plays no part in the breaks: they are measured on the device clock, which
    // only the tests move.
    void Frame() {
        world->Update(1.0f / 60.0f);
        Skerrow::Globals::GlobalsUpdater::ProcessFrameEnd();
    }
    // Counts from 10:00 and not from the current time, so calls do not add up: 59 followed by 60
    // moves the clock by one minute. The frame lets the systems see the new time.
    void ClockPlusMinutes(int minutes) {
        clock.SetUtc(TenOClock() + std::chrono::minutes(minutes));
        Frame();
    }
    // Finds the live component by key. Tests must read and change rows through this after Start,
    // as their local rows only served to fill the table. The reference belongs to the current
    // world, so fetch it again after another Start.
    StoreItemDefComponent& Row(const std::string& key) {
        for (hm::ecs::Entity entity : world->With<StoreItemDefComponent>().Build())
            if (entity.Get<StoreItemDefComponent>().key == key) return entity.Get<StoreItemDefComponent>();
        throw hm::core::KeyNotFoundException(key);
    }
    // A claim as the purchase flow counts it.
    void Claim(const std::string& key) {
        // The count goes up before the break check, which compares it with the row's limit. With a
        // limit of 3, the reverse order would see 2 at the third claim and start the break one
        // claim late.
        Row(key).purchaseCount->SetValue(Row(key).purchaseCount->Value() + 1);
        breaks->BreakIfNeed(key);
        // Offers and badges are brought up to date by the systems, so a claim shows in them only
        // after a frame.
        Frame();
    }

    // Declared before the facade, which is constructed over it and is therefore destroyed first.
    OwnedProducts provider;
    Brindlewick::Modules::Purchasing::Purchasing purchasing{provider};
    // Kept in memory and owned by the fixture, so it starts empty for each test but lasts through
    // several calls of Start within one, like a device between two runs.
    hm::engine::Preferences devicePrefs{hm::engine::Preferences::kInMemory};
    Skerrow::Globals::GlobalVariableBool storeNotify{{.name = "StoreNotify", .customKey = ""}};
    Skerrow::Globals::GlobalVariableString abVariant{{.name = "AbVariant", .customKey = "", .defaultValue = ""}};
    std::vector<std::pair<std::string, DateTime>> reminders;
    std::shared_ptr<StoreBreakSystem> breaks;

private:
    std::unique_ptr<StoreDataTable> table_;
};

TEST_F(StoreCatalogueTest, OfferedRowsFollowTheBaseFlagInfinityProductsAndHidingPurchases) {
    StoreItemDefComponent off = Item("Off");
    off.baseEnabled = false;
    StoreItemDefComponent starter = Item("Starter", StoreItemType::Real), starterPlus = Item("Starter_Plus", StoreItemType::Real),
                          ordinary = Item("Ordinary", StoreItemType::Real);
    // Iterates over pointers so that the changes reach the two local rows and not copies of them.
    for (StoreItemDefComponent* row : {&starter, &starterPlus}) {
        row->subCategory = "starter";
        row->infinityProduct = true;
    }
    starter.productIds = {"starter"};
    ordinary.subCategory = "starter";  // not an infinity row, withdrawn with its sub-category all the same
    StoreItemDefComponent pack = Item("Pack", StoreItemType::Real);
    // Names a row by its key "Starter", not a product by its id "starter". The row's ownership
    // links the two.
    pack.hideIfPurchased = {"Starter"};
    StoreItemDefComponent other = Item("Other");
    Start({off, starter, starterPlus, ordinary, pack, other});

    for (const char* key : {"Starter", "Starter_Plus", "Ordinary", "Pack", "Other"}) EXPECT_TRUE(Row(key).currentEnabled->Value()) << key;
    EXPECT_FALSE(Row("Off").currentEnabled->Value());

    // Owning the product alone hides the rows that name it, but withdraws no sub-category.
    provider.owned.insert("starter");
    // The product was added to the set beforehand, so the refresh this triggers finds it. The
    // frame after it then works out the offer again.
    provider.Succeed();
    Frame();
    EXPECT_TRUE(Row("Starter").currentPurchased.Value());
    EXPECT_FALSE(Row("Pack").currentEnabled->Value());
    // The row shares its sub-category with "Starter" but is still offered: ownership and claims
    // have different effects.
    EXPECT_TRUE(Row("Starter_Plus").currentEnabled->Value());

    // Claiming one infinity row withdraws its whole sub-category, itself included.
    Claim("Starter");
    for (const char* key : {"Starter", "Starter_Plus", "Ordinary", "Pack"}) EXPECT_FALSE(Row(key).currentEnabled->Value()) << key;
    // Has no sub-category and names no hiding row, so neither step reaches it.
    EXPECT_TRUE(Row("Other").currentEnabled->Value());
}

// A wrong key in a row does not escape from Start as an exception. The failure ends up in the log
// with the missing key named.
TEST_F(StoreCatalogueTest, AHidingKeyWithoutARowFailsThePassWithTheLookupError) {
    StoreItemDefComponent pack = Item("Pack");
    pack.hideIfPurchased = {"Nowhere"};
    Start({pack});
    EXPECT_TRUE(log->ContainsFragment("item of type 'StoreItemDefComponent' with key 'Nowhere' not exists"));
}

TEST_F(StoreCatalogueTest, OwnershipFollowsTheFacadesNotificationsUntilDisposed) {
    StoreItemDefComponent pass = Item("Pass", StoreItemType::Subscription), free = Item("Free");
    // Owning any one of the products is enough: the test first owns only the year and later only
    // the week.
    pass.productIds = {"pass_week", "pass_year"};
    // Set before Start, so that the refresh at the start has a ready facade to ask.
    provider.state = PurchasingInitializationState::Initialized;
    provider.owned = {"pass_year"};
    Start({pass, free});
    EXPECT_TRUE(Row("Pass").currentPurchased.Value()) << "refreshed at start: the facade was initialized";

    provider.owned.clear();
    EXPECT_TRUE(Row("Pass").currentPurchased.Value()) << "nothing refreshes without a notification";
    // A cancelled purchase of an unrelated product still leads to a full refresh, which now
    // notices that the set was emptied.
    purchasing.PurchaseFinished().Invoke("other", PurchaseResult::Cancelled());
    EXPECT_FALSE(Row("Pass").currentPurchased.Value()) << "any purchase result refreshes";
    provider.Restore("pass_week");
    EXPECT_TRUE(Row("Pass").currentPurchased.Value());
    // Set by hand to a value no product backs. If the refresh below touched rows without ids, it
    // would turn this back to false.
    Row("Free").currentPurchased.SetValue(true);
    provider.Restore("x");
    EXPECT_TRUE(Row("Free").currentPurchased.Value()) << "a row without product ids is left alone";

    world.reset();  // disposes the initializer
    provider.owned.clear();
    // There is no check here because the call itself is the test: a subscription left behind by
    // the initializer would be called after its owner is gone.
    provider.Restore("y");
}

TEST_F(StoreCatalogueTest, ThirdClaimStartsAnHourLongBreakOnTheDeviceClock) {
    StoreItemDefComponent video = Item("Video");
    video.breakCount = 3;
    video.breakTimeoutMinutes = 60;
    video.breakNotification = "StoreBreakOver";
    Start({video});

    Claim("Video");
    Claim("Video");
    // Two claims are below the limit of 3, so neither a break nor a reminder may exist yet.
    EXPECT_TRUE(breaks->CanPurchase("Video"));
    EXPECT_TRUE(reminders.empty());
    Claim("Video");
    EXPECT_FALSE(breaks->CanPurchase("Video"));
    // The end is 10:00 plus 60 minutes, stored as a moment in time. The reminder is given the same
    // moment, and only once.
    EXPECT_EQ(Row("Video").breakTime->Value(), Plus(60));
    ASSERT_EQ(reminders.size(), 1u);
    EXPECT_EQ(reminders[0], std::make_pair(std::string("StoreBreakOver"), Plus(60)));

    ClockPlusMinutes(59);
    EXPECT_FALSE(breaks->CanPurchase("Video"));
    // The used-up count stays during the break and is cleared only when the break ends.
    EXPECT_EQ(Row("Video").purchaseCount->Value(), 3);
    // The end is inclusive: at exactly 11:00 the frame finishes the break, sets the count back to
    // 0 and clears the time, which makes the row ready for three new claims.
    ClockPlusMinutes(60);
    EXPECT_TRUE(breaks->CanPurchase("Video"));
    EXPECT_EQ(Row("Video").purchaseCount->Value(), 0);
    EXPECT_EQ(Row("Video").breakTime->Value(), DateTime());
}

// A break stores when it ends, not how long is left, so moving the device clock changes the time
// remaining.
TEST_F(StoreCatalogueTest, MovingTheClockForwardEndsABreakAtOnceAndBackLengthensIt) {
    StoreItemDefComponent video = Item("Video");
    video.breakCount = 1;
    video.breakTimeoutMinutes = 60;
    Start({video});

    ClockPlusMinutes(-600);  // set back ten hours before claiming: the break ends at 01:00
    Claim("Video");
    ClockPlusMinutes(0);     // back to 10:00: over at once
    EXPECT_TRUE(breaks->CanPurchase("Video"));

    // The finished break has cleared the count, so with a limit of 1 this single claim starts
    // another.
    Claim("Video");          // ends at 11:00
    ClockPlusMinutes(-120);  // the clock set back to 08:00: three hours of break left
    // 10:30, still before the stored end of 11:00, although two and a half hours have passed on
    // the clock since it was set back. The next step to 11:00 ends it.
    ClockPlusMinutes(30);
    EXPECT_FALSE(breaks->CanPurchase("Video"));
    ClockPlusMinutes(60);
    EXPECT_TRUE(breaks->CanPurchase("Video"));
}

// Initial breaks are armed once per device, guarded by a marker in the preferences and not by
// anything in the rows.
TEST_F(StoreCatalogueTest, TheFirstRunArmsInitialBreaksOnceForever) {
    StoreItemDefComponent late = Item("Late"), now = Item("Now"), armed = Item("Armed");
    late.initialBreakTimeoutMinutes = 30;
    armed.initialBreakTimeoutMinutes = 30;
    armed.breakTime->SetValue(Plus(5));  // a break already running is kept
    Start({late, now, armed});
    EXPECT_EQ(Row("Late").breakTime->Value(), Plus(30));
    // A row without an initial timeout keeps the default time, meaning no break.
    EXPECT_EQ(Row("Now").breakTime->Value(), DateTime());
    EXPECT_EQ(Row("Armed").breakTime->Value(), Plus(5));
    // The marker is written even though one row needed nothing and another was skipped, so it
    // records the run and not the rows.
    EXPECT_EQ(devicePrefs.GetInt(StoreBreakSystem::kInitialBreakTimeoutsKey), 1);

    // A later run with a new row: the marker is set, nothing is armed.
    StoreItemDefComponent added = Item("Added");
    added.initialBreakTimeoutMinutes = 30;
    // Builds a new world over the same preferences, which is how a second launch looks to the
    // break system.
    Start({added});
    EXPECT_EQ(Row("Added").breakTime->Value(), DateTime());
}

TEST_F(StoreCatalogueTest, BadgesNeedAnOfferedClaimableRowOutOfBreak) {
    // Marks a reveal that is required but has no expiry set. It has to differ from 0, which means
    // no reveal is needed, and from small negatives such as -1, which mean one that has run out.
    constexpr int kNeverRevealed = -100000;
    struct Case {
        const char* name;
        StoreItemType type;
        bool enabled, owned;
        std::int32_t breakCount, purchaseCount;
        int breakEndsInMinutes;  // 0: no break
        bool notify;
        // Has a default so that the cases which need no reveal can leave it out.
        int revealEndsInMinutes = 0;  // a limited offer's reveal; 0: no reveal needed
    };
    // The claim cases turn on the count being below the limit: 2 of 3 earns a badge, 3 of 3 does
    // not, and a limit of 0 earns none. The others start from a claimable row and spoil one
    // condition.
    const std::vector<Case> cases{
        {"claimable", StoreItemType::Video, true, false, 3, 2, 0, true},
        {"never breaks", StoreItemType::Video, true, false, 0, 0, 0, false},
        {"withdrawn", StoreItemType::Video, false, false, 3, 0, 0, false},
        {"claims used up", StoreItemType::Video, true, false, 3, 3, 0, false},
        {"in a break", StoreItemType::Video, true, false, 3, 0, 10, false},
        {"subscription not owned", StoreItemType::Subscription, true, false, 1, 0, 0, false},
        {"subscription owned", StoreItemType::Subscription, true, true, 1, 0, 0, true},
        // A limited offer the store does not list cannot be what the badge points at.
        {"limited offer on show", StoreItemType::Video, true, false, 1, 0, 0, true, 30},
        {"limited offer gone", StoreItemType::Video, true, false, 1, 0, 0, false, -1},
        {"limited offer never shown", StoreItemType::Video, true, false, 1, 0, 0, false, kNeverRevealed},
    };
    const DateTime now = Plus(0);
    for (const Case& c : cases) {
        StoreItemDefComponent row = Item(c.name, c.type);
        // Notify is called directly on a row outside any world, so the offer and ownership that
        // systems would work out are set by hand.
        row.currentEnabled->SetValue(c.enabled);
        row.currentPurchased.SetValue(c.owned);
        row.breakCount = c.breakCount;
        row.purchaseCount->SetValue(c.purchaseCount);
        // Without a break the time stays at its default. Plus(0) would be the present moment
        // instead, which is a different input.
        if (c.breakEndsInMinutes != 0) row.breakTime->SetValue(Plus(c.breakEndsInMinutes));
        row.revealRequired = c.revealEndsInMinutes != 0;
        // For -1 the expiry is 09:59, a minute before `now`. The never-revealed case leaves the
        // variable at its default.
        if (row.revealRequired && c.revealEndsInMinutes != kNeverRevealed) row.revealExpirationTime->SetValue(Plus(c.revealEndsInMinutes));
        EXPECT_EQ(StoreNotifySystem::Notify(row, now), c.notify) << c.name;
    }

    // The same rule run by the system in a world. "Quiet" keeps a limit of 0 and so has no badge,
    // while "Loud" has 0 of 3 claims used and lights the store's badge too.
    StoreItemDefComponent quiet = Item("Quiet"), loud = Item("Loud");
    loud.breakCount = 3;
    loud.breakTimeoutMinutes = 60;
    Start({quiet, loud});
    EXPECT_FALSE(Row("Quiet").notify->Value());
    EXPECT_TRUE(Row("Loud").notify->Value());
    EXPECT_TRUE(storeNotify.Value());
    Claim("Loud");
    Claim("Loud");
    // The third claim reaches the limit and starts a break of an hour. No other row can carry a
    // badge, so the store's goes out as well.
    Claim("Loud");
    EXPECT_FALSE(Row("Loud").notify->Value());
    EXPECT_FALSE(storeNotify.Value());
}

TEST_F(StoreCatalogueTest, UnknownKeysAndUnschedulableRemindersAreReported) {
    StoreItemDefComponent video = Item("Video");
    video.breakCount = 1;
    video.breakTimeoutMinutes = 10;
    video.breakNotification = "Broken";
    Start({video});
    // EXPECT_THROW checks only the type, so the inner handler compares the text first.
    EXPECT_THROW(
        {
            try {
                (void)breaks->CanPurchase("Nowhere");
            } catch (const hm::core::InvalidOperationException& e) {
                EXPECT_STREQ(e.what(), "item of type 'StoreItemDefComponent' with key 'Nowhere' not exists");
                // Passes the exception on to EXPECT_THROW, which would otherwise report that
                // nothing was thrown.
                throw;
            }
        },
        hm::core::InvalidOperationException);
    EXPECT_THROW(breaks->BreakIfNeed("Nowhere"), hm::core::InvalidOperationException);

    // With a limit of 1 this claim starts the break at once, and the scheduling callback throws
    // for the key "Broken". The claim itself must still complete.
    Claim("Video");
    EXPECT_FALSE(breaks->CanPurchase("Video")) << "the break runs without its reminder";
    // The log line joins the reminder's key with the text of the exception, so the cause is not
    // lost when the error is swallowed.
    EXPECT_TRUE(log->ContainsFragment("Break reminder 'Broken' not scheduled: no notification row 'Broken'"));
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Store
