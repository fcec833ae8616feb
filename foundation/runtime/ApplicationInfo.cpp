/*
 * Reads application facts through the running engine. The installer name is the one value kept
 * between calls; the others are asked for again each time.
 */
#include "foundation/runtime/ApplicationInfo.h"

#include <optional>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

namespace Velloran {
namespace {

// An empty optional means not read yet, so an installer name that is itself an empty string still
// counts as cached.
std::optional<std::string>& CachedInstallerName() {
    static std::optional<std::string> name;
    return name;
}

}  // namespace

std::string ApplicationInfo::Identifier() { return hm::engine::Engine::Instance().GetApplication().Identifier(); }

std::string ApplicationInfo::InstallMode() { return hm::engine::Engine::Instance().GetApplication().InstallMode(); }

// The reference points into the cache, so it must not be used after ResetForTests.
const std::string& ApplicationInfo::InstallerName() {
    std::optional<std::string>& name = CachedInstallerName();
    if (!name) name = hm::engine::Engine::Instance().GetApplication().InstallerName();
    return *name;
}

int ApplicationInfo::FetchBuildVersionCode() {
    // Current() is tested for null here, so a missing engine ends in a logged 0.
    hm::engine::Engine* engine = hm::engine::Engine::Current();
    const int code = engine ? engine->GetApplication().VersionCode() : 0;
    if (code <= 0)
        hm::core::Log::Error(std::string("[ApplicationInfo] Cannot read the build version code: ") +
                             (engine ? "the application has none" : "no engine is running"));
    return code > 0 ? code : 0;
}

void ApplicationInfo::ResetForTests() { CachedInstallerName().reset(); }

}  // namespace Velloran
