/*
 * Builds the snake-case keys by looking at one byte at a time, without regard to its neighbours.
 */
#include "publisher/core/properties/StringExtension.h"

namespace Quenmark {

std::string StringExtension::ToSnakeCase(std::string_view text) {
    std::string snake;
    snake.reserve(text.size() + text.size() / 2);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool upper = c >= 'A' && c <= 'Z';
        // A leading capital gets no underscore: "AbC" becomes "ab_c".
        if (i > 0 && upper) snake.push_back('_');
        snake.push_back(upper ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return snake;
}

}  // namespace Quenmark
