/*
 * Calls both listener lists of a PersistentEvent, guarding each call separately.
 */
#include "battle/units/components/PersistentEvent.h"

#include <exception>

#include "platform/core/Log.h"

namespace BWK::Hollowmere::ECS::Code::Simulation {

void PersistentEvent::Invoke() const {
    for (const auto* listeners : {&persistent_, &runtime_}) {
        for (const Listener& listener : *listeners) {
            try {
                // Calling an empty std::function would throw, so an empty listener is skipped and
                // nothing is logged.
                if (listener) listener();
            } catch (const std::exception& error) {
                hm::core::Log::Exception(error);
            }
        }
    }
}

}  // namespace BWK::Hollowmere::ECS::Code::Simulation
