/*
 * Resolves a preset name to its index in the subclass's name table and hands that index to the
 * subclass's own Apply, which makes the change.
 */
#include "foundation/styles/Style.h"

#include <optional>

#include "platform/core/Log.h"
#include "platform/reactive/UntrackedScope.h"

namespace Velloran::StyleComponents {

void Style::Apply(std::string_view styleName, bool link) {
    if (!enabled_) return;
    // Optional, so that the scope can start on a condition and still last to the end of the
    // function, covering both the name lookup and the apply.
    std::optional<hm::reactive::UntrackedScope> untracked;
    if (!link) untracked.emplace();
    int index = 0;
    const std::vector<std::string>& names = StyleNames();
    bool found = false;
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == styleName) {
            index = static_cast<int>(i);
            found = true;
            break;
        }
    }
    if (!found) hm::core::Log::Error("No style with name '" + std::string(styleName) + "' at '" + objectName_ + "'");
    Apply(index);
}

void Style::LogBadIndex(int styleIndex) const {
    hm::core::Log::Error("No style with index '" + std::to_string(styleIndex) + "' at '" + objectName_ + "'");
}

}  // namespace Velloran::StyleComponents
