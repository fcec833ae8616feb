#pragma once
// The one hard currency the gem tests need: the "Gems" row over a given amount variable, with
// its advert and purchase counters, built into its table model; other hard currencies (keys) may
// follow it, each over its own amount variable.
//
//   GemsKit gems(amount, abVariant);
//   gems.Model().Gems().AddAmount(...);  gems.Iap();  gems.Ads();
//   GemsKit keys(amount, abVariant, {{"Key_Wood_Chest", &woodKeys}});

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/globals/GlobalVariables.h"
#include "foundation/globals/SavedVariables.h"
#include "meta/economy/HardCurrencyModel.h"
#include "meta/models/TableProperty.h"
#include "tests/meta/models/ModelTestKit.h"

namespace BWK::Hollowmere::ECS::Code::testing {

class GemsKit {
public:
    using Others = std::vector<std::pair<std::string, Skerrow::Globals::GlobalVariableInt*>>;

    GemsKit(Skerrow::Globals::GlobalVariableInt& amount, Skerrow::Globals::GlobalVariableString& abVariant,
            const Others& others = {}) {
        std::vector<Currencies::HardCurrencyDef> rows{Row("Gems", amount)};
        for (const auto& [key, otherAmount] : others) rows.push_back(Row(key, *otherAmount));
        table_ = TableOf<Currencies::HardCurrencyDataTable>("HardCurrencies", std::move(rows));
        model_ = std::make_unique<Currencies::HardCurrenciesModel>(
            Models::TableProperty<Currencies::HardCurrencyDataTable>(table_.get(), &abVariant, {}));
        model_->SetName("HardCurrencies");
        model_->Initialize();
    }

    Currencies::HardCurrenciesModel& Model() { return *model_; }
    std::int32_t Iap() { return model_->Gems().Def().forAnalyticsAmountIap->Value(); }
    std::int32_t Ads() { return model_->Gems().Def().forAnalyticsAmountAds->Value(); }

private:
    static Currencies::HardCurrencyDef Row(const std::string& key, Skerrow::Globals::GlobalVariableInt& amount) {
        Currencies::HardCurrencyDef row{.key = key, .amountReadonlyInternal = &amount};
        row.forAnalyticsAmountAds = Counter(key + ".ads");
        row.forAnalyticsAmountIap = Counter(key + ".iap");
        return row;
    }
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
