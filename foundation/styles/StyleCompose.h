#pragma once
// A style that switches several other styles at once: preset "On" may set a button's colour to
// "Active" and show its badge. Each entry of `data` names a preset and lists (style, preset name)
// pairs, applied in order with `link` true.
//
// An index outside the entries logs "No style with index 'I' at 'obj'" and falls back to entry
// 0 (unlike single styles); with no entries at all nothing more happens. A missing child logs
// "Null child at 'obj'" and is skipped. A compose style reached again while it is applying (a
// cycle in the data) is not applied a second time, so bad data cannot recurse without end.
// Children are not owned.

#include <string>
#include <vector>

#include "foundation/styles/Style.h"

namespace Velloran::StyleComponents {

class StyleCompose final : public Style {
public:
    struct TargetStyleData {
        Style* target = nullptr;
        std::string style;  // the name of the target's preset
    };
    struct StyleData {
        std::string name;
        std::vector<TargetStyleData> styles;
    };

    using Style::Apply;
    using Style::Style;

    // The styles it drives; kept for editing, not read when applying.
    std::vector<Style*> children;
    std::vector<StyleData> data;

    // The entries' names, in order.
    const std::vector<std::string>& StyleNames() const override;
    void Apply(int styleIndex) override;

private:
    mutable std::vector<std::string> names_;
    bool applying_ = false;
};

}  // namespace Velloran::StyleComponents
