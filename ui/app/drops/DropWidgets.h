#pragma once
// The reward drop markers of the main menu's drop layer, one per drop id, and the location drop's
// window. Their states come from the state registry (DropState.h, LocationDropState.h,
// LocationDropWindowState.h).

#include <functional>
#include <memory>
#include <string>

#include "foundation/drops/Drop.h"
#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/Widget.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

// The pickup marker of a unit drop.
class DropWidget final : public hm::ui::StatefulWidget {
public:
    explicit DropWidget(std::string dropGuid) : DropGuid(std::move(dropGuid)) {}
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<DropWidget>(); }
    std::string DropGuid;
};

// The marker of a location drop, with a small preview card.
class LocationDropWidget final : public hm::ui::StatefulWidget {
public:
    explicit LocationDropWidget(std::string dropGuid) : DropGuid(std::move(dropGuid)) {}
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<LocationDropWidget>(); }
    std::string DropGuid;
};

// The window a tapped location drop opens: the reward's card and a close button.
class LocationDropWindowWidget final : public hm::ui::StatefulWidget {
public:
    explicit LocationDropWindowWidget(Velloran::DropSystem::Drop drop) : Drop(std::move(drop)) {}
    std::unique_ptr<hm::ui::State> CreateState() override {
        return hm::ui::StateProvider::Create<LocationDropWindowWidget>();
    }
    Velloran::DropSystem::Drop Drop;
    std::function<void()> Close{};  // may be empty
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
