#pragma once
// The reward drops lying on the battlefield, as the drop markers read them: the unit drops left
// by killed units (DropComponent) and the location drops (LocationDropComponent), each found by
// its id (a GUID text). The battle's death-drop systems own the entities; the adapter over the
// default world comes with them.

#include <optional>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "foundation/drops/Drop.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

struct UnitDropEntity {
    std::string guid{};
    glm::vec3 worldPosition{0.0f};
    Velloran::DropSystem::Drop drop;
    bool watchAd = false;  // the reward needs a rewarded advert
    std::string dropName{};
};

struct LocationDropEntity {
    std::string guid{};
    glm::vec3 worldPosition{0.0f};
    Velloran::DropSystem::Drop drop;
};

class IDropEntities {
public:
    virtual ~IDropEntities() = default;
    // The first unit drop with that id; none when there is none.
    virtual std::optional<UnitDropEntity> FindUnitDrop(std::string_view guid) const = 0;
    // Marks every unit drop with that id as opened (its entity is removed in the next update).
    virtual void MarkUnitDropOpened(std::string_view guid) = 0;
    virtual std::optional<LocationDropEntity> FindLocationDrop(std::string_view guid) const = 0;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
