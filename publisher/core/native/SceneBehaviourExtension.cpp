/*
 * Cuts a type's demangled name down to what follows its last "::".
 */
#include "publisher/core/native/SceneBehaviourExtension.h"

#include "platform/ui/core/Widget.h"

namespace Quenmark {

std::string SceneBehaviourExtension::TypeName(const std::type_info& type) {
    const std::string full = hm::ui::DemangledName(type);
    const size_t colon = full.rfind("::");
    // Without a "::" the full name is returned.
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

}  // namespace Quenmark
