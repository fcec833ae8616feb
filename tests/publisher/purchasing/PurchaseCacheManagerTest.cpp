/*
 * Checks how the purchase cache stores, evicts, marks and reads back transactions, with a hand-set
 * clock and the fixture's preferences in place of the real ones. The fixture builds a sample
 * product, caches it at a chosen moment and lists the ids that remain. Entries live in the
 * preferences as enciphered text, so the tests work on both the cache's answers and the raw stored
 * value. The last test leaves the cache out and covers the JSON text of a single entry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "publisher/core/properties/EncryptedPlayerPrefs.h"
#include "publisher/purchasing/PurchaseCacheManager.h"
#include "tests/publisher/PublisherFixture.h"

namespace Quenmark {
namespace {

using hm::core::LogLevel;

class PurchaseCacheManagerTest : public test::PublisherFixture {
protected:
    PurchaseCacheManagerTest() { clock.SetSeconds(1000.0); }

    // The id goes into the receipt's JSON unescaped, so it must hold no quotes or backslashes. The
    // price is 199 with two decimals, which the cache reports as 1.99.
    static hm::sdk::StoreProduct Bought(const std::string& transactionId) {
        hm::sdk::StoreProduct product;
        product.id = "gems";
        product.storeSpecificId = "android.gems";
        product.transactionId = transactionId;
        product.receipt = R"({"Store":"LocalStore","TransactionID":")" + transactionId + R"(","Payload":"p"})";
        product.metadata.isoCurrencyCode = "EUR";
        product.metadata.localizedPrice = hm::sdk::Decimal(199, 2);
        return product;
    }
    // Caches `id` with the clock at `unixMillis`.
    void CacheAt(const std::string& id, std::int64_t unixMillis) {
        // The clock has to move before the purchase is cached, because the call passes no time and
        // the entry is dated from the clock.
        clock.SetUtc(hm::core::SystemTime(std::chrono::milliseconds(unixMillis)));
        cache.CachePurchase(Bought(id), std::nullopt, false, false, std::nullopt);
    }
    // Keeps the order in which the formatted cache is iterated; the eviction test relies on the
    // newest id coming last.
    std::vector<std::string> Ids() {
        std::vector<std::string> ids;
        for (const auto& [id, info] : cache.GetFormattedCache()) ids.push_back(id);
        return ids;
    }

    // The clock comes before the scope built on it, so it is destroyed after that scope has ended.
    hm::core::ManualClock clock;
    hm::core::ScopedClocks clocks{clock};
    hm::core::ScopedLogCapture log;
    PurchaseCacheManager cache;
};

TEST_F(PurchaseCacheManagerTest, AnEntryKeepsWhatWasBoughtAndIsNeverOverwritten) {
    EconomyChange granted;
    // The second call differs from the first in every argument after the product, so a write by it
    // would show below: OfferSku, for one, would turn from "offer" into "other".
    cache.CachePurchase(Bought("t1"), std::string("offer"), true, false, granted);
    cache.CachePurchase(Bought("t1"), std::string("other"), false, true, std::nullopt);
    const TransactionInfo info = cache.GetTransactionInfo("t1");
    EXPECT_EQ(info.PriceSku, "android.gems");
    EXPECT_EQ(info.OfferSku, "offer");
    EXPECT_EQ(info.CurrencyCode, "EUR");
    EXPECT_DOUBLE_EQ(info.Price, 1.99);
    EXPECT_TRUE(info.Featured);
    EXPECT_FALSE(info.Restored);
    EXPECT_TRUE(info.EconomyChange.has_value());
    EXPECT_FALSE(info.IsConsumed);

    // Caching again leaves an entry alone, but these two flags may still change later, each
    // through its own call.
    cache.UpdateRestorationState("t1");
    cache.MarkAsConsumed("t1");
    cache.MarkAsConsumed("unknown");  // nothing to mark
    const TransactionInfo marked = cache.GetTransactionInfo("t1");
    EXPECT_TRUE(marked.Restored);
    EXPECT_TRUE(marked.IsConsumed);
    // Marking an unknown id must not create an entry for it.
    EXPECT_EQ(Ids(), std::vector<std::string>{"t1"});
}

TEST_F(PurchaseCacheManagerTest, AnEleventhEntryEvictsTheEarliestAndTenStayTen) {
    // Stored out of time order: the earliest is the fourth.
    const std::int64_t times[] = {5000, 6000, 7000, 1000, 8000, 9000, 10000, 11000, 12000, 13000};
    for (int i = 0; i < 10; ++i) CacheAt("t" + std::to_string(i), times[i]);
    ASSERT_EQ(Ids().size(), 10u);
    // All ten stored times lie before 20000, so each entry may be evicted. The smallest, 1000 at
    // index 3, belongs to t3: ten entries plus one minus one stay ten. Eviction by order of
    // insertion would have taken t0 instead.
    CacheAt("t10", 20000);
    const std::vector<std::string> ids = Ids();
    EXPECT_EQ(ids.size(), 10u);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "t3"), 0);
    EXPECT_EQ(ids.back(), "t10");
}

TEST_F(PurchaseCacheManagerTest, EntriesDatedAfterNowAreNotEvictedSoTheCacheGrows) {
    for (int i = 0; i < 10; ++i) CacheAt("t" + std::to_string(i), 100000 + i);
    // The stored times run from 100000 to 100009, all later than 50, so no entry qualifies for
    // eviction and the count goes from 10 to 11.
    CacheAt("late", 50);  // the clock went back
    EXPECT_EQ(Ids().size(), 11u);
}

TEST_F(PurchaseCacheManagerTest, AnUnknownOrNullTransactionGivesAnEmptyEntryAndAWarning) {
    for (const std::string id : {"", "nope"}) {
        // Without this the second id could pass on the warning logged for the first.
        log.Sink().Clear();
        EXPECT_EQ(cache.GetTransactionInfo(id), TransactionInfo{});
        EXPECT_TRUE(log->Contains(LogLevel::Warning, "[Purchase Manager] Unable to restore cached transaction.")) << id;
    }
}

TEST_F(PurchaseCacheManagerTest, StorageThatCannotBeReadCountsAsEmptyAndIsReplaced) {
    // In turn: JSON that is an array instead of an object, text that doesn't parse, and an object
    // where t1 is a number and t2 is JSON text with a number for PriceSku. Only t2 may come
    // through as an entry, with PriceSku left unset.
    for (const std::string stored : {"[1,2]", "{not json", R"({"t1": 5, "t2": "{\"PriceSku\": 3}"})"}) {
        EncryptedPlayerPrefs::SetString(PurchaseCacheManager::kPreferenceKey, stored);
        const auto map = cache.GetFormattedCache();
        // A mistyped field keeps its default; an entry that is no JSON text is skipped.
        EXPECT_LE(map.size(), 1u) << stored;
        for (const auto& [id, info] : map) EXPECT_FALSE(info.PriceSku.has_value()) << stored;
        // Caching must still work over the unreadable value, and the new entry must be readable
        // afterwards.
        CacheAt("fresh", 1);
        EXPECT_EQ(cache.GetTransactionInfo("fresh").TransactionID, "fresh") << stored;
    }
}

TEST_F(PurchaseCacheManagerTest, TheStoredValueIsEnciphered) {
    cache.CachePurchase(Bought("secret-transaction"), std::string("offer"), false, false, std::nullopt);
    // Reads the preferences directly, past the deciphering, to see the text as it is kept.
    const std::string stored = prefs.GetString(PurchaseCacheManager::kPreferenceKey, "");
    EXPECT_FALSE(stored.empty());
    EXPECT_EQ(stored.find("secret-transaction"), std::string::npos);
    // A new cache object finds the entry, so the state lives in the preferences and not in the
    // object.
    EXPECT_EQ(PurchaseCacheManager().GetTransactionInfo("secret-transaction").OfferSku, "offer");
}

TEST(TransactionInfo, TextRoundTripsEveryField) {
    // OfferSku is left empty on purpose, so the round trip also covers an absent field.
    TransactionInfo info{.PriceSku = "sku",
                         .OfferSku = std::nullopt,
                         .TransactionID = "t",
                         .Receipt = "r",
                         .CurrencyCode = "EUR",
                         .Price = 4.99,
                         .Featured = true,
                         .IsTest = false,
                         .IsPromo = true,
                         .Restored = true,
                         .EconomyChange = EconomyChange{},
                         .Time = 1700000000123,
                         .IsConsumed = true};
    EXPECT_EQ(TransactionInfo::FromJsonText(info.ToJsonText()), info);
    EXPECT_EQ(info.ToJson().begin().key(), "PriceSku");
    // An array and a text one byte over the limit both give no value at all, which callers can
    // tell from an entry with default fields.
    EXPECT_FALSE(TransactionInfo::FromJsonText("[]").has_value());
    EXPECT_FALSE(TransactionInfo::FromJsonText(std::string(TransactionInfo::kMaxTextBytes + 1, ' ')).has_value());
}

}  // namespace
}  // namespace Quenmark
