#pragma once
// Where the UI installer modules find the view templates their assets name: the run's template
// library (the one the boot reads assets/views from). A module field whose name ends in "View"
// holds a template name; the module resolves it in its Install.
//
//   UiViewTemplates::Set(&library);          // the boot, before the composition root installs
//   hm::ui::ViewTemplatePtr view = UiViewTemplates::Get("CurrencyLimitedView");
//
// `Get` throws InvalidOperationException "No view templates for the UI modules" before `Set`,
// and the library's not-found error for a missing template. Main thread only.

#include <string_view>

#include "platform/ui/views/TemplateLibrary.h"
#include "platform/ui/views/ViewTemplate.h"

namespace BWK::Hollowmere::UI::Code {

class UiViewTemplates {
public:
    // Not owned; null forgets it (tests, shut-down).
    static void Set(hm::ui::TemplateLibrary* library);
    static hm::ui::ViewTemplatePtr Get(std::string_view name);
};

}  // namespace BWK::Hollowmere::UI::Code
