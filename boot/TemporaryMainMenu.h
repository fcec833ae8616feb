#pragma once
// TEMPORARY: the root widget of the app until the app flow is built — an empty main menu that
// shows the game's title from the view template "TemporaryMainMenu" (assets/views). Remove it
// when the app flow becomes the root widget.

#include <memory>

#include "platform/ui/core/Widget.h"
#include "platform/ui/views/ViewTemplate.h"

namespace BWK::Hollowmere::Scripts::Legacy {

class TemporaryMainMenu final : public hm::ui::StatefulWidget {
public:
    static constexpr const char* kTemplateName = "TemporaryMainMenu";
    static constexpr const char* kTitle = "Hollowmere";

    explicit TemporaryMainMenu(hm::ui::ViewTemplatePtr view) : view_(std::move(view)) {}
    std::unique_ptr<hm::ui::State> CreateState() override;

private:
    hm::ui::ViewTemplatePtr view_;
};

}  // namespace BWK::Hollowmere::Scripts::Legacy
