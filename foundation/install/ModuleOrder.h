#pragma once
// The order constants of installer modules: smaller runs first.

namespace Velloran::Install {

struct ModuleOrder {
    static constexpr int LongBackgroundTask = -1000;
    static constexpr int FastBackgroundTask = -500;
    static constexpr int HighPriority = -100;
    static constexpr int NormalPriority = 0;
    static constexpr int LowPriority = 100;
};

}  // namespace Velloran::Install
