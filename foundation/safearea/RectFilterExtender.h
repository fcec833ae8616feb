#pragma once
// A source of insets for the RectFilter on the same object. `LockX` / `LockY` say which axes it
// drives; `ApplyOffset` adds its insets. Enabling or disabling an extender makes the filter
// re-read its extenders and update.

#include "foundation/safearea/SafeAreaOffset.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"

namespace Velloran::SafeArea {

class RectFilter;

class RectFilterExtender : public hm::engine::Component {
public:
    // The RectFilter on the same object, found on first use; null when there is none.
    RectFilter* Filter();

    virtual void ApplyOffset(SafeAreaOffset& insets) = 0;
    virtual bool LockX() const = 0;
    virtual bool LockY() const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh();
    hm::engine::Ref<RectFilter> filter_;
};

}  // namespace Velloran::SafeArea
