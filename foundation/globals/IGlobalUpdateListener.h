#pragma once

namespace Skerrow::Globals {

// Something that waits in the frame-end dispatch list: a global variable or event.
class IGlobalUpdateListener {
public:
    virtual ~IGlobalUpdateListener() = default;
    virtual void OnFrameEnd() = 0;
};

}  // namespace Skerrow::Globals
