#pragma once
// The state of a unit drop's pickup marker (DropWidget). When it starts it copies the drop entity
// with the widget's id; in the autoplay mode (`autoWatchAd`) it then takes the drop at once.
// `TakeDrop` asks the root flow for the unit drop flow; a marker whose entity is gone (a stale id)
// does nothing and says so, rather than queue an empty reward.

#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "foundation/globals/GlobalVariables.h"
#include "platform/ui/views/ViewState.h"
#include "ui/app/drops/DropWidgets.h"
#include "ui/app/drops/IDropEntities.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class IDropState {
public:
    virtual ~IDropState() = default;
    virtual void TakeDrop() = 0;
    virtual glm::vec3 WorldPosition() const = 0;
    virtual std::string Style() const = 0;
};

class DropState final : public hm::ui::ViewState<DropWidget>, public IDropState {
public:
    static constexpr const char* kAdvertStyle = "Default";  // the reward needs an advert
    static constexpr const char* kFreeStyle = "Event";

    DropState(hm::ui::ViewReference view, Skerrow::Globals::GlobalVariableBool& autoWatchAd, IDropEntities& dropEntities);

    void InitState() override;

    void TakeDrop() override;
    glm::vec3 WorldPosition() const override;
    std::string Style() const override;
    // The copied entity; none when no drop had the widget's id.
    const std::optional<UnitDropEntity>& Drop() const { return drop_; }

private:
    Skerrow::Globals::GlobalVariableBool& autoWatchAd_;
    IDropEntities& dropEntities_;
    std::optional<UnitDropEntity> drop_;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
