/*
 * Decides whether the required version is above the app's, and sends the player to the store if
 * so. Both texts pass through ParseVersion, and only two parsed versions reach IsNewer. Each
 * function in the setup replaces one platform service on its own; an empty one falls back to that
 * service.
 */
#include "meta/rateus/ForceUpdateInitializer.h"

#include <charconv>

#include "meta/rateus/RateUsSystem.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/sdk/AppStorePage.h"
#include "services/outside/OutsideServices.h"

namespace BWK::Hollowmere::ECS::Code::RateUs {
namespace {

constexpr const char* kTag = "ForceUpdate";
constexpr size_t kShownChars = 40;  // of a malformed version in the log

std::optional<std::int32_t> ParsePart(std::string_view part) {
    // Digits only: from_chars would take a sign, and a version part has none.
    if (part.empty() || part.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The digit check leaves overflow as the case to catch: "2147483647" passes, "2147483648" does
    // not.
    if (error != std::errc{} || end != part.data() + part.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<ForceUpdateInitializer::Version> ForceUpdateInitializer::ParseVersion(std::string_view text) {
    Version version{0, 0, 0};
    for (size_t i = 0; i < version.size(); ++i) {
        const size_t dot = text.find('.');
        // Without a dot, substr takes all remaining text. "1." fails, as its second part is empty,
        // while "1.2.3.x" passes because the fourth part is never read.
        const std::optional<std::int32_t> part = ParsePart(text.substr(0, dot));
        if (!part) return std::nullopt;
        version[i] = *part;
        if (dot == std::string_view::npos) return version;
        text.remove_prefix(dot + 1);
    }
    return version;
}

// Arrays compare element by element as numbers, so 1.10.0 is above 1.9.5, which a text comparison
// would reverse. Equal versions give false.
bool ForceUpdateInitializer::IsNewer(const Version& required, const Version& app) { return required > app; }

bool ForceUpdateInitializer::ShouldPerformForceUpdate() const {
    const std::string required = setup_.requiredVersion
                                     ? setup_.requiredVersion()
                                     : Brindlewick::Modules::OutsideServices::RemoteConfig().GetValue(kRemoteConfigKey);
    const std::string app =
        setup_.appVersion ? setup_.appVersion() : Brindlewick::Modules::OutsideServices::DeviceInfo().AppVersion();
    const std::optional<Version> r = ParseVersion(required);
    const std::optional<Version> a = ParseVersion(app);
    if (!r || !a) {
        // When both are malformed, only the required version is reported.
        const std::string& bad = r ? app : required;
        hm::core::Log::Error(kTag, std::string(r ? "The app's version" : "The remote configuration's \"MinRequiredVersion\"") +
                                       " is no version: '" + bad.substr(0, kShownChars) + "'; no update is forced");
        return false;
    }
    return IsNewer(*r, *a);
}

void ForceUpdateInitializer::ShowAppUpdate() const {
    // The page is opened before quitting, since the application has to be running to open it.
    if (setup_.openStorePage) setup_.openStorePage(RateUsSystem::URL);
    else hm::sdk::AppStorePage::Open(RateUsSystem::URL);
    if (setup_.quit) setup_.quit();
    else hm::engine::Engine::Instance().GetApplication().Quit();
}

}  // namespace BWK::Hollowmere::ECS::Code::RateUs
