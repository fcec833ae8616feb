/*
 * Keeps the transaction records as one stored text: an operation parses it into an ordered list,
 * works on that copy and, for a change, formats and stores the whole list again. A save therefore
 * overwrites whatever was stored since its copy was loaded, so load, change and save must not be
 * interleaved with another save. Reading drops entries it cannot parse, and the next save makes
 * that permanent.
 */
#include "publisher/purchasing/PurchaseCacheManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "publisher/SDK.h"
#include "publisher/core/native/NativeUtils.h"
#include "publisher/core/properties/EncryptedPlayerPrefs.h"
#include "publisher/core/properties/PreferencesFlush.h"
#include "publisher/core/time/TimeKeeper.h"

namespace Quenmark {
namespace {

constexpr const char* kTag = "Purchase Manager";

using Json = nlohmann::ordered_json;

PurchaseCacheManager::CacheMap::iterator Find(PurchaseCacheManager::CacheMap& map, const std::string& id) {
    return std::find_if(map.begin(), map.end(), [&](const auto& entry) { return entry.first == id; });
}

}  // namespace

// The source can change during a run, so one cache may hold stamps of two clocks. An entry stamped
// by a device clock that runs fast can lie in the future once the server's time is known.
std::int64_t PurchaseCacheManager::CurrentTimestamp() {
    return TimeKeeper::ServerTimeReady()->IsComplete() ? TimeKeeper::ServerInt64() : TimeKeeper::LocalInt64();
}

PurchaseCacheManager::CacheMap PurchaseCacheManager::ReadCache(std::string_view text) {
    CacheMap map;
    if (text.empty()) return map;
    // Checked before parsing, so an oversized value costs no parse. The limit is 8 << 20 = 8388608
    // bytes; a text of exactly that length is still read.
    if (text.size() > kMaxStoredBytes) {
        hm::core::Log::Error(kTag, "The purchase cache is too long to read (" + std::to_string(text.size()) +
                                       " bytes); it counts as empty");
        return map;
    }
    // The last argument turns exceptions off: malformed text gives a discarded value, which the
    // next check catches.
    const Json outer = Json::parse(text, nullptr, false);
    if (outer.is_discarded() || !outer.is_object()) {
        hm::core::Log::Error(kTag, "The purchase cache is not a JSON object; it counts as empty");
        return map;
    }
    for (const auto& [id, value] : outer.items()) {
        std::optional<TransactionInfo> info;
        // Each value is JSON text inside a JSON string and is parsed a second time here; a value
        // of any other type leaves info empty and is skipped below.
        if (value.is_string()) info = TransactionInfo::FromJsonText(value.get_ref<const std::string&>());
        if (!info) {
            hm::core::Log::Warning(kTag, "A cached transaction cannot be read and is skipped");
            continue;
        }
        map.emplace_back(id, std::move(*info));
    }
    return map;
}

std::string PurchaseCacheManager::FormatCache(const CacheMap& map) {
    Json outer = Json::object();
    for (const auto& [id, info] : map) outer[id] = info.ToJsonText();
    // Invalid UTF-8 is written as U+FFFD; the default strict handler would throw here and nothing
    // would be stored.
    return outer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

PurchaseCacheManager::CacheMap PurchaseCacheManager::GetFormattedCache() {
    return ReadCache(EncryptedPlayerPrefs::GetString(kPreferenceKey));
}

void PurchaseCacheManager::SaveDictionary(const CacheMap& map) {
    EncryptedPlayerPrefs::SetString(kPreferenceKey, FormatCache(map));
    FlushPreferences(SDK::Prefs(), kTag);
}

void PurchaseCacheManager::CleanOldPurchases() {
    CacheMap map = GetFormattedCache();
    if (map.size() < kMaxEntries) return;
    std::string candidate;
    // Starting at the present time limits the choice to entries older than now. With ten entries
    // stamped 100 to 109 and now at 200, the candidate time falls to 100, that entry goes and nine
    // remain. Of equal stamps the one stored first is chosen.
    std::int64_t candidateTime = CurrentTimestamp();
    for (const auto& [id, info] : map) {
        if (info.Time >= candidateTime) continue;
        candidate = id;
        candidateTime = info.Time;
    }
    if (const auto found = Find(map, candidate); found != map.end()) map.erase(found);
    SaveDictionary(map);
}

void PurchaseCacheManager::CachePurchase(const hm::sdk::StoreProduct& product,
                                         const std::optional<std::string>& offerSku, bool featureStatus, bool restored,
                                         const std::optional<EconomyChange>& economyChange) {
    CleanOldPurchases();
    // Loaded only after CleanOldPurchases has saved; a copy taken before it would bring the
    // evicted entry back.
    CacheMap map = GetFormattedCache();
    // The first record stays, so flags set on it since, such as IsConsumed, are not reset when the
    // same transaction comes again.
    if (Find(map, product.transactionId) != map.end()) return;
    TransactionInfo info;
    info.PriceSku = product.storeSpecificId;
    info.OfferSku = offerSku;
    info.TransactionID = product.transactionId;
    info.Receipt = product.receipt;
    info.CurrencyCode = product.metadata.isoCurrencyCode;
    info.Price = product.metadata.localizedPrice.ToDouble();
    info.Featured = featureStatus;
    info.Restored = restored;
    info.EconomyChange = economyChange;
    info.IsTest = NativeUtils::IsTestflightBuild();
    info.Time = CurrentTimestamp();
    map.emplace_back(product.transactionId, std::move(info));
    SaveDictionary(map);
}

TransactionInfo PurchaseCacheManager::GetTransactionInfo(const std::string& transactionId) {
    CacheMap map = GetFormattedCache();
    if (!transactionId.empty())
        if (const auto found = Find(map, transactionId); found != map.end()) return found->second;
    hm::core::Log::Warning(kTag, kUnknownTransactionMessage);
    return TransactionInfo{};
}

void PurchaseCacheManager::UpdateRestorationState(const std::string& transactionId) {
    CacheMap map = GetFormattedCache();
    if (!transactionId.empty())
        if (const auto found = Find(map, transactionId); found != map.end()) found->second.Restored = true;
    SaveDictionary(map);
}

void PurchaseCacheManager::MarkAsConsumed(const std::string& transactionId) {
    CacheMap map = GetFormattedCache();
    const auto found = Find(map, transactionId);
    // An unknown id writes nothing, whereas UpdateRestorationState saves in either case.
    if (found == map.end()) return;
    found->second.IsConsumed = true;
    SaveDictionary(map);
}

}  // namespace Quenmark
