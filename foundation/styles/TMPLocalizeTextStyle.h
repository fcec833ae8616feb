#pragma once
// The game's own localize text style: the same as TmpTextLocalizeStyle (fill, localize, fill
// again), with its presets in its own arrays only (no style asset).

#include <string>
#include <vector>

#include "foundation/styles/StyleOf.h"
#include "platform/ui/views/ViewContext.h"
#include "platform/ui/views/ViewNode.h"

namespace BWK::Foundation::Scripts::Styles {

class TMPLocalizeTextStyle final : public Velloran::StyleComponents::StyleOf<hm::ui::ViewNode, std::string> {
public:
    using StyleOf::Apply;
    using StyleOf::StyleOf;

    const hm::ui::ViewContext* context = nullptr;
    std::vector<const hm::ui::ViewContext*> extraContexts;

    void Apply(hm::ui::ViewNode& target, const std::string& value) override;
};

}  // namespace BWK::Foundation::Scripts::Styles
