#pragma once

#include <string>

namespace Skerrow::Globals {

// What every global variable offers whatever its value type.
class IGlobalVariable {
public:
    virtual ~IGlobalVariable() = default;
    virtual const std::string& CustomKey() const = 0;
};

}  // namespace Skerrow::Globals
