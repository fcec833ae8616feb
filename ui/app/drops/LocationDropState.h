#pragma once
// The state of a location drop's marker (LocationDropWidget). When it starts it copies the
// location drop entity with the widget's id, builds the preview card (LocationCardWidget) and
// credits the reward at once through the drop controller (source InGame,
// "random_location_drop", the drop's item key), then requests a save. A drop id is credited once
// per run (LocationDropCredits), however often the marker's state is made again. A tap hides the
// marker and opens the location drop window through the root flow.
//
// A drop the controller refuses ends the state's start with that error (nothing is credited,
// and a later marker for the same id tries again).

#include <optional>

#include <glm/vec3.hpp>

#include "foundation/drops/DropController.h"
#include "platform/reactive/Atom.h"
#include "platform/ui/views/ViewState.h"
#include "ui/app/drops/DropWidgets.h"
#include "ui/app/drops/IDropEntities.h"
#include "ui/app/drops/LocationDropCredits.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class ILocationDropState {
public:
    virtual ~ILocationDropState() = default;
    virtual bool Visible() const = 0;
    virtual void Click() = 0;
    virtual glm::vec3 WorldPosition() const = 0;
    // The preview card's state.
    virtual const hm::ui::ChildState& DropState() const = 0;
};

class LocationDropState final : public hm::ui::ViewState<LocationDropWidget>, public ILocationDropState {
public:
    static constexpr const char* kSourceName = "random_location_drop";

    LocationDropState(hm::ui::ViewReference view, IDropEntities& dropEntities, LocationDropCredits& credits,
                      Velloran::DropSystem::DropController& dropController);

    void InitState() override;

    bool Visible() const override { return visible_.Value(); }
    void Click() override;
    glm::vec3 WorldPosition() const override;
    const hm::ui::ChildState& DropState() const override { return card_; }
    const std::optional<LocationDropEntity>& Drop() const { return drop_; }

private:
    IDropEntities& dropEntities_;
    LocationDropCredits& credits_;
    Velloran::DropSystem::DropController& dropController_;
    std::optional<LocationDropEntity> drop_;
    hm::reactive::Atom<bool> visible_;
    hm::ui::ChildState& card_;
};

class ILocationDropWindowState {
public:
    virtual ~ILocationDropWindowState() = default;
    virtual const hm::ui::ChildState& CardState() const = 0;
    virtual void Close() = 0;
};

// The location drop window (LocationDropWindowWidget): the drop's reward card and a close button.
class LocationDropWindowState final : public hm::ui::ViewState<LocationDropWindowWidget>, public ILocationDropWindowState {
public:
    explicit LocationDropWindowState(hm::ui::ViewReference view);

    const hm::ui::ChildState& CardState() const override { return card_; }
    // Invokes the widget's `Close` if set.
    void Close() override;

private:
    hm::ui::ChildState& card_;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
