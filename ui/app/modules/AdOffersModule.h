#pragma once
// The advert offers' installer module: registers the states of the icons, the offer popup and the
// advert offer flow. (The icon column, which needs nothing, is the main menu's: a menu without
// this module shows an empty column.)
//
//   {"type": "AdOffersModule", "levelRunning": "globals/LevelRunning", "hardCurrencies": "models/HardCurrencies",
//    "adOfferShownEvent": "globals/AdOfferShownEvent", "adOfferUsedEvent": "globals/AdOfferUsedEvent",
//    "adOfferRejectedEvent": "globals/AdOfferRejectedEvent"}
//
// No dependencies; order NormalPriority; Initialize completes at once. The offers' rows are found
// in the default world, where the logic scene's initializer puts them; the icons and the popup
// take their view templates from their row.

#include <vector>

#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ModuleOrder.h"
#include "foundation/install/ScriptableModule.h"

namespace BWK::Hollowmere::ECS::Code::Currencies {
class HardCurrenciesModel;
}
namespace BWK::Hollowmere::ECS::Code::AdOffers {
class AdOfferShownEvent;
class AdOfferUsedEvent;
class AdOfferRejectedEvent;
}  // namespace BWK::Hollowmere::ECS::Code::AdOffers

namespace BWK::Hollowmere::UI::Code::Modules {

class AdOffersModule final : public Velloran::Install::ScriptableModule {
public:
    const std::vector<Velloran::Install::ScriptableModule*>& Dependencies() const override { return EmptyDependencies; }
    int Order() const override { return Velloran::Install::ModuleOrder::NormalPriority; }
    void Install(Velloran::Install::InstallContext& context) override;
    hm::tasks::Task<> Initialize(Velloran::Install::InitializationContext& context) override;

protected:
    void ReadSettings(hm::engine::AssetReader& reader) override;

private:
    Skerrow::Globals::GlobalVariableBool* levelRunning_ = nullptr;
    ECS::Code::Currencies::HardCurrenciesModel* hardCurrencies_ = nullptr;
    ECS::Code::AdOffers::AdOfferShownEvent* shown_ = nullptr;
    ECS::Code::AdOffers::AdOfferUsedEvent* used_ = nullptr;
    ECS::Code::AdOffers::AdOfferRejectedEvent* rejected_ = nullptr;
};

}  // namespace BWK::Hollowmere::UI::Code::Modules
