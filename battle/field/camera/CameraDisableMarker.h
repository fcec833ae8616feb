#pragma once
// A tag: while any entity of the default world carries it, the world camera is off. The overlay
// screens add one while an opaque overlay covers the whole screen; the camera's switch-off system
// reads it. It lives with the camera, below the screens that set it.

namespace BWK::Hollowmere::ECS::Code::Camera {

struct CameraDisableMarker {};

}  // namespace BWK::Hollowmere::ECS::Code::Camera
