#include "ui/app/modules/ConstructionMenuModule.h"

#include <memory>

#include "foundation/install/ScriptableReferences.h"
#include "meta/economy/ConstructionsModel.h"
#include "platform/ui/core/StateProvider.h"
#include "ui/app/constructions/BeginConstructionFlowState.h"
#include "ui/app/constructions/FinishConstructionPurchaseState.h"

namespace BWK::Hollowmere::UI::Code::Modules {

namespace Widgets = BWK::Hollowmere::UI::Code::Widgets;

void ConstructionMenuModule::Install(Velloran::Install::InstallContext&) {
    ECS::Code::Construction::ConstructionsModel* constructions = constructions_;
    hm::ui::StateProvider::Register<Widgets::FinishConstructionPurchaseFlow>(
        [constructions] { return std::make_unique<Widgets::FinishConstructionPurchaseState>(constructions); });
    hm::ui::StateProvider::Register<Widgets::BeginConstructionFlow>(
        [constructions] { return std::make_unique<Widgets::BeginConstructionFlowState>(constructions); });
}

hm::tasks::Task<> ConstructionMenuModule::Initialize(Velloran::Install::InitializationContext&) { co_return; }

void ConstructionMenuModule::ReadSettings(hm::engine::AssetReader& reader) {
    constructions_ = Velloran::Install::ReadReference<ECS::Code::Construction::ConstructionsModel>(reader, "constructions");
}

}  // namespace BWK::Hollowmere::UI::Code::Modules
