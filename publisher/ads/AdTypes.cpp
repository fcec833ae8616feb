/*
 * Maps an ad type to the text that advert events carry.
 */
#include "publisher/ads/AdTypes.h"

namespace Quenmark {

std::string ToString(AdType type) {
    switch (type) {
        case AdType::Banner: return "Banner";
        case AdType::RewardedVideo: return "RewardedVideo";
        case AdType::Interstitial: return "Interstitial";
        case AdType::Offerwall: return "Offerwall";
    }
    // Reached by a cast value without a case: 7 gives "7".
    return std::to_string(static_cast<std::int32_t>(type));
}

}  // namespace Quenmark
