#pragma once
// Economy tests: currency rows over global variables made in code, and the currency table
// model built over them.

#include <memory>
#include <string>
#include <vector>

#include "foundation/globals/GlobalVariables.h"
#include "meta/economy/CurrenciesModel.h"
#include "tests/meta/models/ModelTestKit.h"

namespace BWK::Hollowmere::ECS::Code::testing {

class EconomyTest : public ModelTest {
protected:
    using BigDouble = Skerrow::Numeric::BigDouble;

    void TearDown() override {
        currencies_.reset();
        Currencies::CurrencyModel::ResetDelayedVisualizationPoolForTests();
        ModelTest::TearDown();
    }

    // A variable of the run (never saved) holding `value`.
    template <class TVariable, class TValue>
    TVariable& Variable(std::string name, TValue value) {
        auto variable = std::make_unique<TVariable>(
            typename TVariable::Setup{.name = std::move(name), .customKey = "", .defaultValue = value});
        TVariable& kept = *variable;
        owned_.push_back(std::move(variable));
        return kept;
    }

    // A currency row whose amount variable starts at `amount`.
    Currencies::CurrencyDef Currency(std::string key, double amount, bool hasLimit, double limit, double rate = 0,
                                     std::string type = "Energy") {
        return {.key = key,
                .amount = &Variable<Skerrow::Globals::GlobalVariableBigDouble>(key, BigDouble(amount)),
                .baseVisible = true,
                .hasLimit = hasLimit,
                .baseLimit = BigDouble(limit),
                .baseRate = BigDouble(rate),
                .type = std::move(type)};
    }

    Currencies::CurrenciesModel& BuildCurrencies(std::vector<Currencies::CurrencyDef> rows,
                                                 const Currencies::IConstructionRanks* constructions = nullptr) {
        currencyTable_ = TableOf<Currencies::CurrencyDataTable>("Currencies", std::move(rows));
        currencies_ = std::make_unique<Currencies::CurrenciesModel>(
            Models::TableProperty<Currencies::CurrencyDataTable>(currencyTable_.get(), &abVariant, {}), constructions);
        currencies_->SetName("Currencies");
        currencies_->Initialize();
        return *currencies_;
    }

private:
    std::vector<std::unique_ptr<Skerrow::Globals::BaseGlobal>> owned_;
    std::unique_ptr<Currencies::CurrencyDataTable> currencyTable_;
    std::unique_ptr<Currencies::CurrenciesModel> currencies_;
};

}  // namespace BWK::Hollowmere::ECS::Code::testing
