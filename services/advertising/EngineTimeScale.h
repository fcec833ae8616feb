#pragma once
// The engine's time scale (`hm::engine::Time`) as the advertising facade pauses it. Throws
// InvalidOperationException when no engine runs.

#include "platform/engine/Engine.h"
#include "services/advertising/ITimeScale.h"

namespace Brindlewick::Modules::Advertising {

class EngineTimeScale final : public ITimeScale {
public:
    float TimeScale() const override { return hm::engine::Engine::Instance().GetTime().TimeScale(); }
    void SetTimeScale(float scale) override { hm::engine::Engine::Instance().GetTime().SetTimeScale(scale); }
};

}  // namespace Brindlewick::Modules::Advertising
