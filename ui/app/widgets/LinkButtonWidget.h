#pragma once
// A scene object that opens a web address when tapped: the object is its own button (it needs a
// collider to be tapped); a tap asks the platform to open `androidURL` (the
// device's browser or store app). An empty address does nothing; `iosURL` is kept for the asset's
// sake and never read on this platform.
//
//   {"type": "LinkButtonWidget", "androidURL": "https://...", "iosURL": ""}

#include <string>

#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/SceneObject.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class LinkButtonWidget final : public hm::engine::Component {
public:
    static constexpr const char* kTypeName = "LinkButtonWidget";

    void OnClick();
    const std::string& AndroidURL() const { return androidURL_; }
    void SetAndroidURL(std::string url) { androidURL_ = std::move(url); }

    void Load(hm::engine::ComponentReader& reader) override;

protected:
    void OnMouseUpAsButton() override;

private:
    std::string androidURL_;
    std::string iosURL_;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
