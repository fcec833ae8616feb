/*
 * Turns a formula text into stack code in two passes. The parser reads the tokens by recursive
 * descent and appends nodes to one flat vector, filling the program's literals and variables on
 * the way, so a node needs only an index into those lists. The emitter then walks the finished
 * tree from its root, writes the postfix instructions and records the largest stack depth. The
 * order matters: the emitter keeps a reference to the parser's nodes, and jump targets are filled
 * in once the code they skip has been written.
 */
#include "data/expressions/ExpressionProgram.h"

#include <algorithm>

#include "data/expressions/ExpressionException.h"
#include "data/expressions/Lexer.h"

namespace Velloran::ExpressionParser {
namespace {

// The expression tree. Children refer to earlier nodes by index.
enum class NodeKind : std::uint8_t { Literal, Variable, Negate, Binary, Not, Min, Max, If, And, Or };

struct Node {
    NodeKind kind = NodeKind::Literal;
    OpCode op = OpCode::Add;  // for Binary
    std::uint32_t index = 0;  // literal or variable index
    // A leaf counts 1, so "1 + 2 + 3", stored as (1 + 2) + 3, has height 3. Emit recurses once per
    // level, which is why the height is limited.
    int depth = 1;            // height of the subtree
    std::vector<std::uint32_t> children;
};

// Left-leaning chains (1 + 2 + 3 ...) only deepen the tree, not the parser's recursion; they
// may grow longer than nesting may.
constexpr int kMaxTreeDepth = 1000;

[[noreturn]] void TooDeep() { throw ExpressionException("Expression too deeply nested"); }

class Parser {
public:
    // The tokens are views into the text, which must therefore outlive the parser. Literal texts
    // and variable names are copied into the program, so the result does not depend on it.
    Parser(std::string_view text, ExpressionProgram& program) : tokens_(Tokenize(text)), program_(program) {}

    // Input left over after a complete expression is an error: "1 2" parses the 1 and then reports
    // '2' at position 2.
    std::uint32_t ParseAll() {
        const std::uint32_t root = ParseOr();
        if (Peek().kind != TokenKind::End) Unexpected();
        return root;
    }

    std::vector<Node> nodes;

private:
    // The parse steps past a token only after matching its kind, and End is never stepped past, so
    // it stays available as the last token to look at.
    const Token& Peek() const { return tokens_[next_]; }
    const Token& Take() { return tokens_[next_++]; }
    bool Accept(TokenKind kind) {
        if (Peek().kind != kind) return false;
        ++next_;
        return true;
    }
    void Expect(TokenKind kind) {
        if (!Accept(kind)) Unexpected();
    }
    [[noreturn]] void Unexpected() const {
        const Token& token = Peek();
        if (token.kind == TokenKind::End) throw ExpressionException("Unexpected end of expression");
        throw ExpressionException("Unexpected '" + std::string(token.text) + "' at position " +
                                  std::to_string(token.position));
    }

    // Children must be added before their parent, because the height is computed from nodes
    // already stored. The returned index stays valid while the vector grows, where a pointer would
    // not.
    std::uint32_t Add(Node node) {
        for (std::uint32_t child : node.children) node.depth = std::max(node.depth, nodes[child].depth + 1);
        if (node.depth > kMaxTreeDepth) TooDeep();
        nodes.push_back(std::move(node));
        return static_cast<std::uint32_t>(nodes.size() - 1);
    }
    std::uint32_t Binary(OpCode op, std::uint32_t left, std::uint32_t right) {
        return Add({.kind = NodeKind::Binary, .op = op, .children = {left, right}});
    }

    // Counts the parser's own recursion (parentheses, unary minus, powers, arguments).
    struct Nesting {
        // A throw from here skips the destructor and leaves the count raised, which does no harm
        // because the exception ends the whole parse.
        explicit Nesting(Parser& parser) : parser_(parser) {
            if (++parser_.nesting_ > ExpressionProgram::MaxDepth) TooDeep();
        }
        ~Nesting() { --parser_.nesting_; }
        Parser& parser_;
    };

    std::uint32_t ParseOr() {
        std::uint32_t left = ParseAnd();
        while (Accept(TokenKind::Or)) left = Add({.kind = NodeKind::Or, .children = {left, ParseAnd()}});
        return left;
    }

    std::uint32_t ParseAnd() {
        std::uint32_t left = ParseCompare();
        while (Accept(TokenKind::And)) left = Add({.kind = NodeKind::And, .children = {left, ParseCompare()}});
        return left;
    }

    // Comparisons chain from the left like sums, so "3 > 2 > 1" compares the result of 3 > 2,
    // which is 1 in the number parsers, with 1 and gives false.
    std::uint32_t ParseCompare() {
        std::uint32_t left = ParseSum();
        while (true) {
            OpCode op;
            switch (Peek().kind) {
                case TokenKind::Equal: op = OpCode::Equal; break;
                case TokenKind::NotEqual: op = OpCode::NotEqual; break;
                case TokenKind::Less: op = OpCode::Less; break;
                case TokenKind::LessEqual: op = OpCode::LessEqual; break;
                case TokenKind::Greater: op = OpCode::Greater; break;
                case TokenKind::GreaterEqual: op = OpCode::GreaterEqual; break;
                default: return left;
            }
            ++next_;
            left = Binary(op, left, ParseSum());
        }
    }

    // Looping instead of recursing gives left association, so "10 - 3 - 2" is (10 - 3) - 2 = 5,
    // and a long chain does not add to the nesting count.
    std::uint32_t ParseSum() {
        std::uint32_t left = ParseProduct();
        while (true) {
            if (Accept(TokenKind::Plus)) {
                left = Binary(OpCode::Add, left, ParseProduct());
            } else if (Accept(TokenKind::Minus)) {
                left = Binary(OpCode::Sub, left, ParseProduct());
            } else {
                return left;
            }
        }
    }

    std::uint32_t ParseProduct() {
        std::uint32_t left = ParseUnary();
        while (true) {
            if (Accept(TokenKind::Star)) {
                left = Binary(OpCode::Mul, left, ParseUnary());
            } else if (Accept(TokenKind::Slash)) {
                left = Binary(OpCode::Div, left, ParseUnary());
            } else if (Accept(TokenKind::Percent)) {
                left = Binary(OpCode::Mod, left, ParseUnary());
            } else {
                return left;
            }
        }
    }

    std::uint32_t ParseUnary() {
        // Parentheses, arguments, minus signs and exponents all come back through this method, so
        // one guard here bounds the recursion. "((1))" reaches a count of 3.
        Nesting nesting(*this);
        // The minus is taken before the power is read, so "-2^2" negates 2^2 and gives -4.
        if (Accept(TokenKind::Minus)) return Add({.kind = NodeKind::Negate, .children = {ParseUnary()}});
        const std::uint32_t base = ParsePrimary();
        // Reading the exponent as a unary makes powers group to the right: "2^3^2" is 2^9 = 512.
        if (Accept(TokenKind::Caret)) return Binary(OpCode::Pow, base, ParseUnary());
        return base;
    }

    std::uint32_t Literal(LiteralKind kind, std::string_view text = {}) {
        program_.literals.push_back({kind, std::string(text)});
        return Add({.kind = NodeKind::Literal, .index = static_cast<std::uint32_t>(program_.literals.size() - 1), .children = {}});
    }

    // A repeated name shares one slot: "a + b * a" stores a and b, and both uses of a get index 0.
    // Compile binds the variables in this same order, so the order must not change afterwards.
    std::uint32_t Variable(std::string_view name) {
        auto& names = program_.variables;
        auto found = std::find(names.begin(), names.end(), name);
        if (found == names.end()) found = names.insert(names.end(), std::string(name));
        return Add({.kind = NodeKind::Variable, .index = static_cast<std::uint32_t>(found - names.begin()), .children = {}});
    }

    std::uint32_t ParsePrimary() {
        const Token& token = Peek();
        switch (token.kind) {
            case TokenKind::Number:
                ++next_;
                return Literal(LiteralKind::Number, token.text);
            case TokenKind::LeftParen: {
                ++next_;
                const std::uint32_t inner = ParseOr();
                Expect(TokenKind::RightParen);
                // Parentheses add no node; they count toward nesting but not toward the tree's
                // height.
                return inner;
            }
            case TokenKind::Name:
                ++next_;
                // The parenthesis is tested first, so "TRUE(1)" is a call of an unknown name,
                // while MIN without a parenthesis is an ordinary variable.
                if (Peek().kind == TokenKind::LeftParen) return ParseCall(token.text);
                if (token.text == "TRUE") return Literal(LiteralKind::True);
                if (token.text == "FALSE") return Literal(LiteralKind::False);
                return Variable(token.text);
            default:
                Unexpected();
        }
    }

    std::uint32_t ParseCall(std::string_view name) {
        NodeKind kind;
        if (name == "NOT") {
            kind = NodeKind::Not;
        } else if (name == "MIN") {
            kind = NodeKind::Min;
        } else if (name == "MAX") {
            kind = NodeKind::Max;
        } else if (name == "IF") {
            kind = NodeKind::If;
        } else {
            throw ExpressionException("Unknown name");
        }
        Expect(TokenKind::LeftParen);
        Node call{.kind = kind, .children = {}};
        // An empty list is accepted here so that "MIN()" fails on its argument count below rather
        // than as a syntax error.
        if (!Accept(TokenKind::RightParen)) {
            do {
                call.children.push_back(ParseOr());
            } while (Accept(TokenKind::Comma));
            Expect(TokenKind::RightParen);
        }
        const size_t count = call.children.size();
        // IF takes pairs of condition and result plus a default, so 3 or 5 arguments pass and 4 do
        // not.
        const bool countOk = kind == NodeKind::Not ? count == 1
                             : kind == NodeKind::If ? count >= 3 && count % 2 == 1
                                                    : count >= 1;
        if (!countOk) throw ExpressionException("Wrong parameters count");
        return Add(std::move(call));
    }

    std::vector<Token> tokens_;
    size_t next_ = 0;
    int nesting_ = 0;
    ExpressionProgram& program_;
};

// Flattens the tree into postfix code, tracking how deep the value stack gets.
class Emitter {
public:
    Emitter(const std::vector<Node>& nodes, ExpressionProgram& program) : nodes_(nodes), program_(program) {}

    // Code emitted for a subtree leaves exactly one more value on the stack than before; the depth
    // changes passed to Push rely on this.
    void Emit(std::uint32_t index) {
        const Node& node = nodes_[index];
        switch (node.kind) {
            case NodeKind::Literal: Push(OpCode::Constant, node.index, +1); break;
            case NodeKind::Variable: Push(OpCode::Variable, node.index, +1); break;
            case NodeKind::Negate:
                Emit(node.children[0]);
                Push(OpCode::Negate, 0, 0);
                break;
            case NodeKind::Not:
                Emit(node.children[0]);
                Push(OpCode::Not, 0, 0);
                break;
            case NodeKind::Binary: {
                Emit(node.children[0]);
                const Node& right = nodes_[node.children[1]];
                // A literal or variable on the right is read by the operator itself and needs no
                // stack slot. "a + 2" becomes two instructions with a stack of 1, while "a + b *
                // 2" needs 2 because the product must be computed first.
                if (right.kind == NodeKind::Literal) {
                    Push(node.op, right.index, 0, Operand::Constant);
                } else if (right.kind == NodeKind::Variable) {
                    Push(node.op, right.index, 0, Operand::Variable);
                } else {
                    Emit(node.children[1]);
                    Push(node.op, 0, -1);
                }
                break;
            }
            case NodeKind::Min:
            case NodeKind::Max:
                // Arguments are folded pairwise, so MIN(a, b, c) runs as a, b, Min, c, Min. A
                // single argument is left as it is, with no Min or Max.
                Emit(node.children[0]);
                for (size_t i = 1; i < node.children.size(); ++i) {
                    Emit(node.children[i]);
                    Push(node.kind == NodeKind::Min ? OpCode::Min : OpCode::Max, 0, -1);
                }
                break;
            case NodeKind::And:
            case NodeKind::Or: {
                Emit(node.children[0]);
                // The -1 describes the path that goes on to the right side, where the left value
                // is popped. The jumping path keeps one value, so both paths meet at the same
                // depth.
                const size_t jump = Push(node.kind == NodeKind::And ? OpCode::AndJump : OpCode::OrJump, 0, -1);
                Emit(node.children[1]);
                // Makes "2 AND 3" yield True instead of 3. The jump lands after this step because
                // its value is already True or False.
                Push(OpCode::ToBool, 0, 0);
                PatchToHere(jump);
                break;
            }
            case NodeKind::If: {
                std::vector<size_t> ends;
                // Integer division leaves out the default: 5 arguments give 2 pairs, and the last
                // child is emitted after the loop.
                const size_t pairs = node.children.size() / 2;
                for (size_t i = 0; i < pairs; ++i) {
                    Emit(node.children[2 * i]);
                    const size_t skip = Push(OpCode::JumpIfFalse, 0, -1);
                    Emit(node.children[2 * i + 1]);
                    ends.push_back(Push(OpCode::Jump, 0, 0));
                    depth_ -= 1;  // the other path arrives without this branch's value
                    // Patched after the Jump is written, so a false condition lands on the next
                    // condition or the default. IF(c, x, y) with plain variables is c, JumpIfFalse
                    // 4, x, Jump 5, y.
                    PatchToHere(skip);
                }
                Emit(node.children.back());
                for (size_t end : ends) PatchToHere(end);
                break;
            }
        }
    }

private:
    // Returns the instruction's index so that a jump can be patched later. The stack change must
    // be that of the path falling through to the next instruction, or maxStack comes out wrong.
    size_t Push(OpCode op, std::uint32_t operand, int stackChange, Operand right = Operand::Stack) {
        program_.code.push_back({op, right, operand});
        depth_ += stackChange;
        program_.maxStack = std::max(program_.maxStack, static_cast<std::uint32_t>(depth_));
        return program_.code.size() - 1;
    }
    // The target is the next instruction to be written, so it equals the code's length when
    // nothing follows.
    void PatchToHere(size_t at) { program_.code[at].operand = static_cast<std::uint32_t>(program_.code.size()); }

    const std::vector<Node>& nodes_;
    ExpressionProgram& program_;
    int depth_ = 0;
};

}  // namespace

// An empty or blank text fails with "Unexpected end of expression". A throw at any stage discards
// the partly filled program.
std::shared_ptr<const ExpressionProgram> BuildProgram(std::string_view text) {
    auto program = std::make_shared<ExpressionProgram>();
    Parser parser(text, *program);
    const std::uint32_t root = parser.ParseAll();
    Emitter(parser.nodes, *program).Emit(root);
    return program;
}

}  // namespace Velloran::ExpressionParser
