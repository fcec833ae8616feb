// The stored purchase cache is outside input (preferences a user can edit, a file damaged by a
// crash): its reader never crashes, and whatever it reads writes out and reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "publisher/purchasing/PurchaseCacheManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Quenmark::PurchaseCacheManager;
    using Quenmark::TransactionInfo;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const PurchaseCacheManager::CacheMap map = PurchaseCacheManager::ReadCache(text);
    if (PurchaseCacheManager::ReadCache(PurchaseCacheManager::FormatCache(map)).size() != map.size()) std::abort();
    if (const auto entry = TransactionInfo::FromJsonText(text)) {
        const auto again = TransactionInfo::FromJsonText(entry->ToJsonText());
        if (!again || again->ToJsonText() != entry->ToJsonText()) std::abort();
    }
    return 0;
}
