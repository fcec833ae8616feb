#pragma once
// Rebuilds every unit's effective combat parameters each frame: first the base parameters of
// each unit row, once per row, into a flat array indexed by row index (the model getters are
// cached reactive values, so an unchanged model costs a cached read); then, per unit,
//
//   parameters = Add(Multiply(base[unitTypeIndex], buffParametersMultiplier), buffParametersAdditive)
//
// overwriting the whole record. A unit spawned after this system ran in a frame keeps all-zero
// parameters until the next frame. Main thread only; allocates only when the table has more rows
// than the array.

#include <vector>

#include "battle/units/components/UnitParameters.h"
#include "platform/ecs/Filter.h"
#include "platform/ecs/System.h"

namespace BWK::Hollowmere::ECS::Code::Units {
class UnitsModel;
}

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units {

class UnitComputeSystem final : public hm::ecs::UpdateSystem {
public:
    static constexpr size_t kInitialRows = 16;

    struct Setup {
        Code::Units::UnitsModel* units = nullptr;  // required
    };

    // Throws ArgumentNullException without the unit table model.
    explicit UnitComputeSystem(Setup setup);

    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

    // The base parameters of each row, as of the last update.
    const std::vector<Components::UnitParameters>& UnitDefArray() const { return unitDefArray_; }

private:
    Code::Units::UnitsModel* units_;
    hm::ecs::Filter* unitFilter_ = nullptr;
    std::vector<Components::UnitParameters> unitDefArray_;
};

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units
