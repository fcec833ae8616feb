/*
 * Turns the compiler's RTTI names into readable ones, and gives stateless and stateful widgets
 * their matching element types. CreateElement hands the element a shared_ptr from
 * shared_from_this, so a widget must already be owned by a shared_ptr when it is mounted.
 */
#include "platform/ui/core/Widget.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/ui/core/Element.h"
#include "platform/ui/core/StatefulElement.h"

namespace hm::ui {

namespace {

std::string Demangle(const char* mangled) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // The buffer is malloc-allocated by __cxa_demangle, so it is freed only after the name is
    // copied. On failure the mangled name is returned.
    std::free(demangled);
    return name;
}

}  // namespace

std::string DemangledName(const std::type_info& type) { return Demangle(type.name()); }

std::string DemangledName(std::type_index type) { return Demangle(type.name()); }

std::string Widget::TypeName() const { return DemangledName(typeid(*this)); }

std::shared_ptr<Element> StatelessWidget::CreateElement() { return std::make_shared<ComponentElement>(shared_from_this()); }

std::shared_ptr<Element> StatefulWidget::CreateElement() { return std::make_shared<StatefulElement>(shared_from_this()); }

}  // namespace hm::ui
