#pragma once
// Facts about the running application, read from the engine.
//
// `InstallerName` is read once, at its first use, and kept for the run. `FetchBuildVersionCode`
// is the package's version code, which the app hands the engine from its build version (0.1.0
// is 100, 1.4.2 is 10402); without an engine, or when the app gave none, the failure is logged
// and the result is 0. Main thread only, with an engine.

#include <string>

namespace Velloran {

class ApplicationInfo {
public:
    static std::string Identifier();
    // The engine's name for how the app was installed ("DeveloperBuild" for this build).
    static std::string InstallMode();
    static const std::string& InstallerName();
    static int FetchBuildVersionCode();

    // Test teardown: the installer name is read again at its next use.
    static void ResetForTests();
};

}  // namespace Velloran
