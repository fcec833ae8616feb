#include "boot/TemporaryMainMenu.h"

#include "platform/ui/views/View.h"
#include "platform/ui/views/ViewContext.h"
#include "platform/ui/views/ViewReference.h"
#include "platform/ui/views/ViewState.h"

namespace BWK::Hollowmere::Scripts::Legacy {
namespace {

class MenuState final : public hm::ui::ViewState<TemporaryMainMenu> {
public:
    using ViewState::ViewState;
};

class MenuView final : public hm::ui::ViewOf<MenuState> {
protected:
    void Render(MenuState&) override { Context().TrySetString("title", TemporaryMainMenu::kTitle); }
};

}  // namespace

std::unique_ptr<hm::ui::State> TemporaryMainMenu::CreateState() {
    return std::make_unique<MenuState>(hm::ui::ViewReference::Of<MenuView>(view_));
}

}  // namespace BWK::Hollowmere::Scripts::Legacy
