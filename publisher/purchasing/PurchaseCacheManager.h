#pragma once
// The transactions the store listener has processed, about the ten most recent, kept across
// runs in the obfuscated preference "PurchaseCache" (EncryptedPlayerPrefs.h).
//
//   PurchaseCacheManager cache;
//   cache.CachePurchase(product, offerId, featured, restored, economyChange);   // never overwrites
//   TransactionInfo info = cache.GetTransactionInfo(product.transactionId);      // empty when unknown
//   cache.UpdateRestorationState(id);  cache.MarkAsConsumed(id);
//
// The stored value is a JSON object of transaction id to the JSON text of its TransactionInfo,
// in the order the entries were added. No state is kept here: every call loads the whole map and
// every change writes it back, and the preferences are written to disk at once, so the record of
// a processed purchase survives a crash. Caching a transaction evicts the earliest entry first
// when ten or more are stored, so ten stay ten; entries dated after now (the clock went back)
// are never evicted. A stored value that cannot be read counts as an empty cache (logged; the
// next write replaces it); an entry that cannot be read is skipped (logged). Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/sdk/InAppStore.h"
#include "publisher/purchasing/TransactionInfo.h"

namespace Quenmark {

class PurchaseCacheManager {
public:
    static constexpr const char* kPreferenceKey = "PurchaseCache";
    static constexpr size_t kMaxEntries = 10;
    static constexpr size_t kMaxStoredBytes = 8 << 20;
    static constexpr const char* kUnknownTransactionMessage = "Unable to restore cached transaction.";

    using CacheMap = std::vector<std::pair<std::string, TransactionInfo>>;

    void CachePurchase(const hm::sdk::StoreProduct& product, const std::optional<std::string>& offerSku,
                       bool featureStatus, bool restored, const std::optional<EconomyChange>& economyChange);
    // Never null: an empty entry (and the warning "[Purchase Manager] Unable to restore cached
    // transaction.") for an empty or unknown id.
    TransactionInfo GetTransactionInfo(const std::string& transactionId);
    void UpdateRestorationState(const std::string& transactionId);
    void MarkAsConsumed(const std::string& transactionId);

    // The stored map; and the reader of its text (empty for text that is no JSON object).
    CacheMap GetFormattedCache();
    static CacheMap ReadCache(std::string_view text);
    static std::string FormatCache(const CacheMap& map);
    // Now in milliseconds since 1970: the server's time once known, else the device's.
    static std::int64_t CurrentTimestamp();

private:
    void SaveDictionary(const CacheMap& map);
    void CleanOldPurchases();
};

}  // namespace Quenmark
