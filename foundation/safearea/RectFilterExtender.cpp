/*
 * Passes enabling and disabling on to the filter of the same object. Refresh re-reads the extender
 * list before updating, since UpdateRect alone would go on using the cached list.
 */
#include "foundation/safearea/RectFilterExtender.h"

#include "foundation/safearea/RectFilter.h"
#include "platform/engine/scene/SceneObject.h"

namespace Velloran::SafeArea {

RectFilter* RectFilterExtender::Filter() {
    if (!filter_) filter_ = GetComponent<RectFilter>();
    return filter_.Get();
}

void RectFilterExtender::Refresh() {
    if (RectFilter* filter = Filter()) {
        filter->RefreshExtenders();
        filter->UpdateRect();
    }
}

void RectFilterExtender::OnEnable() { Refresh(); }
void RectFilterExtender::OnDisable() { Refresh(); }

}  // namespace Velloran::SafeArea
