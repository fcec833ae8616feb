#pragma once
// Whether this build is too old to play on, and the way out when it is.
//
// `ShouldPerformForceUpdate` compares the remote configuration's "MinRequiredVersion" with the
// application's version, both dot-separated numbers compared part by part, most significant
// first, on their first three parts (later parts are ignored; a missing part counts as 0, so
// "1.4" is "1.4.0"). Only a required version above the app's forces the update. Remote data can
// be anything: a version with a part that is not a whole number from 0 to 2147483647 (empty,
// signed, a letter, too large) forces nothing and is logged, so garbage never locks a player out.
//
// `ShowAppUpdate` opens the game's store page (`RateUsSystem::URL`) and quits the application.
//
//   {"type": "ForceUpdateInitializer"}

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/install/ScriptableAsset.h"
#include "platform/ecs/System.h"

namespace BWK::Hollowmere::ECS::Code::RateUs {

class ForceUpdateInitializer final : public Velloran::Install::ScriptableAsset, public hm::ecs::Initializer {
public:
    static constexpr const char* kRemoteConfigKey = "MinRequiredVersion";
    using Version = std::array<std::int32_t, 3>;

    struct Setup {
        // Empty: the remote configuration's value, the device facts' app version, the
        // platform's store page and the engine's quit.
        std::function<std::string()> requiredVersion{};
        std::function<std::string()> appVersion{};
        std::function<void(const std::string& url)> openStorePage{};
        std::function<void()> quit{};
    };

    ForceUpdateInitializer() = default;
    explicit ForceUpdateInitializer(Setup setup) : setup_(std::move(setup)) {}

    void ReadFields(hm::engine::AssetReader&) override {}

    bool ShouldPerformForceUpdate() const;
    void ShowAppUpdate() const;

    // The first three parts; none when a part is malformed.
    static std::optional<Version> ParseVersion(std::string_view text);
    // True only when both parse and `required` is above `app`.
    static bool IsNewer(const Version& required, const Version& app);

private:
    Setup setup_;
};

}  // namespace BWK::Hollowmere::ECS::Code::RateUs
