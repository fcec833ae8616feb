#pragma once
// A formula compiled against a context: the typed program of its text plus the variable
// callbacks it reads. Running it performs every arithmetic and logical step through the typed
// parser, so the parser alone decides the value type's rules. Copyable; running allocates
// nothing unless the formula nests more than `InlineStack` values deep.
//
// The parser must outlive the expression (the shared `Instance` of each parser lives for the
// run). Main thread only, like the parsers.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "data/expressions/ExpressionProgram.h"

namespace Velloran::ExpressionParser {

// A program with its numbers read by one parser; shared by every compilation of its text.
template <typename T>
struct TypedProgram {
    std::shared_ptr<const ExpressionProgram> program;
    std::vector<T> constants;  // per literal, in literal order
};

template <typename TParser>
class CompiledExpression {
public:
    using T = typename TParser::ValueType;
    static constexpr std::uint32_t InlineStack = 32;
    static_assert(std::is_trivially_destructible_v<T> && std::is_trivially_copyable_v<T>,
                  "the evaluation stack holds raw values");

    CompiledExpression(const TParser& parser, std::shared_ptr<const TypedProgram<T>> program,
                       std::vector<std::function<T()>> variables)
        : parser_(&parser), program_(std::move(program)), variables_(std::move(variables)) {}

    T Evaluate() const {
        if (program_->program->maxStack <= InlineStack) {
            Slot stack[InlineStack];
            return Run(stack);
        }
        std::unique_ptr<Slot[]> stack(new Slot[program_->program->maxStack]);
        return Run(stack.get());
    }

private:
    union Slot {
        Slot() {}
        T value;
    };

    // The right operand of a binary operator; one popped from the stack leaves `top` at the left.
    T RightOperand(Instruction instruction, Slot*& top) const {
        switch (instruction.right) {
            case Operand::Constant: return program_->constants[instruction.operand];
            case Operand::Variable: return variables_[instruction.operand]();
            case Operand::Stack: break;
        }
        --top;
        return top[1].value;
    }

    // Threaded dispatch through labels as values (GCC and Clang): one indirect jump per
    // operation, which the branch predictor learns far better than one shared switch.
    T Run(Slot* stack) const {
        static void* const kTargets[] = {
            &&Constant, &&Variable, &&Negate,  &&Add,    &&Sub,    &&Mul,        &&Div,   &&Mod,
            &&Pow,      &&Equal,    &&NotEqual, &&Less,  &&LessEqual, &&Greater, &&GreaterEqual,
            &&Not,      &&ToBool,   &&Min,     &&Max,    &&Jump,   &&JumpIfFalse, &&AndJump, &&OrJump};
        static_assert(sizeof kTargets / sizeof kTargets[0] == static_cast<size_t>(OpCode::OrJump) + 1,
                      "one target per operation, in OpCode order");
        const TParser& p = *parser_;
        const Instruction* const code = program_->program->code.data();
        const Instruction* const end = code + program_->program->code.size();
        const T* const constants = program_->constants.data();
        const Instruction* next = code;
        Instruction instruction;
        Slot* top = stack - 1;  // the topmost value

#define HM_NEXT                                        \
    if (next == end) return stack[0].value;            \
    instruction = *next++;                             \
    goto* kTargets[static_cast<size_t>(instruction.op)]
#define HM_BINARY(OP, CALL)                                \
    OP : {                                                 \
        const T right = RightOperand(instruction, top);    \
        top->value = p.CALL(top->value, right);            \
    }                                                      \
    HM_NEXT;

        HM_NEXT;
    Constant:
        (++top)->value = constants[instruction.operand];
        HM_NEXT;
    Variable:
        (++top)->value = variables_[instruction.operand]();
        HM_NEXT;
    Negate:
        top->value = p.Negate(top->value);
        HM_NEXT;
        HM_BINARY(Add, Add)
        HM_BINARY(Sub, Sub)
        HM_BINARY(Mul, Mul)
        HM_BINARY(Div, Div)
        HM_BINARY(Mod, Mod)
        HM_BINARY(Pow, Pow)
        HM_BINARY(Equal, Equal)
        HM_BINARY(NotEqual, NotEqual)
        HM_BINARY(Less, LessThan)
        HM_BINARY(LessEqual, LessThanOrEqual)
        HM_BINARY(Greater, GreaterThan)
        HM_BINARY(GreaterEqual, GreaterThanOrEqual)
    Not:
        top->value = p.IsTrue(top->value) ? p.False() : p.True();
        HM_NEXT;
    ToBool:
        top->value = p.IsTrue(top->value) ? p.True() : p.False();
        HM_NEXT;
    Min:
        if (p.IsTrue(p.LessThan(top->value, top[-1].value))) top[-1].value = top->value;
        --top;
        HM_NEXT;
    Max:
        if (p.IsTrue(p.GreaterThan(top->value, top[-1].value))) top[-1].value = top->value;
        --top;
        HM_NEXT;
    Jump:
        next = code + instruction.operand;
        HM_NEXT;
    JumpIfFalse:
        if (!p.IsTrue((top--)->value)) next = code + instruction.operand;
        HM_NEXT;
    AndJump:
        if (p.IsTrue(top->value)) {
            --top;
        } else {
            top->value = p.False();
            next = code + instruction.operand;
        }
        HM_NEXT;
    OrJump:
        if (p.IsTrue(top->value)) {
            top->value = p.True();
            next = code + instruction.operand;
        } else {
            --top;
        }
        HM_NEXT;
#undef HM_BINARY
#undef HM_NEXT
    }

    const TParser* parser_;
    std::shared_ptr<const TypedProgram<T>> program_;
    std::vector<std::function<T()>> variables_;
};

// A formula read as true or false: its value under the parser's `IsTrue`.
template <typename TParser>
class CompiledPredicate {
public:
    CompiledPredicate(const TParser& parser, CompiledExpression<TParser> expression)
        : parser_(&parser), expression_(std::move(expression)) {}

    bool Evaluate() const { return parser_->IsTrue(expression_.Evaluate()); }

private:
    const TParser* parser_;
    CompiledExpression<TParser> expression_;
};

}  // namespace Velloran::ExpressionParser
