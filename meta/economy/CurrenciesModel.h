#pragma once
// The soft-currency table model: one CurrencyModel per row, found by currency key.
//
//   assets/models/Currencies.json:
//   {"type": "CurrenciesModel",
//    "dataTable": {"defaultValue": "tables/Currencies", "variant": "globals/AbVariant", "variants": []},
//    "constructions": "models/Constructions"}      // optional while no row requires a construction
//
// `Get` of a key without a row throws "Key '<key>' not exist in TabrelTableModel 'Currencies'".

#include <cstdint>
#include <memory>
#include <utility>

#include "foundation/install/ScriptableReferences.h"
#include "meta/economy/CurrencyModel.h"
#include "meta/economy/IConstructionRanks.h"
#include "meta/models/VariantTableModel.h"

namespace BWK::Hollowmere::ECS::Code::Currencies {

class CurrenciesModel final : public Models::VariantTableModel<CurrencyDataTable, CurrencyModel> {
public:
    CurrenciesModel() = default;
    // Built in code (tests, tools).
    explicit CurrenciesModel(Models::TableProperty<CurrencyDataTable> dataTable,
                             const IConstructionRanks* constructions = nullptr)
        : VariantTableModel(std::move(dataTable)), constructions_(constructions) {}

    const IConstructionRanks* Constructions() const { return constructions_; }

    std::unique_ptr<CurrencyModel> CreateModel(const CurrencyDef& row, std::int32_t index) override {
        return std::make_unique<CurrencyModel>(Lifetime(), row, index, constructions_);
    }
    void ReadFields(hm::engine::AssetReader& reader) override {
        VariantTableModel::ReadFields(reader);
        if (auto* asset = Velloran::Install::ReadOptionalReference<Velloran::Install::ScriptableAsset>(reader, "constructions")) {
            constructions_ = dynamic_cast<const IConstructionRanks*>(asset);
            if (constructions_ == nullptr)
                reader.Fail("constructions", "asset '" + asset->Name() + "' has no construction ranks");
        }
    }

private:
    const IConstructionRanks* constructions_ = nullptr;
};

}  // namespace BWK::Hollowmere::ECS::Code::Currencies
