#pragma once
// Timings of one module's initialization, in whole milliseconds on the installer's stopwatch.

#include <string>

namespace Velloran::Install {

struct ScriptableModuleInitializationStats {
    std::string Name;  // the module asset's name
    float TotalStartTime = 0;
    float TotalEndTime = 0;
    float DepsStartTime = 0;
    float DepsEndTime = 0;
    float SelfStartTime = 0;
    float SelfEndTime = 0;

    float TotalInterval() const { return TotalEndTime - TotalStartTime; }
    float DepsInterval() const { return DepsEndTime - DepsStartTime; }
    float SelfInterval() const { return SelfEndTime - SelfStartTime; }
};

}  // namespace Velloran::Install
