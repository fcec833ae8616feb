#pragma once
// The one hard currency the gem tests need: the "Gems" row over a given amount variable, with
// its advert and purchase counters, built into its table model.
//
//   GemsKit gems(amount, abVariant);
//   gems.Model().Gems().AddAmount(...);  gems.Iap();  gems.Ads();

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/globals/GlobalVariables.h"
#include "foundation/globals/SavedVariables.h"
#include "meta/economy/HardCurrencyModel.h"
#include "meta/models/TableProperty.h"
#include "tests/meta/models/ModelTestKit.h"

namespace BWK::Hollowmere::ECS::Code::testing {

class GemsKit {
public:
    GemsKit(Skerrow::Globals::GlobalVariableInt& amount, Skerrow::Globals::GlobalVariableString& abVariant) {
        Currencies::HardCurrencyDef gems{.key = "Gems", .amountReadonlyInternal = &amount};
        gems.forAnalyticsAmountAds = Counter("Gems.ads");
        gems.forAnalyticsAmountIap = Counter("Gems.iap");
        table_ = TableOf<Currencies::HardCurrencyDataTable>("HardCurrencies", {gems});
        model_ = std::make_unique<Currencies::HardCurrenciesModel>(
            Models::TableProperty<Currencies::HardCurrencyDataTable>(table_.get(), &abVariant, {}));
        model_->SetName("HardCurrencies");
        model_->Initialize();
    }

    Currencies::HardCurrenciesModel& Model() { return *model_; }
    std::int32_t Iap() { return model_->Gems().Def().forAnalyticsAmountIap->Value(); }
    std::int32_t Ads() { return model_->Gems().Def().forAnalyticsAmountAds->Value(); }

private:
    static std::shared_ptr<Skerrow::SavedVariableInt> Counter(std::string key) {
        auto counter = std::make_shared<Skerrow::SavedVariableInt>();
        counter->SetKey(std::move(key));
        counter->SetDefaultText("0");
        return counter;
    }

    std::unique_ptr<Currencies::HardCurrencyDataTable> table_;
    std::unique_ptr<Currencies::HardCurrenciesModel> model_;
};

}  // namespace BWK::Hollowmere::ECS::Code::testing
