/*
 * Turns marked-up label text into a flat list of styled runs in one pass. The parser alternates
 * between plain text and tags: colour and size tags change two style stacks, space and sprite tags
 * emit a run of their own, and each run copies the style in force when it is made. A tag that
 * ApplyTag refuses falls back to literal text. PlainText works on the same runs, so both agree on
 * what counts as a tag.
 */
#include "platform/ui/text/RichText.h"

#include <cctype>
#include <charconv>

namespace hm::ui {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Succeeds only when the number fills the whole trimmed string, so "12px" gives none instead of
// 12.
std::optional<float> ParseNumber(std::string_view s) {
    s = Trim(s);
    if (s.empty()) return std::nullopt;
    float value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

std::optional<uint32_t> ParseColor(std::string_view s) {
    s = Trim(s);
    // Seven characters are "#" and six hex digits; nine add two for alpha.
    if (s.size() != 7 && s.size() != 9) return std::nullopt;
    if (s.front() != '#') return std::nullopt;
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(s.data() + 1, s.data() + s.size(), value, 16);
    if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    // Six digits get an opaque alpha byte: "#FF8000" parses to 0xFF8000 and becomes 0xFF8000FF.
    return s.size() == 7 ? (value << 8) | 0xFFu : value;
}

// Splits "name=value" (value may be empty when there is no "=").
bool SplitTag(std::string_view tag, std::string_view& name, std::string_view& value) {
    // With no "=", find returns npos and substr(0, npos) takes the whole tag as the name.
    const size_t eq = tag.find('=');
    name = Trim(tag.substr(0, eq));
    value = eq == std::string_view::npos ? std::string_view() : tag.substr(eq + 1);
    return !name.empty();
}

// Holds the state of a single parse. Run moves the finished runs out, so a new Parser is made for
// each text.
class Parser {
public:
    std::vector<RichTextRun> Run(std::string_view text) {
        size_t pos = 0;
        while (pos < text.size()) {
            const size_t open = text.find('<', pos);
            if (open == std::string_view::npos) {
                AppendText(text.substr(pos));
                break;
            }
            AppendText(text.substr(pos, open - pos));
            const size_t close = text.find('>', open + 1);
            // On failure only the "<" is emitted and scanning resumes right after it, so a real
            // tag further on is still found. In "a < b <color=#FF0000>x" the first "<" pairs with
            // the only ">", the name "b <color" is unknown, and the second "<" then opens the
            // colour tag.
            if (close == std::string_view::npos || !ApplyTag(text.substr(open + 1, close - open - 1))) {
                AppendText("<");
                pos = open + 1;
            } else {
                pos = close + 1;
            }
        }
        return std::move(runs_);
    }

private:
    // Returns false with the stacks and runs untouched when the tag is unknown or malformed, which
    // lets Run show it as text.
    bool ApplyTag(std::string_view tag) {
        if (tag == "/color") {
            // A closing tag with nothing to close is refused and so stays visible. Colours and
            // sizes have separate stacks, so their tags may overlap without nesting properly.
            if (colors_.empty()) return false;
            colors_.pop_back();
            return true;
        }
        if (tag == "/size") {
            if (sizes_.empty()) return false;
            sizes_.pop_back();
            return true;
        }
        if (tag.size() > 6 && tag.substr(0, 6) == "sprite" && std::isspace(static_cast<unsigned char>(tag[6]))) {
            std::string_view attribute, index;
            if (!SplitTag(Trim(tag.substr(6)), attribute, index) || attribute != "index") return false;
            const auto number = ParseNumber(index);
            // The upper bound is tested before the conversion to int, so 1e20 never reaches it.
            // The round trip through int then refuses fractions: 2.5 becomes 2 and no longer
            // matches.
            if (!number || *number < 0 || *number > 1e6f || *number != static_cast<float>(static_cast<int>(*number))) return false;
            RichTextRun run = Styled(RichTextRun::Kind::Sprite);
            run.spriteIndex = static_cast<int>(*number);
            runs_.push_back(std::move(run));
            return true;
        }
        std::string_view name, value;
        if (!SplitTag(tag, name, value)) return false;
        if (name == "color") {
            const auto color = ParseColor(value);
            if (!color) return false;
            colors_.push_back(*color);
            return true;
        }
        if (name == "size") {
            value = Trim(value);
            // The percent sign is required: "50%" pushes 0.5, while a bare "50" is refused.
            if (value.empty() || value.back() != '%') return false;
            const auto percent = ParseNumber(value.substr(0, value.size() - 1));
            if (!percent || *percent < 0) return false;
            sizes_.push_back(*percent / 100.0f);
            return true;
        }
        if (name == "space") {
            const auto units = ParseNumber(value);
            if (!units) return false;
            RichTextRun run = Styled(RichTextRun::Kind::Space);
            run.space = *units;
            runs_.push_back(std::move(run));
            return true;
        }
        return false;
    }

    // Only the top of each stack counts, so nested sizes replace each other: 50% inside 200% gives
    // 0.5, not 1.0. Empty stacks leave the label's own colour and a scale of 1.
    RichTextRun Styled(RichTextRun::Kind kind) const {
        RichTextRun run;
        run.kind = kind;
        if (!colors_.empty()) run.color = colors_.back();
        run.sizeScale = sizes_.empty() ? 1.0f : sizes_.back();
        return run;
    }

    void AppendText(std::string_view text) {
        if (text.empty()) return;
        RichTextRun styled = Styled(RichTextRun::Kind::Text);
        if (!runs_.empty()) {
            RichTextRun& last = runs_.back();
            // Text is joined to the previous run when the style is equal, so a literal "<" does
            // not split a sentence into several runs.
            if (last.kind == RichTextRun::Kind::Text && last.color == styled.color && last.sizeScale == styled.sizeScale) {
                last.text.append(text);
                return;
            }
        }
        styled.text = std::string(text);
        runs_.push_back(std::move(styled));
    }

    std::vector<RichTextRun> runs_;
    std::vector<uint32_t> colors_;
    std::vector<float> sizes_;
};

}  // namespace

std::vector<RichTextRun> ParseRichText(std::string_view text) { return Parser().Run(text); }

std::string PlainText(std::string_view text) {
    std::string plain;
    for (const RichTextRun& run : ParseRichText(text)) {
        switch (run.kind) {
            case RichTextRun::Kind::Text: plain += run.text; break;
            case RichTextRun::Kind::Space: plain += ' '; break;
            case RichTextRun::Kind::Sprite: plain += "[sprite " + std::to_string(run.spriteIndex) + "]"; break;
        }
    }
    return plain;
}

}  // namespace hm::ui
