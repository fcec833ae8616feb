/*
 * Answers which construction level an upgrade level needs, from a text such as "2:1, 5:3". Parse
 * splits the text at commas into pairs and keeps the list in a process-wide cache keyed by the
 * whole text, so rows with equal text share one list. GetRequiredConstructionLevel walks that list
 * on each call. A malformed text throws a FormatException and leaves nothing in the cache, so it
 * throws again next time.
 */
#include "meta/upgrades/CacheForUpgradeDefComponent.h"

#include <charconv>
#include <utility>

#include "platform/core/Exceptions.h"

namespace BWK::Hollowmere::ECS::Code::Upgrades {

namespace {

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// A decimal integer with an optional sign, nothing else.
bool ParseInt(std::string_view text, std::int32_t& value) {
    text = Trim(text);
    // from_chars does not accept a leading plus, so it is taken off first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing characters, as in "5x"; a number too large for 32 bits sets
    // `error`.
    return error == std::errc() && end == text.data() + text.size();
}

[[noreturn]] void FailEntry(std::string_view rowKey, std::string_view entry, const std::string& text) {
    throw hm::core::FormatException("Row '" + std::string(rowKey) + "': bad requiredConstructionLevels entry '" +
                                    std::string(entry) + "' in '" + text +
                                    "' (write upgradeLevel:constructionLevel, comma-separated)");
}

}  // namespace

std::unordered_map<std::string, std::vector<CacheForUpgradeDefComponent::RequiredConstructionLevel>>&
CacheForUpgradeDefComponent::RequiredConstructionLevelCache() {
    static std::unordered_map<std::string, std::vector<RequiredConstructionLevel>> cache;
    return cache;
}

const std::vector<CacheForUpgradeDefComponent::RequiredConstructionLevel>& CacheForUpgradeDefComponent::Parse(
    const std::string& text, std::string_view rowKey) {
    static const std::vector<RequiredConstructionLevel> none;
    if (text.empty()) return none;
    auto& cache = RequiredConstructionLevelCache();
    // The row key serves only the error message, so a hit does not look at it.
    if (const auto found = cache.find(text); found != cache.end()) return found->second;
    std::vector<RequiredConstructionLevel> levels;
    std::string_view rest = text;
    while (true) {
        const auto comma = rest.find(',');
        const std::string_view entry = rest.substr(0, comma);
        const auto colon = entry.find(':');
        RequiredConstructionLevel level;
        // Exactly one colon is required, so "1:2:3" fails; so does the empty entry a trailing
        // comma leaves.
        if (colon == std::string_view::npos || entry.find(':', colon + 1) != std::string_view::npos ||
            !ParseInt(entry.substr(0, colon), level.upgradeLevel) ||
            !ParseInt(entry.substr(colon + 1), level.constructionLevel))
            FailEntry(rowKey, entry, text);
        levels.push_back(level);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    // References into an unordered_map survive later insertions, so callers may keep the result
    // until ResetForTests clears the cache.
    return cache.emplace(text, std::move(levels)).first->second;
}

std::int32_t CacheForUpgradeDefComponent::GetRequiredConstructionLevel(const std::string& text,
                                                                       std::int32_t upgradeLevel,
                                                                       std::string_view rowKey) {
    std::int32_t required = 0;
    // The last reached entry in text order wins, not the highest, so entries belong in ascending
    // order: "2:1, 5:3" gives 0 at level 1, 1 at level 4 and 3 at level 5.
    for (const RequiredConstructionLevel& level : Parse(text, rowKey))
        if (level.upgradeLevel <= upgradeLevel) required = level.constructionLevel;
    return required;
}

std::size_t CacheForUpgradeDefComponent::CachedCount() { return RequiredConstructionLevelCache().size(); }

void CacheForUpgradeDefComponent::ResetForTests() { RequiredConstructionLevelCache().clear(); }

}  // namespace BWK::Hollowmere::ECS::Code::Upgrades
