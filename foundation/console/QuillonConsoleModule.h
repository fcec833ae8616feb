#pragma once
// The installer module that shows chosen global variables in the debug console, bound both ways:
//
//   {"type": "QuillonConsoleModule", "exposedBooleans": ["globals/IgnoreTimeFail"],
//    "exposedStrings": [], "exposedFloats": [], "exposedInts": ["globals/LocationIndex"]}
//
// After all modules are initialized it makes one console variable per listed global, named after
// the variable's asset (its name without the folder), holding the variable's current value and
// marked not stored: booleans, then strings, floats, ints. A console change that differs from the
// global's value sets the global; a change of the global (its frame-end callback) that differs
// from the console's value sets the console variable. Floats compare approximately, the others
// exactly, so neither side echoes the other. Without a debug console (a release build) it logs
// "No QuillonConsole found" and exposes nothing. A name already held by a console variable of
// another type is logged and that global skipped. No dependencies; order NormalPriority; install
// does nothing; initialization completes at once.

#include <memory>
#include <string>
#include <vector>

#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ModuleOrder.h"
#include "foundation/install/ScriptableModule.h"
#include "platform/core/Connection.h"

namespace BWK::Hollowmere::Scripts::Console {

class QuillonConsoleModule final : public Velloran::Install::ScriptableModule {
public:
    struct Setup {
        std::vector<Skerrow::Globals::GlobalVariableBool*> exposedBooleans{};
        std::vector<Skerrow::Globals::GlobalVariableString*> exposedStrings{};
        std::vector<Skerrow::Globals::GlobalVariableFloat*> exposedFloats{};
        std::vector<Skerrow::Globals::GlobalVariableInt*> exposedInts{};
    };

    QuillonConsoleModule() = default;
    // Built in code (tests); the variables must outlive the module.
    explicit QuillonConsoleModule(Setup setup) : setup_(std::move(setup)) {}
    ~QuillonConsoleModule() override;

    const std::vector<Velloran::Install::ScriptableModule*>& Dependencies() const override { return EmptyDependencies; }
    int Order() const override { return Velloran::Install::ModuleOrder::NormalPriority; }
    void Install(Velloran::Install::InstallContext&) override {}
    hm::tasks::Task<> Initialize(Velloran::Install::InitializationContext& context) override;
    void AfterAllInitialized() override;

    // The console name of a global: its asset name after the last '/'.
    static std::string ConsoleName(const std::string& assetName);
    // Approximate float equality: within a millionth of the larger magnitude, or a few float
    // epsilons near zero.
    static bool Approximately(float a, float b);

protected:
    void ReadSettings(hm::engine::AssetReader& reader) override;

private:
    template <class TGlobal, class TValue, class TMake, class TEqual>
    void Expose(TGlobal& global, TMake make, TEqual equal);

    Setup setup_;
    std::vector<hm::core::Connection> bindings_;        // the console variables' side
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);  // the globals' side
};

}  // namespace BWK::Hollowmere::Scripts::Console
