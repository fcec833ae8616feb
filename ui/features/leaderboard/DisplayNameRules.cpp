/*
 * Checks player display names, reads the banned word list and prepares names for labels. Check
 * takes the list as ParseBannedWords returns it and reports the first rule a name breaks. The
 * functions keep no state between calls.
 */
#include "ui/features/leaderboard/DisplayNameRules.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "platform/core/Exceptions.h"

namespace BWK::Hollowmere::UI::Code::Widgets {
namespace {

constexpr std::size_t kMaxBannedWords = 10000;

// The unsigned char parameter matters: std::toupper is undefined for negative char values.
std::string Upper(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

bool Allowed(unsigned char c) { return std::isalnum(c) || c == '_' || c == '-' || c == '.'; }

}  // namespace

// Counts lead bytes only: 1 unit each, or 2 for a four-byte sequence, which needs a surrogate pair
// in UTF-16. One ASCII letter plus one emoji of four bytes gives 3.
std::size_t DisplayNameRules::Utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) == 0x80) continue;  // a continuation byte adds nothing
        units += (c & 0xF8) == 0xF0 ? 2 : 1;
    }
    return units;
}

DisplayNameRules::Verdict DisplayNameRules::Check(std::string_view name, const std::vector<std::string>& bannedWords) {
    const std::size_t length = Utf16Length(name);
    if (length < kMinLength || length > kMaxLength) return Verdict::Length;
    if (!std::all_of(name.begin(), name.end(), [](char c) { return Allowed(static_cast<unsigned char>(c)); })) return Verdict::Characters;
    // Both sides are upper-cased and a match anywhere counts, so the word "bad" rejects "xBaDx".
    const std::string upper = Upper(name);
    for (const std::string& word : bannedWords)
        if (upper.find(Upper(word)) != std::string::npos) return Verdict::Banned;
    return Verdict::Ok;
}

std::vector<std::string> DisplayNameRules::ParseBannedWords(const std::string& text) {
    // With exceptions off, malformed JSON yields a discarded value, so it ends in the same
    // FormatException as a non-array.
    const nlohmann::json list = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (list.is_discarded() || !list.is_array()) throw hm::core::FormatException("banned_nicknames must be a JSON array of texts");
    if (list.size() > kMaxBannedWords)
        throw hm::core::FormatException("banned_nicknames has more than " + std::to_string(kMaxBannedWords) + " words");
    std::vector<std::string> words;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // One entry that is not a text rejects the whole list; the index in the message counts
        // from 0.
        if (!list[i].is_string()) throw hm::core::FormatException("banned_nicknames[" + std::to_string(i) + "] must be a text");
        words.push_back(list[i].get<std::string>());
    }
    return words;
}

std::string DisplayNameRules::EscapeForLabel(std::string_view name) {
    std::string shown;
    for (char c : name) {
        // Going byte by byte is fine in UTF-8, where '<' never occurs inside a longer sequence.
        if (c == '<') {
            shown += "\u2039";
        } else {
            shown += c;
        }
    }
    return shown;
}

}  // namespace BWK::Hollowmere::UI::Code::Widgets
