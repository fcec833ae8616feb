#pragma once
// The backend without a window: every frame lasts `FrameTime()` (1/60 s unless set), nothing is
// drawn or waited for, input comes only from what tests feed into `Input`, and sound goes to a
// silent device that records what it was asked to play.

#include "platform/engine/Backend.h"

namespace hm::engine {

class HeadlessBackend final : public IBackend {
public:
    static constexpr double kDefaultFrameTime = 1.0 / 60.0;  // seconds

    explicit HeadlessBackend(double frameTime = kDefaultFrameTime) : frameTime_(frameTime) {}

    double FrameTime() const { return frameTime_; }
    void SetFrameTime(double seconds) { frameTime_ = seconds; }

    std::string Name() const override { return "headless"; }
    bool IsHeadless() const override { return true; }
    void Attach(Engine&) override {}
    void Detach(Engine&) override {}
    double BeginFrame(Engine&) override { return frameTime_; }
    bool PumpEvents(Engine&) override { return true; }
    void BeginRender(Engine&) override {}
    void Present(Engine&) override {}
    std::unique_ptr<IAudioDevice> CreateAudioDevice() override;

private:
    double frameTime_;
};

}  // namespace hm::engine
