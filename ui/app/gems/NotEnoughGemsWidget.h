#pragma once
// The not-enough-gems popup: a gem price (`RequiredAmount`) is not covered; it offers at most two
// real-money gem packs that would cover the shortfall, and a close button (`OnClose`). The state
// comes from the state registry.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/Widget.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class NotEnoughGemsWidget final : public hm::ui::StatefulWidget {
public:
    explicit NotEnoughGemsWidget(std::int32_t requiredAmount) : RequiredAmount(requiredAmount) {}
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<NotEnoughGemsWidget>(); }

    std::int32_t RequiredAmount;  // gems
    std::function<void()> OnClose{};
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
