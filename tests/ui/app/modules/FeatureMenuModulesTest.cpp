// The shipped construction, gem-shop and shop modules, installed from their assets: each
// transaction flow and screen gets its state from them, over the game's own models and systems.
#include "ui/app/modules/FeatureMenuModules.h"

#include <gtest/gtest.h>

#include <memory>

#include "foundation/drops/DropDefinitionTypes.h"
#include "meta/models/MetaModels.h"
#include "platform/ui/core/StateProvider.h"
#include "tests/services/support/ModuleRun.h"
#include "ui/app/constructions/BeginConstructionFlowState.h"
#include "ui/app/constructions/FinishConstructionPurchaseState.h"
#include "platform/ui/views/TemplateLibrary.h"
#include "ui/app/modules/UiViewTemplates.h"
#include "ui/app/upgrades/HardUpgradePurchaseFlowState.h"
#include "ui/features/constructions/ConstructionPanelStates.h"
#include "ui/features/shop/ShopStates.h"

namespace BWK::Hollowmere::UI::Code::Modules {
namespace {

using hm::ui::StateProvider;

// Each test boots real module assets through the base class, then asks StateProvider which state a
// widget gets.
class FeatureMenuModulesTest : public hm::test::ModuleRun {
protected:
    // The order matters: the old states are cleared before any module can register new ones, and
    // the module types are made known before a test boots the assets that name them.
    void SetUp() override {
        ModuleRun::SetUp();
        StateProvider::Reset();
        ECS::Code::Models::RegisterMetaModels();
        RegisterFeatureMenuModules();
        UiViewTemplates::Set(&views);
    }
    void TearDown() override {
        // The library is a member of this fixture, so the shared pointer to it is cleared before
        // the fixture is destroyed.
        UiViewTemplates::Set(nullptr);
        StateProvider::Reset();
        ModuleRun::TearDown();
        Velloran::DropSystem::DropDefinitionTypes::ResetForTests();
    }

    template <class TWidget, class TState>
    static void ExpectState() {
        // The state is made the way a mounted widget would get it. A missing registration ends
        // only this helper, so the remaining widgets are still checked.
        const std::unique_ptr<hm::ui::State> state = StateProvider::Create<TWidget>();
        ASSERT_NE(state, nullptr);
        EXPECT_NE(dynamic_cast<TState*>(state.get()), nullptr) << state->TypeName();
    }

    hm::ui::TemplateLibrary views = hm::ui::TemplateLibrary::FromFolder(HM_ASSETS_DIR "/views");
};

TEST_F(FeatureMenuModulesTest, TheShippedModulesGiveEveryTransactionFlowItsState) {
    // The root is written here with just these three modules, so the states below cannot come from
    // another one.
    const nlohmann::json root = {{"type", "ScriptableCompositionRoot"},
                                 {"modules", {"modules/ConstructionMenu", "modules/HardShopMenu", "modules/ShopMenu"}}};
    ASSERT_TRUE(Boot(GameAssets({{"CompositionRoot", root}})));

    ExpectState<Widgets::BeginConstructionFlow, Widgets::BeginConstructionFlowState>();
    ExpectState<Widgets::FinishConstructionPurchaseFlow, Widgets::FinishConstructionPurchaseState>();
    ExpectState<Widgets::HardUpgradePurchaseFlow, Widgets::HardUpgradePurchaseFlowState>();
    ExpectState<Widgets::MaxBuildingWidget, Widgets::MaxBuildingState>();
    ExpectState<Widgets::ConstructionAvailableWidget, Widgets::ConstructionAvailableState>();
    ExpectState<Widgets::ConstructionFreeCostWidget, Widgets::ConstructionFreeCostState>();
    ExpectState<Widgets::ShopWidget, Widgets::ShopState>();
    ExpectState<Widgets::HardShopPanelWidget, Widgets::HardShopPanelState>();
    // The messages are gathered so that a failing count shows what was logged.
    std::string errors;
    for (const auto& record : log->Records())
        if (record.level >= hm::core::LogLevel::Error) errors += record.message + "\n";
    EXPECT_EQ(log->Count(hm::core::LogLevel::Error), 0u) << errors;
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code::Modules
