#pragma once
// TEMPORARY: stands in for the location module until it is built. Loads the standard city scene
// by name, directly, with no empty scene first; the boot awaits it. Remove it when the location
// module loads the city.

#include "platform/tasks/Task.h"

namespace BWK::Hollowmere::Scripts::Legacy {

class TemporaryCityLoader {
public:
    static constexpr const char* kCityScene = "City_Standard";

    static hm::tasks::Task<> LoadCity();
};

}  // namespace BWK::Hollowmere::Scripts::Legacy
