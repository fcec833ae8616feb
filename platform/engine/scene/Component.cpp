/*
 * Stores a component's enabled flag and works out its type name. A change of the flag reaches the
 * object's Lifecycle only while the object has one and is active in the hierarchy; otherwise the
 * flag is just kept.
 */
#include "platform/engine/scene/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/engine/scene/Lifecycle.h"
#include "platform/engine/scene/SceneObject.h"

namespace hm::engine {

Transform& Component::GetTransform() const { return object_->GetTransform(); }

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!object_) return;
    if (Lifecycle* life = object_->LiveLifecycle(); life && object_->ActiveInHierarchy())
        life->ComponentEnabledChanged(*this);
}

void Component::Load(ComponentReader&) {}

const std::string& Component::TypeName() const {
    if (typeName_.empty()) {
        // The dynamic type is named, not Component. ComponentRegistry::Create fills typeName_
        // beforehand, so this runs for components made elsewhere, until the name is cached.
        const char* mangled = typeid(*this).name();
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                         std::free);
        typeName_ = status == 0 && demangled ? demangled.get() : mangled;
    }
    return typeName_;
}

}  // namespace hm::engine
