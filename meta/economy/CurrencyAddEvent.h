#pragma once
// The one way the game's rules and rewards add soft currency: raise it with `NextFrame`, and the
// currency system adds the amount during the next frame (every reader sees the whole batch in
// that frame, whatever its place in the frame).
//
//   currencyAddEvent.NextFrame({.currencyKey = location.brainsKey, .amount = brains,
//                               .position = unitPosition, .showEffect = true, .fromNormalGameplay = true});
//
// Asset: {"type": "CurrencyAddEvent"} (assets/globals/CurrencyAddEvent.json).

#include <cstdint>
#include <string>

#include <glm/vec3.hpp>

#include "foundation/globals/GlobalEvents.h"
#include "foundation/numeric/BigDouble.h"

namespace BWK::Hollowmere::ECS::Code::Currencies {

// A pop-up of source Bank does not hold back the counter. Nothing raises Bank yet.
enum class CurrencyAddSourceType : std::int32_t { Default = 0, Bank = 1 };

struct CurrencyAddEventArgs {
    std::string currencyKey{};  // the currency row's key
    Skerrow::Numeric::BigDouble amount = Skerrow::Numeric::BigDouble::Zero;
    glm::vec3 position{0.0f, 0.0f, 0.0f};  // world point where a pop-up starts
    bool showEffect = false;               // the battlefield shows a flying pop-up
    CurrencyAddSourceType sourceType = CurrencyAddSourceType::Default;
    bool fromNormalGameplay = false;  // counts for daily missions and the currency leaderboard
    bool allowOverflow = false;       // may pass the currency's limit
};

class CurrencyAddEvent final : public Skerrow::Globals::NextFrameEvent<CurrencyAddEventArgs> {
public:
    using Args = CurrencyAddEventArgs;
    using SourceType = CurrencyAddSourceType;
    using NextFrameEvent::NextFrameEvent;
};

}  // namespace BWK::Hollowmere::ECS::Code::Currencies
