#pragma once
// A small behaviour that a view runs on nodes of its template (blinking, press scaling, link
// clicks, click sounds): view templates hold no components, so the view owns these, enables
// them (`SetEnabled(true)` runs OnEnable, and Start the first time) and steps them from its
// per-frame update with the frame time it wants them to follow. A disabled behaviour is not
// stepped. Behaviours start disabled.

namespace Plugins::Vantor {

class ViewBehaviour {
public:
    ViewBehaviour() = default;
    virtual ~ViewBehaviour() = default;
    ViewBehaviour(const ViewBehaviour&) = delete;
    ViewBehaviour& operator=(const ViewBehaviour&) = delete;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) {
        if (enabled == enabled_) return;
        enabled_ = enabled;
        if (!enabled) {
            OnDisable();
            return;
        }
        OnEnable();
        if (!started_) {
            started_ = true;
            Start();
        }
    }
    // One frame of `deltaTime` seconds; nothing while disabled.
    void Step(float deltaTime) {
        if (enabled_) Update(deltaTime);
    }

protected:
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update(float deltaTime) { (void)deltaTime; }
    virtual void OnDisable() {}

private:
    bool enabled_ = false;
    bool started_ = false;
};

}  // namespace Plugins::Vantor
