#include "foundation/runtime/ApplicationInfo.h"

#include <optional>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

namespace Velloran {
namespace {

std::optional<std::string>& CachedInstallerName() {
    static std::optional<std::string> name;
    return name;
}

}  // namespace

std::string ApplicationInfo::Identifier() { return hm::engine::Engine::Instance().GetApplication().Identifier(); }

std::string ApplicationInfo::InstallMode() { return hm::engine::Engine::Instance().GetApplication().InstallMode(); }

const std::string& ApplicationInfo::InstallerName() {
    std::optional<std::string>& name = CachedInstallerName();
    if (!name) name = hm::engine::Engine::Instance().GetApplication().InstallerName();
    return *name;
}

int ApplicationInfo::FetchBuildVersionCode() {
    // Only an Android player has a package manager to ask; everywhere else the lookup fails.
    hm::engine::Engine* engine = hm::engine::Engine::Current();
    const std::string platform = engine ? engine->GetApplication().Platform() : "none";
    hm::core::Log::Error(
        "[ApplicationInfo] Cannot read the build version code: no Android package manager on "
        "platform '" +
        platform + "'");
    return 0;
}

void ApplicationInfo::ResetForTests() { CachedInstallerName().reset(); }

}  // namespace Velloran
