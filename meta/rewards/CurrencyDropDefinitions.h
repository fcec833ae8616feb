#pragma once
// The drop definitions of currencies, each an asset of its own (assets/drops/); gems are the
// economy's HardCurrencyDropDefinition (meta/economy):
//
//   {"kind": "dropDefinition", "type": "LinearCurrencyDropDefinition", "currencyKey": "Bones",
//    "baseAmount": 100, "stepAmount": 10, "n": "globals/LocationCurrentIndex",
//    "randomAmountRange": 20, "randomAmountRound": 5}
//   {"kind": "dropDefinition", "type": "LinearCurrencyDropBigDoubleDefinition", ... "n": "globals/SomeBigDouble"}
//   {"kind": "dropDefinition", "type": "BigDoubleVariableCurrencyDropDefinition", "currencyKey": "Blood",
//    "value": "globals/BloodRate", "coefficient": 60}
//
// Big-number fields are JSON numbers or their storage text ("1.5E+20"). Reading normalises as the
// editor does: a negative range becomes 0, a rounding step below 1 becomes 1, a negative
// coefficient 0. The variables are resolved by name (GameDropDefinitions.h) and live for the run.

#include <memory>
#include <string>

#include "foundation/drops/ScriptableDropDefinition.h"
#include "foundation/numeric/BigDouble.h"

namespace Skerrow::Globals {
class GlobalVariableInt;
class GlobalVariableBigDouble;
}  // namespace Skerrow::Globals

namespace BWK::Hollowmere::ECS::Code::Rewards {

// base + step x n + a random multiple of `randomAmountRound` within +-`randomAmountRange`.
template <class TVariable>
class LinearCurrencyDropDefinitionOf : public Velloran::DropSystem::ScriptableDropDefinition {
public:
    using BigDouble = Skerrow::Numeric::BigDouble;

    std::string currencyKey;
    BigDouble baseAmount = BigDouble::Zero;
    BigDouble stepAmount = BigDouble::Zero;
    TVariable* n = nullptr;  // not owned
    BigDouble randomAmountRange = BigDouble::Zero;
    BigDouble randomAmountRound = BigDouble(1);

    // R >= 0, S >= 1.
    void OnValidate() override;
    // "{base} + {step} * {n} + random(-{R}, {R}, step={S})", as the editor explains the formula.
    std::string HelpText() const;
};

class LinearCurrencyDropDefinition : public LinearCurrencyDropDefinitionOf<Skerrow::Globals::GlobalVariableInt> {
public:
    static std::shared_ptr<LinearCurrencyDropDefinition> Read(const hm::engine::AssetReader& reader);
};

class LinearCurrencyDropBigDoubleDefinition
    : public LinearCurrencyDropDefinitionOf<Skerrow::Globals::GlobalVariableBigDouble> {
public:
    static std::shared_ptr<LinearCurrencyDropBigDoubleDefinition> Read(const hm::engine::AssetReader& reader);
};

// The variable's current value x `coefficient`.
class BigDoubleVariableCurrencyDropDefinition : public Velloran::DropSystem::ScriptableDropDefinition {
public:
    using BigDouble = Skerrow::Numeric::BigDouble;

    std::string currencyKey;
    Skerrow::Globals::GlobalVariableBigDouble* value = nullptr;  // not owned
    BigDouble coefficient = BigDouble(1);

    // coefficient >= 0.
    void OnValidate() override;
    static std::shared_ptr<BigDoubleVariableCurrencyDropDefinition> Read(const hm::engine::AssetReader& reader);
};

}  // namespace BWK::Hollowmere::ECS::Code::Rewards
