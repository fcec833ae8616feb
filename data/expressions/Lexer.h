#pragma once
// Splits a formula text into tokens. Number syntax: digits with an optional fraction
// ("12", "1.5", "5.", ".5") and an optional exponent ("1e5", "2.5E+100"), the exponent taken
// only when digits follow it; names: a letter or "_" followed by letters, digits or "_";
// "AND" and "OR" are operators, not names. White space separates tokens and is otherwise
// ignored. Throws `ExpressionException` on a character that starts no token.

#include <cstddef>
#include <string_view>
#include <vector>

namespace Velloran::ExpressionParser {

enum class TokenKind {
    Number,
    Name,
    Plus,
    Minus,
    Star,
    Slash,
    Percent,
    Caret,
    Equal,
    NotEqual,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    And,
    Or,
    LeftParen,
    RightParen,
    Comma,
    End,
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string_view text;  // a view into the formula text
    std::size_t position = 0;
};

// The tokens of `text`, ending with one `End` token. The views point into `text`.
std::vector<Token> Tokenize(std::string_view text);

}  // namespace Velloran::ExpressionParser
