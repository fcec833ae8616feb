#pragma once
// The installer module of the drop system (category "Core"): creates the run's one drop
// controller and registers the general-purpose builders, so game code builds and opens drops through
//
//   DropController& drops = DropSystemModule::Instance().DropController();
//
// In a composition root: {"type": "DropSystemModule"} (register the type with
// `RegisterDropSystemModules()` before the root loads). Modules that register their own builders
// or handlers list this module among their dependencies, so the controller exists when their
// Install runs. No dependencies of its own; order NormalPriority; Initialize completes at once.
// The bag builders keep their counters in the running engine's preferences.

#include <memory>

#include "foundation/drops/DropController.h"
#include "foundation/install/ModuleOrder.h"
#include "foundation/install/SingletonScriptableModule.h"

namespace Velloran::DropSystem::Module {

class DropSystemModule : public Velloran::Install::SingletonScriptableModule<DropSystemModule> {
public:
    // Throws InvalidOperationException before Install.
    Velloran::DropSystem::DropController& DropController() const;

    const std::vector<Velloran::Install::ScriptableModule*>& Dependencies() const override { return EmptyDependencies; }
    int Order() const override { return Velloran::Install::ModuleOrder::NormalPriority; }
    // Creates the controller and registers, in this order, the counted-random, composite, bag,
    // custom-asset, int-variable-selector and sequence builders.
    void Install(Velloran::Install::InstallContext& context) override;
    hm::tasks::Task<> Initialize(Velloran::Install::InitializationContext& context) override;

private:
    std::unique_ptr<Velloran::DropSystem::DropController> controller_;
};

// Makes "DropSystemModule" a type name that module assets can give, and
// "GlobalVariableListPendingDrop" one that global-variable assets can.
void RegisterDropSystemModules();

}  // namespace Velloran::DropSystem::Module
