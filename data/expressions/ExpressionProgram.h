#pragma once
// A formula text parsed into its expression tree and flattened into a stack program, before any
// value type is involved: numbers are still texts and variables still names. The typed parser
// (`ExpressionParserBase`) turns the numbers into values and the context binds the names.
//
// Grammar, lowest precedence first (all binary operators left-associative except "^"):
//   or      := and { "OR" and }
//   and     := compare { "AND" compare }
//   compare := sum { ("=" | "!=" | "<" | "<=" | ">" | ">=") sum }
//   sum     := product { ("+" | "-") product }
//   product := unary { ("*" | "/" | "%") unary }
//   unary   := "-" unary | power
//   power   := primary [ "^" unary ]          right-associative; -2^2 is -(2^2), 2^-1 is allowed
//   primary := number | "TRUE" | "FALSE" | name | function "(" args ")" | "(" or ")"
// Functions: NOT(x); MIN(x, ...) and MAX(x, ...) with at least one argument; IF(c1, r1, ...,
// default) with an odd count of at least three, evaluating only the branch it takes. AND and
// OR evaluate their right side only when the left does not decide. Names are case-sensitive.
// Nesting deeper than `MaxDepth` is refused so that no text can exhaust the stack.
// Throws `ExpressionException`; "Unknown name" for a call of anything but the four functions,
// "Wrong parameters count" for a call with the wrong number of arguments.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Velloran::ExpressionParser {

enum class OpCode : std::uint8_t {
    Constant,      // push constants[operand]
    Variable,      // push variables[operand]()
    Negate,
    Add,
    Sub,
    Mul,
    Div,
    Mod,
    Pow,
    Equal,
    NotEqual,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    Not,           // replace top by False when true, else True
    ToBool,        // replace top by True when true, else False
    Min,           // pop b; top = b < top ? b : top
    Max,           // pop b; top = b > top ? b : top
    Jump,          // continue at operand
    JumpIfFalse,   // pop; continue at operand when false
    AndJump,       // top false: replace by False, continue at operand; else pop
    OrJump,        // top true: replace by True, continue at operand; else pop
};

// Where a binary operator finds its right operand: popped from the stack, or (fused, saving
// a push) read straight from constants[operand] or variables[operand]().
enum class Operand : std::uint8_t { Stack, Constant, Variable };

struct Instruction {
    OpCode op;
    Operand right = Operand::Stack;
    std::uint32_t operand = 0;
};

enum class LiteralKind : std::uint8_t { Number, True, False };

struct Literal {
    LiteralKind kind = LiteralKind::Number;
    std::string text;  // the number's text
};

struct ExpressionProgram {
    static constexpr int MaxDepth = 200;

    std::vector<Instruction> code;
    std::vector<Literal> literals;       // Constant operands, one per occurrence
    std::vector<std::string> variables;  // Variable operands, each name once
    std::uint32_t maxStack = 0;          // values on the stack at most while running
};

std::shared_ptr<const ExpressionProgram> BuildProgram(std::string_view text);

}  // namespace Velloran::ExpressionParser
