// The shipped construction and gem-shop modules, installed from their assets: each transaction
// flow gets its state from them, over the game's own model and purchase system.
#include "ui/app/modules/FeatureMenuModules.h"

#include <gtest/gtest.h>

#include <memory>

#include "foundation/drops/DropDefinitionTypes.h"
#include "meta/models/MetaModels.h"
#include "platform/ui/core/StateProvider.h"
#include "tests/services/support/ModuleRun.h"
#include "ui/app/constructions/BeginConstructionFlowState.h"
#include "ui/app/constructions/FinishConstructionPurchaseState.h"
#include "ui/app/upgrades/HardUpgradePurchaseFlowState.h"

namespace BWK::Hollowmere::UI::Code::Modules {
namespace {

using hm::ui::StateProvider;

class FeatureMenuModulesTest : public hm::test::ModuleRun {
protected:
    void SetUp() override {
        ModuleRun::SetUp();
        StateProvider::Reset();
        ECS::Code::Models::RegisterMetaModels();
        RegisterFeatureMenuModules();
    }
    void TearDown() override {
        StateProvider::Reset();
        ModuleRun::TearDown();
        Velloran::DropSystem::DropDefinitionTypes::ResetForTests();
    }

    template <class TWidget, class TState>
    static void ExpectState() {
        const std::unique_ptr<hm::ui::State> state = StateProvider::Create<TWidget>();
        ASSERT_NE(state, nullptr);
        EXPECT_NE(dynamic_cast<TState*>(state.get()), nullptr) << state->TypeName();
    }
};

TEST_F(FeatureMenuModulesTest, TheShippedModulesGiveEveryTransactionFlowItsState) {
    const nlohmann::json root = {{"type", "ScriptableCompositionRoot"},
                                 {"modules", {"modules/ConstructionMenu", "modules/HardShopMenu"}}};
    ASSERT_TRUE(Boot(GameAssets({{"CompositionRoot", root}})));

    ExpectState<Widgets::BeginConstructionFlow, Widgets::BeginConstructionFlowState>();
    ExpectState<Widgets::FinishConstructionPurchaseFlow, Widgets::FinishConstructionPurchaseState>();
    ExpectState<Widgets::HardUpgradePurchaseFlow, Widgets::HardUpgradePurchaseFlowState>();
    EXPECT_EQ(log->Count(hm::core::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace BWK::Hollowmere::UI::Code::Modules
