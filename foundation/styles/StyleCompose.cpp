/*
 * Applies a named group of child styles in order, with a flag on the object that stops it from
 * entering itself again through its children.
 */
#include "foundation/styles/StyleCompose.h"

#include "platform/core/Log.h"

namespace Velloran::StyleComponents {

// Rebuilt on each call, since `data` is public and may have changed; a later call rewrites the
// list behind a reference returned earlier.
const std::vector<std::string>& StyleCompose::StyleNames() const {
    names_.clear();
    for (const StyleData& entry : data) names_.push_back(entry.name);
    return names_;
}

void StyleCompose::Apply(int styleIndex) {
    if (styleIndex < 0 || static_cast<size_t>(styleIndex) >= data.size()) {
        LogBadIndex(styleIndex);
        if (data.empty()) return;
        styleIndex = 0;
    }
    if (applying_) return;
    applying_ = true;
    // Clears the flag on every way out, a thrown exception included; if it stayed set, later
    // applies would do nothing.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{applying_};
    // Copied: a child may edit this style's data while it applies.
    const std::vector<TargetStyleData> targets = data[static_cast<size_t>(styleIndex)].styles;
    for (const TargetStyleData& entry : targets) {
        if (entry.target == nullptr) {
            hm::core::Log::Error("Null child at '" + ObjectName() + "'");
            continue;
        }
        entry.target->Apply(entry.style, true);
    }
}

}  // namespace Velloran::StyleComponents
