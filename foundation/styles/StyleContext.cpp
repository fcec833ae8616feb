/*
 * Reads and writes variables in the view's context, after moving the legacy list into it.
 */
#include "foundation/styles/StyleContext.h"

#include "platform/core/Log.h"

namespace Velloran::StyleComponents {

void StyleContext::Migrate() {
    if (variables.empty()) return;
    const std::vector<Variable> legacy = std::move(variables);
    variables.clear();
    // The lookup runs entry by entry, so of two legacy entries with the same key the first sets
    // the default.
    for (const Variable& entry : legacy)
        if (context_->Find(entry.key) == nullptr) context_->AddString(entry.key, entry.defaultValue);
}

void StyleContext::SetVariable(std::string_view key, std::string_view value) {
    // Must come first, or a key known only from the legacy list would be logged as missing.
    Migrate();
    if (!context_->TrySetString(key, value))
        hm::core::Log::Error("Key " + std::string(key) + " not exists at " + objectName_);
}

hm::ui::ViewVariable& StyleContext::GetVariable(size_t index) {
    Migrate();
    return context_->GetVariable(index);
}

}  // namespace Velloran::StyleComponents
