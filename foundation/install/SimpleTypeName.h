#pragma once
// The simple name of a C++ type, as messages show it: "AnalyticsModule" for
// Brindlewick::Modules::Analytics::AnalyticsModule (namespaces and template arguments dropped).

#include <string>
#include <typeinfo>

namespace Velloran::Install {

std::string SimpleTypeName(const std::type_info& type);

template <class T>
std::string SimpleTypeName() {
    return SimpleTypeName(typeid(T));
}

}  // namespace Velloran::Install
