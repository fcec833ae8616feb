#pragma once
// Device languages, as the engine reports the system language. The localization rows carry
// columns for seven of them; every other language reads English.

#include <cstdint>

namespace BWK::Foundation::Scripts::Styles {

enum class SystemLanguage : int32_t {
    Unknown = 0,
    English,
    Russian,
    German,
    Dutch,
    French,
    Japanese,
    Korean,
    Spanish,
    Italian,
    Portuguese,
    Chinese,
};

}  // namespace BWK::Foundation::Scripts::Styles
