/*
 * Turns currency definitions into drops that carry an item type, a currency key and an amount.
 * Hard currency is copied as an integer, while the other builders compute a BigDouble from the
 * definition and a global variable. A definition whose variable is unset throws instead of
 * yielding a zero reward.
 */
#include "ui/app/drops/builders/CurrencyDropBuilders.h"

#include <limits>

#include "foundation/globals/GlobalVariables.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Random.h"

namespace BWK::Hollowmere::UI::Code::DropBuilders {

using Skerrow::Numeric::BigDouble;
using Velloran::DropSystem::Drop;

namespace {

// `Floor` keeps this many decimals of the mantissa, capped by the exponent: all of them, so it
// rounds down to a whole number whatever the magnitude.
constexpr int kWholeNumber = std::numeric_limits<int>::max();

// These overloads let the one template below read either kind of `n`.
BigDouble ValueOf(Skerrow::Globals::GlobalVariableInt& n) { return BigDouble(n.Value()); }
BigDouble ValueOf(Skerrow::Globals::GlobalVariableBigDouble& n) { return n.Value(); }

[[noreturn]] void ThrowMissing(const Velloran::DropSystem::ScriptableDropDefinition& definition, const char* field) {
    throw hm::core::InvalidOperationException("Drop definition " + definition.ToString() + " has no variable '" +
                                              field + "'");
}

}  // namespace

Drop HardCurrencyDropBuilder::Build(const HardCurrencyDropDefinition& definition) {
    return Drop::Int(DropItemTypes::kHardCurrency, definition.hardCurrencyKey, definition.amount);
}

BigDouble LinearRandomPart(const BigDouble& range, const BigDouble& round, float u) {
    // Returning early also avoids dividing by a zero `round` when the definition has no random
    // part.
    if (range == BigDouble::Zero) return BigDouble::Zero;
    const BigDouble steps = range / round;
    const BigDouble drawn = -steps + BigDouble(2) * steps * BigDouble(u);
    // Flooring before multiplying keeps the result a multiple of `round`: range 100, round 25 and
    // u 0.7 give steps 4, drawn 1.6, floored 1, result 25.
    return drawn.Floor(kWholeNumber) * round;
}

template <class TDefinition>
Drop LinearCurrencyDropBuilderOf<TDefinition>::Build(const TDefinition& definition) {
    if (!definition.n) ThrowMissing(definition, "n");
    // Drawn even when the range is zero, so each build that gets here uses one random value.
    const float u = hm::core::Rng().Value();
    const BigDouble amount = definition.baseAmount + definition.stepAmount * ValueOf(*definition.n) +
                             LinearRandomPart(definition.randomAmountRange, definition.randomAmountRound, u);
    return Drop::BigDouble(DropItemTypes::kCurrency, definition.currencyKey, amount);
}

// The template body lives in this file, so each definition type used elsewhere needs its
// instantiation here or linking fails.
template class LinearCurrencyDropBuilderOf<LinearCurrencyDropDefinition>;
template class LinearCurrencyDropBuilderOf<LinearCurrencyDropBigDoubleDefinition>;

Drop BigDoubleVariableCurrencyDropBuilder::Build(const BigDoubleVariableCurrencyDropDefinition& definition) {
    if (!definition.value) ThrowMissing(definition, "value");
    return Drop::BigDouble(DropItemTypes::kCurrency, definition.currencyKey, definition.value->Value() * definition.coefficient);
}

}  // namespace BWK::Hollowmere::UI::Code::DropBuilders
