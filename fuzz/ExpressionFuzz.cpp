// Formula texts come from asset data: the lexer, the parser and every typed parser must turn
// any text into a compiled expression or an ExpressionException, and every compiled expression
// must run without undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/expressions/BigDoubleExpressionParser.h"
#include "data/expressions/FloatExpressionParser.h"
#include "data/expressions/IntExpressionParser.h"
#include "data/expressions/Lexer.h"
#include "data/expressions/ProtectedIntExpressionParser.h"
#include "platform/core/Log.h"

namespace {

using namespace Velloran::ExpressionParser;

template <typename TParser>
void CompileAndRun(TParser& parser, std::string_view text, typename TParser::ValueType n) {
    ExpressionContext<typename TParser::ValueType> context;
    context.RegisterVariable("n", [n] { return n; });
    context.RegisterVariable("level", [n] { return n; });
    try {
        // No text cache: it would grow with every input.
        (void)parser.Compile(text, context, false).Evaluate();
        (void)parser.CompilePredicate(text, context, false).Evaluate();
    } catch (const ExpressionException&) {
    }
}

class DropSink final : public hm::core::LogSink {
public:
    void Write(const hm::core::LogRecord&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static DropSink sink;  // big-number division by zero logs by design
    hm::core::Log::AddSink(&sink);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        (void)Tokenize(text);
        (void)BuildProgram(text);
    } catch (const ExpressionException&) {
    }
    CompileAndRun(FloatExpressionParser::Instance(), text, 7.5f);
    CompileAndRun(IntExpressionParser::Instance(), text, -2147483647 - 1);
    CompileAndRun(ProtectedIntExpressionParser::Instance(), text, 2147483647);
    CompileAndRun(BigDoubleExpressionParser::Instance(), text, Skerrow::Numeric::BigDouble(1.5, 300));
    return 0;
}
