#pragma once
// The parameter rows of a zombie card: for every boost the card can give, its zombie's value now
// and after the next rank. A fixed table of 62 float rows and 3 big-number rows (label, format,
// the card's formula list, a base value) is built from the card and its zombie's unit model; the
// rows whose list holds an expression are kept, in table order, float rows first.
//
// Base values: a unit property (boosted, the card's own boost included), the card list's item at
// the card's rank r ("card"), or that item x 0.01 x a unit property ("scaled"); an invalid list
// gives 0. A scaled row's list is "n * d * 0.01 * P" with d = L[1] - L[0] (the death damage by
// health row: d = L[r]) and P the unit property, so its item i is i x d x 0.01 x P.
//
//   info row (GetParametersWidgets)         rank-up row (GetUpgradeParametersWidgets)
//   r > 0: value b, next b + (L[r+1] - L[r])  value b, next b + (L[r+1] - L[r])
//          when not at the maximum rank and    (the value itself at the maximum rank or when
//          the next differs; else no next      nothing changes)
//   r = 0: b + L[base rank], no next           value b, next b + L[1]
//
// Float rows compute in single precision and become big numbers at the end (the difference is
// taken in floats, then added as big numbers); big-number rows compute as big numbers. Reads
// are reactive (rank, boosts), so a builder that calls these follows the card. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/formulas/FormulaLists.h"
#include "foundation/numeric/BigDouble.h"
#include "meta/models/units/UnitModel.h"
#include "meta/progression/ZombieCardModel.h"
#include "meta/upgrades/UpgradeBoostDescriptionFormat.h"
#include "platform/ui/core/Widget.h"
#include "ui/features/parameters/BoostParameterType.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class ZombieCardParametersUtils {
public:
    using Format = ECS::Code::Upgrades::UpgradeBoostDescriptionFormat;
    using FloatList = Brindlewick::QVF::FormulaFloatList;
    using BigDoubleList = Brindlewick::QVF::FormulaBigDoubleList;

    struct FloatRow {
        BoostParameterType label;
        Format format;
        std::shared_ptr<FloatList> list;  // never null
        float base;
    };
    struct BigDoubleRow {
        BoostParameterType label;
        Format format;
        std::shared_ptr<BigDoubleList> list;  // never null
        Skerrow::Numeric::BigDouble base;
    };

    // The empty list standing for a scaled row whose card list is not valid.
    static const std::shared_ptr<FloatList>& InvalidFormula();

    static std::vector<FloatRow> GetFloatParameters(const ECS::Code::ZombieCollection::ZombieCardModel& card,
                                                    const ECS::Code::Units::UnitModel& unit);
    static std::vector<BigDoubleRow> GetBigDoubleParameters(const ECS::Code::ZombieCollection::ZombieCardModel& card);
    static std::vector<hm::ui::WidgetPtr> GetParametersWidgets(const ECS::Code::ZombieCollection::ZombieCardModel& card,
                                                               const ECS::Code::Units::UnitModel& unit);
    static std::vector<hm::ui::WidgetPtr> GetUpgradeParametersWidgets(const ECS::Code::ZombieCollection::ZombieCardModel& card,
                                                                      const ECS::Code::Units::UnitModel& unit);

    // The duration label of a buff key ("Zombie_Frozen": SlowdownDuration); none for others.
    static std::optional<BoostParameterType> GetBuffType(const std::string& buff);
    static BoostParameterType GetFeatureType(ECS::Code::Units::UnitFeatures) { return BoostParameterType::FeatureValue; }
    static Format GetFeatureFormat(ECS::Code::Units::UnitFeatures) { return Format::Float; }

    // The text of a number in a formula: culture-neutral, with a point; negatives in brackets.
    static std::string FormulaNumber(float value);
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
