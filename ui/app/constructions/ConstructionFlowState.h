#pragma once
// What the two construction flows' states share: the construction model their module gives them
// and the default popup tint behind them.

#include "meta/economy/ConstructionsModel.h"
#include "platform/core/Exceptions.h"
#include "ui/app/flow/FlowState.h"
#include "ui/app/navigation/UITransitions.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

template <class TWidget>
class ConstructionFlowState : public FlowState<TWidget> {
public:
    // `constructions` may be null (an empty module reference): `Constructions` then throws.
    explicit ConstructionFlowState(ECS::Code::Construction::ConstructionsModel* constructions)
        : constructions_(constructions) {}

    hm::ui::Color BackgroundColor() const override { return UITransitions::DefaultBgColor; }

protected:
    ECS::Code::Construction::ConstructionsModel& Constructions() const {
        if (!constructions_)
            throw hm::core::InvalidOperationException(this->ShortTypeName() + " has no constructions model");
        return *constructions_;
    }

private:
    ECS::Code::Construction::ConstructionsModel* constructions_;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
