/*
 * Fills a canvas scaler's settings from its asset fields, turning the match mode's text into the
 * enum and reporting any other word through the reader.
 */
#include "platform/engine/ui/CanvasScaler.h"

#include "platform/engine/scene/ComponentReader.h"

namespace hm::engine {

void CanvasScaler::Load(ComponentReader& reader) {
    referenceResolution_ = reader.Vec2("referenceResolution", referenceResolution_);
    // The default is a fixed word, while the other two fields pass their current value.
    const std::string mode = reader.String("screenMatchMode", "matchWidthOrHeight");
    if (mode == "matchWidthOrHeight")
        screenMatchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    else if (mode == "expand")
        screenMatchMode_ = ScreenMatchMode::Expand;
    else if (mode == "shrink")
        screenMatchMode_ = ScreenMatchMode::Shrink;
    else
        reader.Fail("screenMatchMode", "must be \"matchWidthOrHeight\", \"expand\" or \"shrink\"");
    matchWidthOrHeight_ = reader.Float("matchWidthOrHeight", matchWidthOrHeight_);
}

}  // namespace hm::engine
