#pragma once
// What a display name may be, checked before the game back end is asked to store it: 3 to 9
// characters (counted in 16-bit text units), only letters a-z and A-Z, digits, "_", "-" and ".",
// and none of the banned words anywhere in it, ignoring case. A name is outside input: keeping
// to these characters also means it can never carry text markup.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace BWK::Hollowmere::UI::Code::Widgets {

struct DisplayNameRules {
    static constexpr std::size_t kMinLength = 3, kMaxLength = 9;  // 16-bit text units
    enum class Verdict { Ok, Length, Characters, Banned };

    // 16-bit text units of UTF-8 text (a character beyond U+FFFF counts 2; a broken byte 1).
    static std::size_t Utf16Length(std::string_view text);
    static Verdict Check(std::string_view name, const std::vector<std::string>& bannedWords);
    // The banned-word list of the "banned_nicknames" text asset (a JSON array of strings); throws
    // FormatException naming what is wrong.
    static std::vector<std::string> ParseBannedWords(const std::string& text);
    // A name from the back end as a label shows it: every "<" becomes "‹", so no markup applies.
    static std::string EscapeForLabel(std::string_view name);
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
