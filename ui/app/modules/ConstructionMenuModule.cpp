/*
 * Gives the construction flows and panel their shared construction model. ReadSettings fills the
 * list of template names in a fixed order, and Install registers the two flows first and then
 * hands the names to the panel by position.
 */
#include "ui/app/modules/ConstructionMenuModule.h"

#include <memory>

#include "foundation/install/ScriptableReferences.h"
#include "meta/economy/ConstructionsModel.h"
#include "platform/ui/core/StateProvider.h"
#include "ui/app/constructions/BeginConstructionFlowState.h"
#include "ui/app/constructions/FinishConstructionPurchaseState.h"
#include "ui/features/constructions/ConstructionPanelViews.h"

namespace BWK::Hollowmere::UI::Code::Modules {

namespace Widgets = BWK::Hollowmere::UI::Code::Widgets;
namespace Views = BWK::Hollowmere::UI::Code::Views;

namespace {

// The order is a contract with Install, which takes the names by index: the fifth entry is
// views_[4], the level-locked view. Move an entry only together with its index there.
constexpr const char* kViewFields[] = {"constructionAvailableView", "constructionBuildingView", "constructionCompletedView",
                                       "constructionLockedView",    "constructionLevelLockedView", "constructionCostView",
                                       "maxBuildingView"};

}  // namespace

void ConstructionMenuModule::Install(Velloran::Install::InstallContext&) {
    ECS::Code::Construction::ConstructionsModel* constructions = constructions_;
    hm::ui::StateProvider::Register<Widgets::FinishConstructionPurchaseFlow>(
        [constructions] { return std::make_unique<Widgets::FinishConstructionPurchaseState>(constructions); });
    hm::ui::StateProvider::Register<Widgets::BeginConstructionFlow>(
        [constructions] { return std::make_unique<Widgets::BeginConstructionFlowState>(constructions); });
    // The flows above need no templates and stay registered without the panel. Past this line the
    // list has all seven entries, so the indices 0 to 6 are in range.
    if (views_.empty()) return;
    Views::RegisterConstructionPanel(constructions, {.available = views_[0],
                                                     .building = views_[1],
                                                     .completed = views_[2],
                                                     .locked = views_[3],
                                                     .levelLocked = views_[4],
                                                     .cost = views_[5],
                                                     .maxBuilding = views_[6]});
}

hm::tasks::Task<> ConstructionMenuModule::Initialize(Velloran::Install::InitializationContext&) { co_return; }

void ConstructionMenuModule::ReadSettings(hm::engine::AssetReader& reader) {
    constructions_ = Velloran::Install::ReadReference<ECS::Code::Construction::ConstructionsModel>(reader, "constructions");
    // Cleared first, so that a second read does not append behind the old names and shift the
    // indices.
    views_.clear();
    // The first field stands for the whole set: without it none of the others is looked at, with
    // it all seven are read.
    if (!reader.Has(kViewFields[0])) return;
    for (const char* field : kViewFields) views_.push_back(reader.String(field));
}

}  // namespace BWK::Hollowmere::UI::Code::Modules
