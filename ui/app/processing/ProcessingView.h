#pragma once
// The processing popup's view (template "ProcessingView"): it shows no data, only applies the
// preset "Default" of its style slot "style" at each render.

#include <memory>

#include "platform/ui/views/View.h"
#include "ui/app/processing/ProcessingState.h"

namespace Velloran::StyleComponents {
class ViewStyleSet;
}

namespace BWK::Hollowmere::UI::Code::Views {

class ProcessingView final : public hm::ui::ViewOf<Widgets::ProcessingState> {
public:
    static constexpr const char* kTemplateName = "ProcessingView";

    ProcessingView();
    ~ProcessingView() override;

protected:
    void Awake() override;
    void Render(Widgets::ProcessingState& state) override;

private:
    std::unique_ptr<Velloran::StyleComponents::ViewStyleSet> styles_;
};

}  // namespace BWK::Hollowmere::UI::Code::Views
