#pragma once
// The base of the UI installer modules.

#include <vector>

#include "foundation/install/ModuleOrder.h"
#include "foundation/install/ScriptableModule.h"
#include "platform/tasks/Task.h"

namespace Velloran::Install {
class InitializationContext;
}

namespace BWK::Hollowmere::UI::Code {

// The part every UI module shares: its dependencies and order as its fields say (none and
// NormalPriority unless set), and an Initialize with nothing to wait for. `TBase` is
// ScriptableModule or SingletonScriptableModule<T>.
template <class TBase>
class UiModule : public TBase {
public:
    const std::vector<Velloran::Install::ScriptableModule*>& Dependencies() const override {
        return dependencies_.empty() ? Velloran::Install::ScriptableModule::EmptyDependencies : dependencies_;
    }
    int Order() const override { return order_; }
    hm::tasks::Task<> Initialize(Velloran::Install::InitializationContext&) override { co_return; }

protected:
    std::vector<Velloran::Install::ScriptableModule*> dependencies_;
    int order_ = Velloran::Install::ModuleOrder::NormalPriority;
};
using PlainUiModule = UiModule<Velloran::Install::ScriptableModule>;

}  // namespace BWK::Hollowmere::UI::Code
