/*
 * Reads a text's fields from its asset, passing each current value as the fallback.
 */
#include "platform/engine/render/WorldText.h"

#include "platform/engine/scene/ComponentReader.h"

namespace hm::engine {

void WorldText::Load(ComponentReader& reader) {
    text_ = reader.String("text", text_);
    color_ = reader.Color("color", color_);
    pixelSize_ = reader.Float("pixelSize", pixelSize_);
    // Negated so NaN fails too, which `<= 0` would miss.
    if (!(pixelSize_ > 0.0f)) reader.Fail("pixelSize", "a text needs a size above 0 pixels");
    pixelOffset_ = reader.Vec2("pixelOffset", pixelOffset_);
}

}  // namespace hm::engine
