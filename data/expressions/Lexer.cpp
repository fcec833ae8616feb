/*
 * Cuts the text into tokens in one pass from left to right, taking the longest match at each point
 * and knowing nothing of the grammar. Tokens carry zero-based offsets, which the parser uses in
 * its error messages. A bad character throws, so no partial list is returned.
 */
#include "data/expressions/Lexer.h"

#include <string>

#include "data/expressions/ExpressionException.h"

namespace Velloran::ExpressionParser {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsNamePart(char c) { return IsNameStart(c) || IsDigit(c); }
// The range from tab to carriage return also covers line feed, vertical tab and form feed.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Returns the index just past the number. Reading beyond the text yields a null character, which
// matches nothing and ends the scan.
size_t NumberEnd(std::string_view text, size_t i) {
    const auto at = [&](size_t k) { return k < text.size() ? text[k] : '\0'; };
    while (IsDigit(at(i))) ++i;
    if (at(i) == '.') {
        ++i;
        while (IsDigit(at(i))) ++i;
    }
    if (at(i) == 'e' || at(i) == 'E') {
        // The exponent is tried on a separate index, so "2e" or "2e+" ends the number after the 2
        // and leaves the e to start a name.
        size_t k = i + 1;
        if (at(k) == '+' || at(k) == '-') ++k;
        if (IsDigit(at(k))) {
            while (IsDigit(at(k))) ++k;
            i = k;
        }
    }
    return i;
}

}  // namespace

std::vector<Token> Tokenize(std::string_view text) {
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (IsSpace(c)) {
            ++i;
            continue;
        }
        const size_t start = i;
        TokenKind kind;
        // A dot starts a number only when a digit follows; a lone "." is an unexpected character.
        if (IsDigit(c) || (c == '.' && i + 1 < text.size() && IsDigit(text[i + 1]))) {
            kind = TokenKind::Number;
            i = NumberEnd(text, i);
        } else if (IsNameStart(c)) {
            while (i < text.size() && IsNamePart(text[i])) ++i;
            const std::string_view name = text.substr(start, i - start);
            // The whole word is read before comparing, so "ORDER" stays a name, as does lowercase
            // "or".
            kind = name == "AND" ? TokenKind::And : name == "OR" ? TokenKind::Or : TokenKind::Name;
        } else {
            const char next = i + 1 < text.size() ? text[i + 1] : '\0';
            ++i;
            switch (c) {
                case '+': kind = TokenKind::Plus; break;
                case '-': kind = TokenKind::Minus; break;
                case '*': kind = TokenKind::Star; break;
                case '/': kind = TokenKind::Slash; break;
                case '%': kind = TokenKind::Percent; break;
                case '^': kind = TokenKind::Caret; break;
                case '=': kind = TokenKind::Equal; break;
                case '(': kind = TokenKind::LeftParen; break;
                case ')': kind = TokenKind::RightParen; break;
                case ',': kind = TokenKind::Comma; break;
                case '<':
                    kind = next == '=' ? TokenKind::LessEqual : TokenKind::Less;
                    // Steps over the second character so that the token's text covers both.
                    if (next == '=') ++i;
                    break;
                case '>':
                    kind = next == '=' ? TokenKind::GreaterEqual : TokenKind::Greater;
                    if (next == '=') ++i;
                    break;
                case '!':
                    if (next == '=') {
                        kind = TokenKind::NotEqual;
                        ++i;
                        break;
                    }
                    [[fallthrough]];
                default:
                    throw ExpressionException("Unexpected character '" + std::string(1, c) + "' at position " +
                                              std::to_string(start));
            }
        }
        tokens.push_back({kind, text.substr(start, i - start), start});
    }
    // An empty text yields just this token, and the parser relies on its presence.
    tokens.push_back({TokenKind::End, {}, text.size()});
    return tokens;
}

}  // namespace Velloran::ExpressionParser
