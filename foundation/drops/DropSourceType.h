#pragma once
// What granted a drop; handed to the handlers when it is opened (their analytics tell adverts and
// purchases apart). The numbers are saved (pending drops), so they never change.

#include <cstdint>

namespace Velloran::DropSystem {

enum class DropSourceType : std::int32_t { InGame = 0, Ads = 1, Iap = 2 };

}  // namespace Velloran::DropSystem
