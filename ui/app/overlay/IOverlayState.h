#pragma once
// What the overlay's view reads; reactive reads.

#include "platform/ui/core/State.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class IOverlayState {
public:
    virtual ~IOverlayState() = default;
    // The header panel's child state (built once).
    virtual const hm::ui::ChildState& Header() const = 0;
    virtual bool Transparent() const = 0;
    // The route's animation value, 0 (out) to 1 (fully in).
    virtual float Opacity() const = 0;
    // The page's child state (an empty widget when the overlay has no page).
    virtual const hm::ui::ChildState& Child() const = 0;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
