/*
 * Runs the stored factory; an empty reference gives a null view.
 */
#include "platform/ui/views/ViewReference.h"

#include "platform/ui/views/View.h"

namespace hm::ui {

std::unique_ptr<View> ViewReference::CreateView() const { return factory_ ? factory_() : nullptr; }

}  // namespace hm::ui
