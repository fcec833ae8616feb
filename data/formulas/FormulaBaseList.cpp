/*
 * Rethrows a compile failure with the formula's kind, text and, unless empty, name in front, as
 * in: Price 'x' cannot compile "1 +": Unexpected end of expression.
 */
#include "data/formulas/FormulaBaseList.h"

namespace Brindlewick::QVF {

void ThrowFormulaCompileError(const char* kind, const std::string& name, const std::string& text,
                              const Velloran::ExpressionParser::ExpressionException& reason) {
    std::string message = kind;
    if (!name.empty()) message += " '" + name + "'";
    message += " cannot compile \"" + text + "\": " + reason.what();
    throw Velloran::ExpressionParser::ExpressionException(message);
}

}  // namespace Brindlewick::QVF
