#pragma once
// Where a currency's flying pop-ups land: a soft-currency counter carries one target and sets its
// `key` to the currency type it shows each time its view is activated, so the pop-ups of that type
// fly to it. The pop-ups themselves look their target up by key.

#include <string>

namespace BWK::Hollowmere::UI::Code::Widgets {

struct CurrencyEffectTargetComponent {
    std::string key{};  // a currency type ("Bones"); empty until a counter shows one
};

class CurrencyEffectTargetProvider {
public:
    CurrencyEffectTargetComponent& Component() { return component_; }
    const CurrencyEffectTargetComponent& Component() const { return component_; }

private:
    CurrencyEffectTargetComponent component_;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
