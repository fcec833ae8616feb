#pragma once
// The screen the game draws on: size in pixels, dots per inch and the safe area (the part clear
// of notches and rounded corners). The desktop backend keeps it in step with the window;
// headless runs and tests set it. Until a safe area is set it is the whole screen, and it follows
// the screen's size. Screen coordinates are pixels with (0, 0) at the lower-left corner.

#include "platform/engine/Rect.h"

namespace hm::engine {

class Screen {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;
    static constexpr float kDefaultDpi = 96.0f;

    int Width() const { return width_; }
    int Height() const { return height_; }
    float Dpi() const { return dpi_; }
    Rect SafeArea() const { return safeAreaSet_ ? safeArea_ : FullArea(); }
    Rect FullArea() const { return Rect{0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)}; }

    // Sizes below 1 pixel are taken as 1.
    void SetSize(int width, int height);
    void SetDpi(float dpi) { dpi_ = dpi; }
    void SetSafeArea(Rect area);
    // Back to following the whole screen.
    void ClearSafeArea() { safeAreaSet_ = false; }

private:
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
    float dpi_ = kDefaultDpi;
    Rect safeArea_;
    bool safeAreaSet_ = false;
};

}  // namespace hm::engine
