/*
 * Demangles a type's name through the C++ ABI, then either turns each "::" into a dot or keeps
 * only the last part of the name.
 */
#include "foundation/drops/DropTypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Velloran::DropSystem {
namespace {

std::string Demangled(std::type_index type) {
    int status = 0;
    // __cxa_demangle allocates with malloc, hence std::free as the deleter. On failure the raw
    // type.name() is returned.
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && text ? std::string(text.get()) : std::string(type.name());
}

std::string WithoutTemplateArguments(const std::string& name) {
    const size_t open = name.find('<');
    return open == std::string::npos ? name : name.substr(0, open);
}

}  // namespace

std::string FullTypeName(std::type_index type) {
    std::string name = Demangled(type);
    std::string dotted;
    dotted.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            dotted += '.';
            ++i;
        } else {
            dotted += name[i];
        }
    }
    return dotted;
}

std::string SimpleTypeName(std::type_index type) {
    // Template arguments go first, or the search for the last "::" could land inside them:
    // "A::Box<B::C>" is cut to "A::Box", then "Box".
    const std::string name = WithoutTemplateArguments(Demangled(type));
    const size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace Velloran::DropSystem
