/*
 * Passes the city scene's name to the single-mode load and returns its task.
 */
#include "boot/TemporaryCityLoader.h"

#include "boot/SceneLoading.h"

namespace BWK::Hollowmere::Scripts::Legacy {

hm::tasks::Task<> TemporaryCityLoader::LoadCity() { return LoadSceneSingle(kCityScene); }

}  // namespace BWK::Hollowmere::Scripts::Legacy
