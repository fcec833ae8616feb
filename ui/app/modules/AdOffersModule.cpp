/*
 * Connects the advert offer widgets to the level flag, the gem model and the offer events.
 * ReadSettings resolves these from the asset, and Install captures them in the factories of the
 * icon, the popup and the flow.
 */
#include "ui/app/modules/AdOffersModule.h"

#include <memory>

#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ScriptableReferences.h"
#include "meta/ad_offers/AdOfferDefComponent.h"
#include "meta/economy/HardCurrencyModel.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/core/StateProvider.h"
#include "ui/app/adoffers/AdOfferFlow.h"
#include "ui/features/ad_offers/AdOfferStates.h"

namespace BWK::Hollowmere::UI::Code::Modules {

namespace Widgets = BWK::Hollowmere::UI::Code::Widgets;

void AdOffersModule::ReadSettings(hm::engine::AssetReader& reader) {
    using Skerrow::Globals::ScriptableGlobal;
    levelRunning_ = &ScriptableGlobal<Skerrow::Globals::GlobalVariableBool>::Read(reader, "levelRunning");
    hardCurrencies_ = Velloran::Install::ReadReference<ECS::Code::Currencies::HardCurrenciesModel>(reader, "hardCurrencies");
    // The popup's state takes the model by reference, so a missing one is reported while the asset
    // is read, under its field name.
    if (hardCurrencies_ == nullptr) reader.Fail("hardCurrencies", "needs the hard currency table model");
    shown_ = &ScriptableGlobal<ECS::Code::AdOffers::AdOfferShownEvent>::Read(reader, "adOfferShownEvent");
    used_ = &ScriptableGlobal<ECS::Code::AdOffers::AdOfferUsedEvent>::Read(reader, "adOfferUsedEvent");
    rejected_ = &ScriptableGlobal<ECS::Code::AdOffers::AdOfferRejectedEvent>::Read(reader, "adOfferRejectedEvent");
}

void AdOffersModule::Install(Velloran::Install::InstallContext&) {
    using hm::ui::StateProvider;
    // Catches a module installed without its settings having been read. The factories dereference
    // both pointers only when a widget is made, far from the cause.
    if (!levelRunning_ || !hardCurrencies_) throw hm::core::InvalidOperationException("AdOffersModule '" + Name() + "' has no settings");
    // Local copies let the factories capture the bare pointers and not the module.
    Skerrow::Globals::GlobalVariableBool* levelRunning = levelRunning_;
    ECS::Code::Currencies::HardCurrenciesModel* hardCurrencies = hardCurrencies_;
    StateProvider::Register<Widgets::AdOfferIconWidget>([levelRunning] { return std::make_unique<Widgets::AdOfferIconState>(*levelRunning); });
    StateProvider::Register<Widgets::AdOfferWidget>([hardCurrencies] { return std::make_unique<Widgets::AdOfferState>(*hardCurrencies); });
    // The flow takes its inputs as pointers in one setup, which the factory copies for each flow
    // it makes.
    const Widgets::AdOfferFlowState::Setup flow{
        .hardCurrencies = hardCurrencies_, .adOfferShownEvent = shown_, .adOfferUsedEvent = used_, .adOfferRejectedEvent = rejected_};
    StateProvider::Register<Widgets::AdOfferFlow>([flow] { return std::make_unique<Widgets::AdOfferFlowState>(flow); });
}

hm::tasks::Task<> AdOffersModule::Initialize(Velloran::Install::InitializationContext&) { co_return; }

}  // namespace BWK::Hollowmere::UI::Code::Modules
