/*
 * Keeps one process-wide pointer to a library it does not own; Set replaces it, and Get checks it
 * for null before each lookup.
 */
#include "ui/app/modules/UiViewTemplates.h"

#include "platform/core/Exceptions.h"

namespace BWK::Hollowmere::UI::Code {
namespace {

hm::ui::TemplateLibrary* library = nullptr;

}  // namespace

void UiViewTemplates::Set(hm::ui::TemplateLibrary* templates) { library = templates; }

hm::ui::ViewTemplatePtr UiViewTemplates::Get(std::string_view name) {
    if (!library) throw hm::core::InvalidOperationException("No view templates for the UI modules");
    return library->Get(name);
}

}  // namespace BWK::Hollowmere::UI::Code
