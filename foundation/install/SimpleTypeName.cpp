/*
 * Demangles a type's name through the C++ ABI and trims it to the last identifier.
 */
#include "foundation/install/SimpleTypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Velloran::Install {

std::string SimpleTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Drop template arguments first: their own namespaces contain "::" too.
    if (const size_t open = name.find('<'); open != std::string::npos) name.erase(open);
    // "A::B<C::D>" is "A::B" by now and becomes "B".
    if (const size_t colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

}  // namespace Velloran::Install
