#pragma once
// A store offer card: one row of the store table with its purchase button. The button starts the
// store purchase flow and hands the task of that flow (completed when the flow's route is popped,
// whatever came of it) to `OnPurchaseInitiated`. `Placement` is the analytics placement of the
// button. The state comes from the state registry; the store's module registers it.

#include <functional>
#include <memory>
#include <string>

#include "platform/tasks/Task.h"
#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/Widget.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class StoreRealPurchaseWidget final : public hm::ui::StatefulWidget {
public:
    StoreRealPurchaseWidget(std::string storeItemKey, std::string placement)
        : StoreItemKey(std::move(storeItemKey)), Placement(std::move(placement)) {}
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<StoreRealPurchaseWidget>(); }

    std::string StoreItemKey;
    std::string Placement;
    std::function<void(hm::tasks::Task<>)> OnPurchaseInitiated{};  // may be empty
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
