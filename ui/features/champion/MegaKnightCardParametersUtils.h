#pragma once
// The parameter rows of a champion item: the nine boosts of its row, in the order the champion's
// equipment boosts register them, each named and formatted for its row:
//
//   Damage (Add_Float), Health (Add_Float), Speed (Add_Float), Damage (Add_Percent),
//   Health (Add_Percent), Speed (Add_Percent), AttackSpeed (Add_Percent),
//   CritDamageProbability (Add_Percent), CritDamageMultiplier (Add_Percent)
//
// Only boosts with a formula make a row; a row's value is the formula at the card's rank.
// A formula that does not compile throws its ExpressionException. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "meta/champion/MegaKnightInventoryItemDefComponent.h"
#include "meta/upgrades/UpgradeBoostDescriptionFormat.h"
#include "platform/ui/core/Widget.h"
#include "ui/features/parameters/BoostParameterType.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class MegaKnightCardParametersUtils {
public:
    using ItemDef = ECS::Code::MegaKnight::MegaKnightInventoryItemDefComponent;
    using Format = ECS::Code::Upgrades::UpgradeBoostDescriptionFormat;

    struct Parameter {
        BoostParameterType parameter;
        Format format;
        std::shared_ptr<ItemDef::Formula> formula;  // never null
    };

    static std::vector<Parameter> GetParameters(const ItemDef& itemDef);
    // One BoostParameterWidget per boost with a formula: its value at `rank` and, with a
    // `nextRank`, its value there as the next value.
    static std::vector<hm::ui::WidgetPtr> GetRankParametersWidgets(const ItemDef& itemDef, std::int32_t rank,
                                                                   std::optional<std::int32_t> nextRank = std::nullopt);
    static std::vector<hm::ui::WidgetPtr> GetParametersWidgets(const ItemDef& itemDef, std::int32_t rank) {
        return GetRankParametersWidgets(itemDef, rank);
    }
    // One UpgradeBoostParameterWidget per boost with a formula, counting from `rank` to `nextRank`.
    static std::vector<hm::ui::WidgetPtr> GetUpgradeParametersWidgets(const ItemDef& itemDef, std::int32_t rank,
                                                                      std::int32_t nextRank);
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
