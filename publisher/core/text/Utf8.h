#pragma once
// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.

#include <string_view>

namespace Quenmark {

bool IsValidUtf8(std::string_view text);

}  // namespace Quenmark
