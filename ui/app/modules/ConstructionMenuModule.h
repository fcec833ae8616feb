#pragma once
// The construction screens' installer module. Install registers the states of the two
// construction flows and, when the asset names their templates, of the construction panel's
// widgets and the all-builders-busy popup, each given the module's construction model:
//
//   {"type": "ConstructionMenuModule", "constructions": "models/Constructions",
//    "constructionAvailableView": "ConstructionAvailableView", "constructionBuildingView": ...,
//    "constructionCompletedView", "constructionLockedView", "constructionLevelLockedView",
//    "constructionCostView", "maxBuildingView"}
//
// No dependencies; order NormalPriority; Initialize completes at once. A template name that the
// library lacks fails the install with the library's error.

#include <string>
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
    // The panel's templates, in the order of the fields above; empty when the asset names none.
    std::vector<std::string> views_;
};

}  // namespace BWK::Hollowmere::UI::Code::Modules
