#pragma once
// The per-rank construction requirement of an upgrade or gem upgrade, written in its row as
// "upgradeLevel:constructionLevel" entries, comma-separated, in ascending upgrade level:
//
//   "0:1,5:2,10:3"   ranks 0-4 need the construction at rank 1, ranks 5-9 at 2, from 10 on at 3
//
// A rank needs the construction level of the last entry whose upgrade level is at most the rank,
// or 0 when none is (and for an empty text). Parsed texts are cached for the run by their text,
// shared by upgrades and gem upgrades; a text with a bad entry (no ':', more than one, a part that
// is no integer, an empty entry as after a trailing comma) throws FormatException naming the row
// and the entry every time it is read, and is never cached. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace BWK::Hollowmere::ECS::Code::Upgrades {

class CacheForUpgradeDefComponent {
public:
    struct RequiredConstructionLevel {
        std::int32_t upgradeLevel = 0;
        std::int32_t constructionLevel = 0;
    };

    // The parsed entries of `text` (cached; none for an empty text); `rowKey` names the row in
    // the error.
    static const std::vector<RequiredConstructionLevel>& Parse(const std::string& text, std::string_view rowKey);
    // The construction level rank `upgradeLevel` needs; 0 for an empty text.
    static std::int32_t GetRequiredConstructionLevel(const std::string& text, std::int32_t upgradeLevel,
                                                     std::string_view rowKey);

    static std::size_t CachedCount();
    static void ResetForTests();

private:
    static std::unordered_map<std::string, std::vector<RequiredConstructionLevel>>& RequiredConstructionLevelCache();
};

}  // namespace BWK::Hollowmere::ECS::Code::Upgrades
