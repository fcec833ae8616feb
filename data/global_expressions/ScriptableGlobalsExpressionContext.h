#pragma once
// A globals expression context as a scriptable asset, so rows can name it:
//
//   assets/contexts/Flags.json:
//   {"type": "GlobalsExpressionContext",
//    "integers": [{"name": "location_level", "value": "globals/LocationIndex"}],
//    "booleans": [], "floats": []}
//
//   "expression": {"expr": "location_level >= 4", "context": "contexts/Flags"}   // in a row
//
// Each entry names one variable of the expressions and the global variable asset it reads (of the
// list's kind). The asset owns the context for the run. Register the type with
// `RegisterScriptableExpressionContexts()` before assets load.

#include <memory>

#include "data/global_expressions/GlobalsExpressionContext.h"
#include "foundation/install/ScriptableAsset.h"

namespace Code {

class ScriptableGlobalsExpressionContext final : public Velloran::Install::ScriptableAsset {
public:
    const std::shared_ptr<GlobalsExpressionContext>& Context() const { return context_; }
    void ReadFields(hm::engine::AssetReader& reader) override;

private:
    std::shared_ptr<GlobalsExpressionContext> context_ = std::make_shared<GlobalsExpressionContext>();
};

// "GlobalsExpressionContext".
void RegisterScriptableExpressionContexts();

}  // namespace Code
