#pragma once
// The style set of a view's part whose template must declare the slot the view applies: a
// template without it is refused when the view attaches (the set's "No style" error), not at
// the first render.

#include <memory>
#include <string_view>

#include "foundation/styles/ViewStyleSet.h"

namespace BWK::Hollowmere::UI::Code::Views {

inline constexpr const char* kStyleSlot = "style";

inline std::unique_ptr<Velloran::StyleComponents::ViewStyleSet> StylesWithSlot(hm::ui::ViewNode& root,
                                                                               std::string_view slot = kStyleSlot) {
    auto styles = std::make_unique<Velloran::StyleComponents::ViewStyleSet>(root);
    styles->Get(slot);
    return styles;
}

}  // namespace BWK::Hollowmere::UI::Code::Views
