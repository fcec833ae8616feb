#pragma once
// The advert vocabulary of the publisher's advertising: ad types, banner sizes and positions,
// placements, and the three callback types of the advert events.
//
// A placement is an optional text naming where in the game an advert is shown; none
// (std::nullopt) is not the same as the empty text, and events report it as null.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/tasks/Task.h"
#include "publisher/core/events/EconomyChange.h"

namespace Quenmark {

enum class AdType : std::int32_t { Banner = 0, RewardedVideo = 1, Interstitial = 2, Offerwall = 3 };
enum class BannerSize { Banner = 0, Large = 1, Rectangle = 2, Smart = 3 };
enum class BannerPosition { Top = 1, Bottom = 2, Custom = 3 };

using Placement = std::optional<std::string>;

// "Banner", "RewardedVideo", "Interstitial", "Offerwall"; a value outside them gives its number.
std::string ToString(AdType type);
// Not none and not empty.
inline bool HasText(const Placement& placement) { return placement && !placement->empty(); }

using AdEventDelegate = std::function<void(AdType type, const Placement& placement)>;
using AdErrorDelegate = std::function<void(AdType type, const Placement& placement, const std::string& error)>;
// Given the reward the network intends, returns a task whose result is what was actually granted.
using AdRewardDelegate = std::function<hm::tasks::Task<std::optional<EconomyChange>>(
    AdType type, const Placement& placement, const std::optional<EconomyChange>& intendedReward)>;

}  // namespace Quenmark
