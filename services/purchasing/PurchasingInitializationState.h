#pragma once
// Where a purchasing provider's store stands: it starts at `Loading` and moves once.

#include <cstdint>

namespace Brindlewick::Modules::Purchasing {

enum class PurchasingInitializationState : int32_t { Loading = 0, Initialized = 1, InitializationFailed = 2 };

}  // namespace Brindlewick::Modules::Purchasing
