#pragma once
// The page a root-flow route shows while its screen is not built yet: the screen's name, the
// warning "Screen '<Name>' is not built yet" logged once per mount, and a "continueButton" that
// calls `OnContinue` (as a rule, popping the route). View template "RoutePlaceholderView".

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/core/Widget.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class RoutePlaceholderPage final : public hm::ui::StatefulWidget {
public:
    static constexpr const char* kTemplateName = "RoutePlaceholderView";

    explicit RoutePlaceholderPage(std::string screen) : Screen(std::move(screen)) {}
    std::unique_ptr<hm::ui::State> CreateState() override;

    std::string Screen;
    std::function<void()> OnContinue{};  // may be empty
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
