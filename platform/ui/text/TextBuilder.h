#pragma once
// A reusable text buffer for the view layer: views and styles build label texts with it, and the
// localization callback receives one holding the key to look up.
//
// `AppendFloat` is the view layer's float writer: a leading "-" for negative values, the value
// taken to a decimal of at most seven significant digits, the integer part in full, then at most
// `fractionDigits` decimals cut (not rounded). With `keepTrailingZeros` false the trailing zeros
// of the fraction and a bare "." are dropped. Independent of the C++ locale.

#include <string>
#include <string_view>

namespace hm::ui {

class TextBuilder {
public:
    TextBuilder() = default;
    explicit TextBuilder(std::string_view text) : text_(text) {}

    TextBuilder& Append(std::string_view text) {
        text_.append(text);
        return *this;
    }
    TextBuilder& Append(char c) {
        text_.push_back(c);
        return *this;
    }
    TextBuilder& AppendInt(long long value);
    TextBuilder& AppendFloat(float value, int fractionDigits, bool keepTrailingZeros = true);

    void Clear() { text_.clear(); }
    bool Empty() const { return text_.empty(); }
    size_t Length() const { return text_.size(); }
    const std::string& Text() const { return text_; }
    std::string_view View() const { return text_; }

private:
    std::string text_;
};

}  // namespace hm::ui
