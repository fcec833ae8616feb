/*
 * Turns unit rows and accumulated buffs into each unit's parameters, in two passes over one flat
 * table. The first pass converts the rows; the second reads the row that each UnitComponent names
 * and writes the buffed result back into that component. OnAwake must run before OnUpdate, because
 * it creates the filter that the second pass walks.
 */
#include "battle/units/rules/UnitComputeSystem.h"

#include "battle/units/components/UnitComponent.h"
#include "meta/models/units/UnitsModel.h"
#include "platform/core/Exceptions.h"
#include "platform/ecs/World.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units {

using Components::UnitComponent;
using Components::UnitParameters;

UnitComputeSystem::UnitComputeSystem(Setup setup) : units_(setup.units) {
    if (!units_) throw hm::core::ArgumentNullException("[UnitComputeSystem] units");
}

void UnitComputeSystem::OnAwake() {
    unitFilter_ = &World().With<UnitComponent>().Build();
    // Filled with elements, not merely reserved, because the update writes by index and takes
    // size() as its bound.
    unitDefArray_.assign(kInitialRows, UnitParameters{});
}

void UnitComputeSystem::OnUpdate(float) {
    const std::vector<Code::Units::UnitModel*>& models = units_->Values();
    // Rebuilt below anyway: only the length matters.
    if (unitDefArray_.size() < models.size()) unitDefArray_.assign(models.size(), UnitParameters{});
    // The slot is the model's own Index(), not its place in the list, so each index must lie below
    // the array's length.
    for (const Code::Units::UnitModel* model : models)
        unitDefArray_[static_cast<size_t>(model->Index())] = UnitParameters::FromUnitModel(*model);

    const UnitParameters* base = unitDefArray_.data();
    const size_t rows = unitDefArray_.size();
    unitFilter_->ForEach<UnitComponent>([base, rows](UnitComponent& unit) {
        // Cannot be out of range while the table does not shrink; a unit from elsewhere is left alone.
        const auto row = static_cast<size_t>(unit.unitTypeIndex);
        // A negative index would become a huge size_t in the cast, so this one test covers both
        // ends.
        if (row >= rows) return;
        // Starts from the base row, not from the last result, so buffs do not compound from frame
        // to frame. With base 100, multiplier 1.5 and additive 20 the result is 170; adding first
        // would give 180.
        unit.parameters = UnitParameters::Add(UnitParameters::Multiply(base[row], unit.buffParametersMultiplier),
                                              unit.buffParametersAdditive);
    });
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems::Units
