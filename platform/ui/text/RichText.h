#pragma once
// The rich-text subset labels understand:
//   <color=#RRGGBB> or <color=#RRGGBBAA> ... </color>   text colour
//   <size=N%> ... </size>                               text size relative to the label's
//   <space=N>                                           horizontal gap of N layout units
//   <sprite index=N>                                    the label's N-th inline sprite
// Tags nest (colours and sizes are stacks). Anything else that looks like a tag, including a
// malformed one of the above, is shown as written, so a stray "<" never hides text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hm::ui {

struct RichTextRun {
    enum class Kind { Text, Space, Sprite };
    Kind kind = Kind::Text;
    std::string text;                // Kind::Text only
    std::optional<uint32_t> color;   // 0xRRGGBBAA; none = the label's own colour
    float sizeScale = 1.0f;          // multiple of the label's font size
    float space = 0.0f;              // Kind::Space: layout units
    int spriteIndex = -1;            // Kind::Sprite
};

std::vector<RichTextRun> ParseRichText(std::string_view text);

// The text with every recognised tag removed; spaces become one blank, sprites "[sprite N]".
std::string PlainText(std::string_view text);

}  // namespace hm::ui
