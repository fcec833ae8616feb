#pragma once
// The expression package's one failure: a formula that does not compile (bad syntax, a number
// its value type cannot hold, an unknown name, a wrong argument count) or a variable registered
// twice. The messages are the package's own: "Variable 'x' not defined", "Unknown name",
// "Wrong parameters count", "Variable x already registered".

#include "platform/core/Exceptions.h"

namespace Velloran::ExpressionParser {

class ExpressionException : public hm::core::Exception {
public:
    using hm::core::Exception::Exception;
};

}  // namespace Velloran::ExpressionParser
