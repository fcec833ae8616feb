#pragma once
// The construction screens' installer module. Install registers the states of the two
// construction flows, each given the module's construction model:
//
//   {"type": "ConstructionMenuModule", "constructions": "models/Constructions"}
//
// No dependencies; order NormalPriority; Initialize completes at once. The construction panel's
// widgets and the all-builders-busy popup register here as well once their screens exist.

#include <vector>

#include "foundation/install/ModuleOrder.h"
#include "foundation/install/ScriptableModule.h"

namespace BWK::Hollowmere::ECS::Code::Construction {
class ConstructionsModel;
}

namespace BWK::Hollowmere::UI::Code::Modules {

class ConstructionMenuModule final : public Velloran::Install::ScriptableModule {
public:
    const std::vector<Velloran::Install::ScriptableModule*>& Dependencies() const override { return EmptyDependencies; }
    int Order() const override { return Velloran::Install::ModuleOrder::NormalPriority; }
    // FinishConstructionPurchaseFlow, then BeginConstructionFlow.
    void Install(Velloran::Install::InstallContext& context) override;
    hm::tasks::Task<> Initialize(Velloran::Install::InitializationContext& context) override;

protected:
    void ReadSettings(hm::engine::AssetReader& reader) override;

private:
    ECS::Code::Construction::ConstructionsModel* constructions_ = nullptr;
};

}  // namespace BWK::Hollowmere::UI::Code::Modules
