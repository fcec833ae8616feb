/*
 * Passes each late update and its own disposal on to the grid it was built with; the grid is held
 * by plain pointer and must still exist when Dispose runs.
 */
#include "battle/units/grid/QuadrantLateSystem.h"

#include "battle/units/grid/QuadrantSystem.h"
#include "platform/core/Exceptions.h"

namespace BWK::Hollowmere::ECS::Code::Simulation::Systems {

QuadrantLateSystem::QuadrantLateSystem(Setup setup) : quadrantSystem_(setup.quadrantSystem) {
    if (!quadrantSystem_) throw hm::core::ArgumentNullException("[QuadrantLateSystem] quadrantSystem");
}

void QuadrantLateSystem::OnUpdate(float) { quadrantSystem_->OnLateUpdate(); }

void QuadrantLateSystem::Dispose() { quadrantSystem_->OnLateDispose(); }

}  // namespace BWK::Hollowmere::ECS::Code::Simulation::Systems
