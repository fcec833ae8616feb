#pragma once
// A battle frame of the soft currencies: kills raise currency adds, the currency system applies
// the batch, and the pop-ups take delayed-visualization records from the shared pool and give
// them back as they land. Once the batch lists and the pool have grown, a frame allocates
// nothing.

#include <memory>
#include <string>
#include <vector>

#include "foundation/globals/GlobalVariables.h"
#include "foundation/globals/GlobalsUpdater.h"
#include "meta/economy/CurrenciesModel.h"
#include "meta/economy/CurrencySystems.h"

namespace hm::test::frames {

struct CurrencyFrame {
    using BigDouble = Skerrow::Numeric::BigDouble;
    static constexpr int kAddsPerFrame = 20;  // kills and hits of one busy frame
    static constexpr const char* kKeys[] = {"Energy", "Blood", "Brains", "Bones"};

    Skerrow::Globals::GlobalVariableString variant{{.name = "AbVariant", .customKey = "", .defaultValue = ""}};
    std::vector<std::unique_ptr<Skerrow::Globals::GlobalVariableBigDouble>> amounts;
    BWK::Hollowmere::ECS::Code::Currencies::CurrencyDataTable table;
    std::unique_ptr<BWK::Hollowmere::ECS::Code::Currencies::CurrenciesModel> currencies;
    BWK::Hollowmere::ECS::Code::Currencies::CurrencyAddEvent adds{"CurrencyAddEvent"};
    std::unique_ptr<BWK::Hollowmere::ECS::Code::Currencies::CurrencyAddSystem> system;
    std::vector<BWK::Hollowmere::ECS::Code::Currencies::CurrencyDelayedVisualization*> flying;
    BigDouble shown = BigDouble::Zero;

    CurrencyFrame() {
        using namespace BWK::Hollowmere::ECS::Code;
        for (const char* key : kKeys) {
            amounts.push_back(std::make_unique<Skerrow::Globals::GlobalVariableBigDouble>(
                Skerrow::Globals::GlobalVariableBigDouble::Setup{.name = key, .customKey = ""}));
            table.MutableItems().push_back({.key = key,
                                            .amount = amounts.back().get(),
                                            .baseVisible = true,
                                            .hasLimit = true,
                                            .baseLimit = BigDouble(1e9),
                                            .baseRate = BigDouble(1),
                                            .type = key});
        }
        currencies = std::make_unique<Currencies::CurrenciesModel>(
            Models::TableProperty<Currencies::CurrencyDataTable>(&table, &variant, {}));
        currencies->SetName("Currencies");
        currencies->Initialize();
        system = std::make_unique<Currencies::CurrencyAddSystem>(currencies.get(), &adds);
        flying.reserve(kAddsPerFrame);
        for (int i = 0; i < 10; ++i) Frame();  // lists and pool reach their steady size
    }
    ~CurrencyFrame() {
        system.reset();
        currencies.reset();
        BWK::Hollowmere::ECS::Code::Currencies::CurrencyModel::ResetDelayedVisualizationPoolForTests();
        Skerrow::Globals::GlobalsUpdater::Reset();
    }
    CurrencyFrame(const CurrencyFrame&) = delete;
    CurrencyFrame& operator=(const CurrencyFrame&) = delete;

    void Frame() {
        for (int i = 0; i < kAddsPerFrame; ++i)
            adds.NextFrame({.currencyKey = kKeys[i % 4], .amount = BigDouble(i), .showEffect = true});
        Skerrow::Globals::GlobalsUpdater::ProcessFrameEnd();  // the batch is published
        system->OnUpdate(1.0f / 60.0f);
        for (const auto& add : adds.BatchedChanges())  // the pop-ups of the batch
            flying.push_back(&currencies->Get(add.currencyKey).AcquireDelayedVisualization(add.amount));
        shown = currencies->Get("Brains").AmountWithDelayedVisualization();
        for (auto* record : flying) record->Release();  // every pop-up lands
        flying.clear();
    }
};

}  // namespace hm::test::frames
