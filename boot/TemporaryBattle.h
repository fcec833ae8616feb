#pragma once
// TEMPORARY: stands in for the level start and the main loop's battle part until the app flow
// is built. `Play` loads the practice battle (the scene "Empty", then "Battlefield_Practice"),
// fills the energy as a location load does, clears cityLoaded and levelLoaded (no campaign level:
// the root flow's main loop leaves the practice alone), waits for the level's first update
// (unitWasSpawned), sets levelRunning, waits for levelCompleted, loads the city again and reports
// "won" or "time over".
// `TemporaryBattlePlacement`, a component of that scene, requests its listed defenders when the
// scene starts, standing in for the spawn points:
//
//   {"type": "TemporaryBattlePlacement", "units": [{"unitType": "Civilian", "position": [0, 0, 6]}]}
//
// Remove both when the level-start flow, the spawn points and the main loop exist.

#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/scene/Component.h"
#include "platform/tasks/Task.h"

namespace BWK::Hollowmere::Scripts::Legacy {

class TemporaryBattle {
public:
    static constexpr const char* kScene = "Battlefield_Practice";

    // `report` is told each step ("Battle: ..."); the task ends with the level.
    static hm::tasks::Task<> Play(std::function<void(const std::string&)> report);
};

class TemporaryBattlePlacement final : public hm::engine::Component {
public:
    void Load(hm::engine::ComponentReader& reader) override;

protected:
    void Start() override;

private:
    struct Unit {
        std::string unitType;
        glm::vec3 position{0.0f};
    };
    std::vector<Unit> units_;
};

}  // namespace BWK::Hollowmere::Scripts::Legacy
