#pragma once
// The game's time scale as the advertising facade pauses it: 0 freezes scaled game time, 1 is
// normal speed. The engine's `Time` offers exactly these two calls; the facade takes this small
// interface so it does not need the engine to be running (tests, tools).

namespace Brindlewick::Modules::Advertising {

class ITimeScale {
public:
    virtual ~ITimeScale() = default;
    virtual float TimeScale() const = 0;
    virtual void SetTimeScale(float scale) = 0;
};

}  // namespace Brindlewick::Modules::Advertising
