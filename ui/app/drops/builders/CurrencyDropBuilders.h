#pragma once
// Builders of the currency definitions (meta/rewards/CurrencyDropDefinitions.h) and of the economy's gem
// definition (meta/economy/HardCurrencyDropDefinition.h). Each always has a drop.
//
//   HardCurrencyDropBuilder                "hard_currency", key, the integer amount
//   LinearCurrencyDropBuilder (and the     "currency", key, base + step x n + floor(-R/S + (2R/S) u) x S,
//     big-number kind of n)                u a uniform random value in [0, 1] (both ends included), so
//                                          the random part is a multiple of S in [-R, R] and +R comes
//                                          only at u = 1
//   BigDoubleVariableCurrencyDropBuilder   "currency", key, the variable's value x coefficient
//
// Randomness is drawn at build time from `hm::core::Rng()`.

#include "ui/app/drops/DropItemTypes.h"
#include "foundation/drops/DropBuilder.h"
#include "meta/economy/HardCurrencyDropDefinition.h"
#include "meta/rewards/CurrencyDropDefinitions.h"

namespace BWK::Hollowmere::UI::Code::DropBuilders {

using HardCurrencyDropDefinition = ECS::Code::Currencies::HardCurrencyDropDefinition;
using ECS::Code::Rewards::BigDoubleVariableCurrencyDropDefinition;
using ECS::Code::Rewards::LinearCurrencyDropBigDoubleDefinition;
using ECS::Code::Rewards::LinearCurrencyDropDefinition;

class HardCurrencyDropBuilder final : public Velloran::DropSystem::DropBuilder<HardCurrencyDropDefinition> {
protected:
    bool HasDrop(const HardCurrencyDropDefinition&) override { return true; }
    Velloran::DropSystem::Drop Build(const HardCurrencyDropDefinition& definition) override;
};

template <class TDefinition>
class LinearCurrencyDropBuilderOf : public Velloran::DropSystem::DropBuilder<TDefinition> {
protected:
    bool HasDrop(const TDefinition&) override { return true; }
    Velloran::DropSystem::Drop Build(const TDefinition& definition) override;
};

class LinearCurrencyDropBuilder final : public LinearCurrencyDropBuilderOf<LinearCurrencyDropDefinition> {};
class LinearCurrencyDropBigDoubleBuilder final
    : public LinearCurrencyDropBuilderOf<LinearCurrencyDropBigDoubleDefinition> {};

class BigDoubleVariableCurrencyDropBuilder final
    : public Velloran::DropSystem::DropBuilder<BigDoubleVariableCurrencyDropDefinition> {
protected:
    bool HasDrop(const BigDoubleVariableCurrencyDropDefinition&) override { return true; }
    Velloran::DropSystem::Drop Build(const BigDoubleVariableCurrencyDropDefinition& definition) override;
};

// The random part of a linear drop for the random value `u`: floor(-R/S + (2R/S) u) x S.
Skerrow::Numeric::BigDouble LinearRandomPart(const Skerrow::Numeric::BigDouble& range,
                                             const Skerrow::Numeric::BigDouble& round, float u);

}  // namespace BWK::Hollowmere::UI::Code::DropBuilders
