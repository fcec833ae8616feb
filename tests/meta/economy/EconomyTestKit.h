#pragma once
// Economy tests: currency rows over global variables made in code, and the currency table
// model built over them.

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/globals/GlobalVariables.h"
#include "foundation/globals/SavedVariables.h"
#include "meta/economy/CurrenciesModel.h"
#include "tests/meta/models/ModelTestKit.h"

namespace BWK::Hollowmere::ECS::Code::testing {

// A saved variable of a row under `key`, at its type's default.
template <class TVariable>
std::shared_ptr<TVariable> SavedOf(std::string key) {
    using TData = std::remove_cvref_t<decltype(std::declval<TVariable&>().Value())>;
    auto variable = std::make_shared<TVariable>();
    variable->SetKey(std::move(key));
    variable->SetDefaultText(TVariable::TextOf(TData{}));
    return variable;
}

// Variables of the run (never saved), kept for the test's lifetime.
class RunVariables {
public:
    // A new variable named `name` holding `value`.
    template <class TVariable, class TValue>
    TVariable& Make(std::string name, TValue value) {
        auto variable = std::make_unique<TVariable>(
            typename TVariable::Setup{.name = std::move(name), .customKey = "", .defaultValue = value});
        TVariable& kept = *variable;
        owned_.push_back(std::move(variable));
        return kept;
    }

private:
    std::vector<std::unique_ptr<Skerrow::Globals::BaseGlobal>> owned_;
};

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
        return variables_.Make<TVariable>(std::move(name), value);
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
    RunVariables variables_;
    std::unique_ptr<Currencies::CurrencyDataTable> currencyTable_;
    std::unique_ptr<Currencies::CurrenciesModel> currencies_;
};

}  // namespace BWK::Hollowmere::ECS::Code::testing
