#pragma once
// The rows that say what an item or card does, shared by the card and champion screens:
//
//   BoostParameterWidget         a parameter's name and its value, or its value now and next
//                                (when `NextValue` is set)
//   UpgradeBoostParameterWidget  a parameter's name and a number that counts from `Value` to
//                                `NextValue` with a punch (the rank-up window)
//
// Their states come from the state registry (BoostParameterStates.h; the game's main module
// registers them with their templates).

#include <memory>
#include <optional>

#include "foundation/numeric/BigDouble.h"
#include "meta/upgrades/UpgradeBoostDescriptionFormat.h"
#include "platform/ui/core/State.h"
#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/Widget.h"
#include "ui/features/parameters/BoostParameterType.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class BoostParameterWidget final : public hm::ui::StatefulWidget {
public:
    using DescriptionFormat = ECS::Code::Upgrades::UpgradeBoostDescriptionFormat;
    BoostParameterWidget(BoostParameterType parameter, DescriptionFormat format, Skerrow::Numeric::BigDouble value)
        : Parameter(parameter), Format(format), Value(value) {}
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<BoostParameterWidget>(); }

    BoostParameterType Parameter;
    DescriptionFormat Format;
    Skerrow::Numeric::BigDouble Value;
    std::optional<Skerrow::Numeric::BigDouble> NextValue{};
};

class UpgradeBoostParameterWidget final : public hm::ui::StatefulWidget {
public:
    using DescriptionFormat = ECS::Code::Upgrades::UpgradeBoostDescriptionFormat;
    UpgradeBoostParameterWidget(BoostParameterType parameter, DescriptionFormat format, Skerrow::Numeric::BigDouble value,
                                Skerrow::Numeric::BigDouble nextValue)
        : Parameter(parameter), Format(format), Value(value), NextValue(nextValue) {}
    std::unique_ptr<hm::ui::State> CreateState() override {
        return hm::ui::StateProvider::Create<UpgradeBoostParameterWidget>();
    }

    BoostParameterType Parameter;
    DescriptionFormat Format;
    Skerrow::Numeric::BigDouble Value;
    Skerrow::Numeric::BigDouble NextValue;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
