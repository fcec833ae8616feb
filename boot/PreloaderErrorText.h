#pragma once
// The error of a stopped boot, kept on the preloader: when a step throws, the boot adds one to
// the "PRELOADER" object with the text it logged ("Boot stopped at step '<step>': <error>"), so
// the player sees why the game does not go on. Made with a panel and the view template
// "PreloaderError" (assets/views: a text node "message" showing the variable "message"), it also
// shows the text there for as long as the component lives; made without, it only keeps it.
//
//   components.Register(PreloaderErrorText::kTypeName, [&] {
//       return std::make_unique<PreloaderErrorText>(ui.AddPanel(), views.Get(PreloaderErrorText::kTemplateName));
//   });
//
// Main thread only.

#include <string>

#include "platform/engine/scene/Component.h"
#include "platform/reactive/Lifetime.h"
#include "platform/ui/views/ViewTemplate.h"

namespace hm::ui {
class ViewPanel;
}

namespace BWK::Hollowmere::Scripts::Legacy {

class PreloaderErrorText final : public hm::engine::Component {
public:
    static constexpr const char* kTypeName = "PreloaderErrorText";
    static constexpr const char* kTemplateName = "PreloaderError";
    static constexpr const char* kMessage = "message";

    PreloaderErrorText() = default;
    // `panel` must outlive the component; a null `view` shows nothing.
    PreloaderErrorText(hm::ui::ViewPanel& panel, hm::ui::ViewTemplatePtr view)
        : panel_(&panel), view_(std::move(view)) {}
    ~PreloaderErrorText() override;

    const std::string& Text() const { return text_; }
    // Keeps `text` and shows it in place of any earlier one.
    void SetText(std::string text);

protected:
    void OnDestroy() override;

private:
    hm::ui::ViewPanel* panel_ = nullptr;
    hm::ui::ViewTemplatePtr view_;
    hm::reactive::LifetimeController shown_;
    std::string text_;
};

}  // namespace BWK::Hollowmere::Scripts::Legacy
