/*
 * Creates the drop controller during Install, fills it with builders and then lends it out by
 * reference. Until Install has run, the accessor throws instead of dereferencing null. Naming the
 * types for assets is a separate free function, because it needs no module instance.
 */
#include "foundation/drops/module/DropSystemModule.h"

#include "foundation/drops/builders/BagRandomDropBuilder.h"
#include "foundation/drops/builders/CompositeDropBuilder.h"
#include "foundation/drops/builders/CountedRandomDropBuilderImpl.h"
#include "foundation/drops/builders/CustomAssetDropBuilder.h"
#include "foundation/drops/builders/IntVariableSelectorDropBuilder.h"
#include "foundation/drops/builders/SequenceDropBuilder.h"
#include "foundation/drops/GlobalVariableListPendingDrop.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ModuleRegistry.h"
#include "platform/core/Exceptions.h"

namespace Velloran::DropSystem::Module {

using namespace Velloran::DropSystem::DropBuilders;

Velloran::DropSystem::DropController& DropSystemModule::DropController() const {
    if (!controller_)
        throw hm::core::InvalidOperationException("DropSystemModule '" + Name() +
                                                  "' has no DropController before Install");
    return *controller_;
}

void DropSystemModule::Install(Velloran::Install::InstallContext&) {
    // Assigning here destroys any controller from an earlier Install, and references obtained from
    // DropController() before that would dangle.
    controller_ = std::make_unique<Velloran::DropSystem::DropController>();
    auto& controller = *controller_;
    // Builders receive the controller because definitions nest: SequenceDropBuilder, for one,
    // keeps the reference and calls back into it for its elements.
    controller.RegisterBuilder(std::make_shared<CountedRandomDropBuilderImpl>(controller));
    controller.RegisterBuilder(std::make_shared<CompositeDropBuilder>(controller));
    controller.RegisterBuilder(std::make_shared<BagRandomDropBuilder>(controller));
    controller.RegisterBuilder(std::make_shared<CustomAssetDropBuilder>(controller));
    controller.RegisterBuilder(std::make_shared<IntVariableSelectorDropBuilder>(controller));
    controller.RegisterBuilder(
        std::make_shared<BWK::Hollowmere::UI::Code::DropBuilders::SequenceDropBuilder>(controller));
}

// The co_return makes this a coroutine, so it yields a Task without constructing one by hand.
hm::tasks::Task<> DropSystemModule::Initialize(Velloran::Install::InitializationContext&) { co_return; }

void RegisterDropSystemModules() {
    Velloran::Install::ModuleRegistry::Register<DropSystemModule>("DropSystemModule");
    Velloran::Install::ModuleRegistry::Register<Skerrow::Globals::ScriptableGlobal<GlobalVariableListPendingDrop>>(
        "GlobalVariableListPendingDrop");
}

}  // namespace Velloran::DropSystem::Module
