#pragma once
// The flow that unlocks the pending reward drops one by one (chest, reveal cards, handlers). Its
// state comes from the state registry; the drop menu's module registers it.

#include <memory>

#include "platform/ui/core/StateProvider.h"
#include "ui/app/flow/StatefulFlowWidget.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class DropUnlockingFlow final : public StatefulFlowWidget {
public:
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<DropUnlockingFlow>(); }
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
