/*
 * Turns currency drop assets into definition objects and brings their numbers into range. Both
 * linear kinds share one field reader and one template for clamping and help text; they differ in
 * the type of variable `n` points to. Read stores the numbers as written, and OnValidate clamps
 * them as a separate step. Variables are looked up while reading, so the resolvers have to be set
 * before any of these definitions is read.
 */
#include "meta/rewards/CurrencyDropDefinitions.h"

#include "foundation/drops/DropDefinitionTypes.h"
#include "foundation/globals/GlobalVariables.h"
#include "meta/rewards/GameDropDefinitions.h"

namespace BWK::Hollowmere::ECS::Code::Rewards {

using Skerrow::Numeric::BigDouble;
using Velloran::DropSystem::DropDefinitionTypes;

namespace {

template <class TDefinition>
void ReadLinearFields(TDefinition& definition, const hm::engine::AssetReader& reader) {
    definition.currencyKey = reader.String("currencyKey");
    definition.baseAmount = ReadBigDouble(reader, "baseAmount", BigDouble::Zero);
    definition.stepAmount = ReadBigDouble(reader, "stepAmount", BigDouble::Zero);
    definition.randomAmountRange = ReadBigDouble(reader, "randomAmountRange", BigDouble::Zero);
    definition.randomAmountRound = ReadBigDouble(reader, "randomAmountRound", BigDouble(1));
}

}  // namespace

template <class TVariable>
void LinearCurrencyDropDefinitionOf<TVariable>::OnValidate() {
    // A step below 1, zero and negatives included, is raised to 1: a range of -20 with a step of
    // 0.5 ends as 0 and 1.
    if (randomAmountRange < BigDouble::Zero) randomAmountRange = BigDouble::Zero;
    if (randomAmountRound < BigDouble(1)) randomAmountRound = BigDouble(1);
}

template <class TVariable>
std::string LinearCurrencyDropDefinitionOf<TVariable>::HelpText() const {
    // Without a variable the letter "n" stands in, so the text can be built before one is
    // assigned.
    const std::string variable = n ? n->Name() : "n";
    const std::string range = randomAmountRange.ToString();
    return baseAmount.ToString() + " + " + stepAmount.ToString() + " * " + variable + " + random(-" + range + ", " +
           range + ", step=" + randomAmountRound.ToString() + ")";
}

// The template's members are defined in this .cpp, so each variable type needs its instantiation
// here; a third type without one fails at link time.
template class LinearCurrencyDropDefinitionOf<Skerrow::Globals::GlobalVariableInt>;
template class LinearCurrencyDropDefinitionOf<Skerrow::Globals::GlobalVariableBigDouble>;

std::shared_ptr<LinearCurrencyDropDefinition> LinearCurrencyDropDefinition::Read(const hm::engine::AssetReader& reader) {
    auto definition = std::make_shared<LinearCurrencyDropDefinition>();
    ReadLinearFields(*definition, reader);
    definition->n = DropDefinitionTypes::ReadIntVariable(reader, "n");
    return definition;
}

std::shared_ptr<LinearCurrencyDropBigDoubleDefinition> LinearCurrencyDropBigDoubleDefinition::Read(
    const hm::engine::AssetReader& reader) {
    auto definition = std::make_shared<LinearCurrencyDropBigDoubleDefinition>();
    ReadLinearFields(*definition, reader);
    definition->n = ReadBigDoubleVariable(reader, "n");
    return definition;
}

void BigDoubleVariableCurrencyDropDefinition::OnValidate() {
    if (coefficient < BigDouble::Zero) coefficient = BigDouble::Zero;
}

std::shared_ptr<BigDoubleVariableCurrencyDropDefinition> BigDoubleVariableCurrencyDropDefinition::Read(
    const hm::engine::AssetReader& reader) {
    auto definition = std::make_shared<BigDoubleVariableCurrencyDropDefinition>();
    definition->currencyKey = reader.String("currencyKey");
    definition->value = ReadBigDoubleVariable(reader, "value");
    // A missing coefficient means 1, the variable's value unscaled.
    definition->coefficient = ReadBigDouble(reader, "coefficient", BigDouble(1));
    return definition;
}

}  // namespace BWK::Hollowmere::ECS::Code::Rewards
