#pragma once
// The view context of named string variables that a view's styled texts read. It works on the
// view layer's context of the view (its root node's `ViewContext`, where the template declares
// the variables and their defaults): views set every variable, then apply their styles.
//
//   StyleContext styleContext(Context(), "ConstructionView");
//   styleContext.SetVariable("level", "5");   // a key the context lacks logs
//                                             // "Key level not exists at ConstructionView"
//
// Deprecated form: `variables`, a legacy list of (key, default) pairs. On first use (SetVariable,
// GetVariable) each entry whose key the context lacks becomes a string variable of the context
// with its default, and the list is emptied for good. `VariablesCount` counts the context's
// variables plus the legacy entries not yet migrated. The context is not owned.

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/views/ViewContext.h"

namespace Velloran::StyleComponents {

class StyleContext {
public:
    struct Variable {
        std::string key;
        std::string defaultValue;
    };

    StyleContext(hm::ui::ViewContext& context, std::string objectName, std::vector<Variable> legacyVariables = {})
        : variables(std::move(legacyVariables)), context_(&context), objectName_(std::move(objectName)) {}

    std::vector<Variable> variables;  // legacy, emptied by the first migration

    void SetVariable(std::string_view key, std::string_view value);
    size_t VariablesCount() const { return context_->VariablesCount() + variables.size(); }
    // Migrates first; throws std::out_of_range past the context's variables.
    hm::ui::ViewVariable& GetVariable(size_t index);
    // Moves the legacy entries into the context (the editor command); later calls do nothing.
    void Migrate();

    hm::ui::ViewContext& Context() const { return *context_; }
    const std::string& ObjectName() const { return objectName_; }

private:
    hm::ui::ViewContext* context_;
    std::string objectName_;
};

}  // namespace Velloran::StyleComponents
