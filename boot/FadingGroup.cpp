/*
 * Takes the starting alpha through `SetAlpha`, so an asset value of 1.5 becomes 1.
 */
#include "boot/FadingGroup.h"

#include "platform/engine/scene/ComponentReader.h"

namespace BWK::Hollowmere::Scripts::Legacy {

void FadingGroup::Load(hm::engine::ComponentReader& reader) { SetAlpha(reader.Float("alpha", 1.0f)); }

}  // namespace BWK::Hollowmere::Scripts::Legacy
