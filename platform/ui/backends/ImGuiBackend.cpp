// Index: 1. looks and helpers  2. rich text  3. the painter (a display walk)  4. input  5. entry points
#include "platform/ui/backends/ImGuiBackend.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/core/DebugConsole.h"
#include "platform/core/Log.h"
#include "platform/ui/backends/DisplayWalk.h"
#include "platform/ui/core/Element.h"
#include "platform/ui/core/UiRuntime.h"
#include "platform/ui/layout/CanvasScale.h"
#include "platform/ui/layout/Dialogs.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/layout/LayoutPass.h"
#include "platform/ui/text/RichText.h"
#include "platform/ui/views/ViewInstance.h"

namespace hm::ui {

//-------------------------------------------------------------------------------------------------
// 1. Looks and helpers
//-------------------------------------------------------------------------------------------------
namespace {

// These six colours are fallbacks. Button, slider fill and input field use theirs when the node
// carries no colour, while the track, check mark and placeholder colours are used as they are.
const Color kButtonColor = Color::Rgba(0.24f, 0.35f, 0.48f);
const Color kTrackColor = Color::Rgba(0.19f, 0.22f, 0.27f);
const Color kAccentColor = Color::Rgba(0.37f, 0.66f, 0.83f);
const Color kCheckColor = Color::Rgba(0.55f, 0.95f, 0.72f);
const Color kFieldColor = Color::Rgba(0.11f, 0.13f, 0.15f);
const Color kPlaceholderColor = Color::Rgba(0.55f, 0.58f, 0.62f);
constexpr float kRounding = 12;          // layout units
constexpr float kDisabledAlpha = 0.45f;  // multiplier for controls that take no input
constexpr float kSmallFontPixels = 16;   // the atlas's small size
// With the small size at 16, texts up to 16 * 1.25 = 20 pixels come from the small font and larger
// ones from the large font.
constexpr float kSmallFontReach = 1.25f;  // texts up to this many times the small size use it
constexpr float kWrapSlack = 0.5f;       // pixels a line may run over its box before it wraps
constexpr float kDragThreshold = 12;     // pixels before a press becomes a drag
constexpr float kWheelStep = 120;        // layout units per wheel notch
constexpr float kLineHeight = 1.25f;     // multiple of the font size

// The opacity multiplies the colour's own alpha, so a half-transparent colour under 0.45 ends at
// 0.225. The clamp covers alpha alone.
ImU32 ToU32(Color c, float alpha) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, std::clamp(c.a * alpha, 0.0f, 1.0f)));
}

// Factors below 1 darken and factors above 1 brighten, with each channel capped at 1. Alpha is
// kept, so a pressed or hovered button stays as transparent as it was.
Color Shade(Color c, float factor) {
    return Color{std::min(1.0f, c.r * factor), std::min(1.0f, c.g * factor), std::min(1.0f, c.b * factor), c.a};
}

// Min and Max turn a layout rectangle into its top-left and bottom-right pixel corners, the form
// the draw list takes.
ImVec2 Min(const Rect& r, float s) { return ImVec2(r.x * s, r.y * s); }
ImVec2 Max(const Rect& r, float s) { return ImVec2(r.Right() * s, r.Bottom() * s); }

// The left and top edges belong to the area, the right and bottom ones do not. Two areas that
// share an edge therefore never both claim the same point.
bool Inside(const ImVec4& clip, ImVec2 p) { return p.x >= clip.x && p.y >= clip.y && p.x < clip.z && p.y < clip.w; }

// Encodes one code in one to three bytes: the lead byte tells the length, and each further byte
// carries six bits. For example 0x416 becomes D0 96 and 0x20AC becomes E2 82 AC.
std::string Utf8(unsigned code) {
    std::string out;
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
    return out;
}

// Takes bytes off the end until a lead byte or an ASCII byte has gone, so a multi-byte letter
// disappears whole. An empty string stays empty.
void PopCodePoint(std::string& text) {
    while (!text.empty()) {
        const unsigned char c = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((c & 0xC0) != 0x80) return;
    }
}

// Measures with the ImGui font; texts are in layout units, the font in pixels.
// The atlas's two sizes of the one font: bilinear sampling that shrinks a glyph several times
// skips its thin strokes ("$" loses its bar and reads "s"), so small texts come from the small one.
struct Fonts {
    ImFont* large = nullptr;
    ImFont* small = nullptr;  // may be null
    float smallPixels = 0;
    // Expects the final size in pixels, not layout units. Measuring and drawing both choose
    // through here, so a text gets the same font in both. Without a small font the large one
    // serves every size.
    ImFont* For(float pixels) const { return small && pixels <= smallPixels * kSmallFontReach ? small : large; }
};

class FontMeasurer final : public TextMeasurer {
public:
    FontMeasurer(Fonts fonts, float scale) : fonts_(fonts), scale_(scale) {}
    // Adds up the run widths as if the text were one line, then estimates the wrapped lines from
    // the total. With font size 20, a text 250 wide in a maximum of 100 gives 3 lines and a size
    // of 100 by 3 * 20 * 1.25 = 75.
    Size Measure(std::string_view text, float fontSize, float maxWidth) const override {
        float width = 0;
        // Starting from the base size gives an empty text the height of one line.
        float tallest = fontSize;
        for (const RichTextRun& run : ParseRichText(text)) {
            // The font is asked at the pixel size used for drawing and the result is divided back
            // by the scale. Measuring at the unscaled size could select the other atlas font and
            // give a width that does not match the drawn one.
            const float size = fontSize * run.sizeScale;
            tallest = std::max(tallest, size);
            if (run.kind == RichTextRun::Kind::Space) width += run.space;
            else if (run.kind == RichTextRun::Kind::Sprite) width += size;
            else
                width += fonts_.For(size * scale_)->CalcTextSizeA(size * scale_, FLT_MAX, 0, run.text.data(), run.text.data() + run.text.size()).x /
                         scale_;
        }
        float lines = 1;
        // A maximum of zero or less means no limit, which also keeps the division below from
        // meeting a zero.
        if (maxWidth > 0 && width > maxWidth) {
            lines = std::ceil(width / maxWidth);
            width = maxWidth;
        }
        return Size{width, lines * tallest * kLineHeight};
    }

private:
    Fonts fonts_;
    float scale_;
};

//-------------------------------------------------------------------------------------------------
// 2. Rich text: runs broken into words, wrapped at the box, each line aligned
//-------------------------------------------------------------------------------------------------
struct Piece {
    // Text is one word or one blank, Sprite is a square picture, and Space is a bare gap that
    // takes up width and draws nothing.
    RichTextRun::Kind kind = RichTextRun::Kind::Text;
    std::string text;
    float width = 0;   // pixels
    float size = 0;    // pixels
    // When empty, the piece takes the colour of the whole text.
    std::optional<uint32_t> color;
    int sprite = -1;
};

// Works in two passes: the first cuts the runs into pieces and assigns them to lines, the second
// places and draws them. Alignment needs the finished width of a line and vertical centring needs
// the total height, so nothing can be drawn during the first pass. All positions here are pixels.
void DrawRichText(ImDrawList& draw, const Fonts& fonts, const Rect& box, float scale, std::string_view text, float fontSize,
                  Color color, TextAlign align, float alpha, const std::function<ImTextureID(std::string_view)>& sprites) {
    // lines, widths and heights run in parallel and must grow together. They start with one entry,
    // so back() is valid even for an empty text.
    std::vector<std::vector<Piece>> lines(1);
    std::vector<float> widths(1, 0.0f);
    std::vector<float> heights(1, fontSize * scale);
    const float maxWidth = box.width * scale;
    // A box sized to its text is exactly as wide as the words; the sums of word widths in layout
    // units and in pixels differ in the last bits, which must not wrap the last word.
    const float wrapAt = maxWidth + kWrapSlack;
    // Puts a piece on the current line, or opens a new one first if it does not fit. In a box of
    // 100 pixels with 80 used, a word of 20.3 stays because 100.3 is within 100.5, and a word of
    // 20.6 wraps.
    auto add = [&](Piece piece) {
        const bool isBlank = piece.kind == RichTextRun::Kind::Text && piece.text == " ";
        // The test for a non-empty line keeps a word wider than the box from wrapping again and
        // again: it gets a line to itself and runs over. A blank does not open a line, it may hang
        // over the edge.
        if (widths.back() > 0 && widths.back() + piece.width > wrapAt && !isBlank) {
            lines.emplace_back();
            widths.push_back(0);
            heights.push_back(fontSize * scale);
        }
        // The first line keeps its leading blanks. Lines opened by a newline character are treated
        // like wrapped ones and lose theirs.
        if (isBlank && widths.back() == 0 && lines.size() > 1) return;  // no blank at a wrapped line's start
        widths.back() += piece.width;
        heights.back() = std::max(heights.back(), piece.size);
        lines.back().push_back(std::move(piece));
    };
    for (const RichTextRun& run : ParseRichText(text)) {
        const float size = fontSize * run.sizeScale * scale;
        if (run.kind == RichTextRun::Kind::Space) {
            // The gap is a length in layout units, so it follows the canvas scale but not the
            // run's own size factor.
            add(Piece{run.kind, {}, run.space * scale, size, run.color, -1});
            continue;
        }
        if (run.kind == RichTextRun::Kind::Sprite) {
            add(Piece{run.kind, {}, size, size, run.color, run.spriteIndex});
            continue;
        }
        size_t start = 0;
        const std::string& t = run.text;
        while (start < t.size()) {
            // An explicit break opens a line even if nothing follows on it, so two breaks in a row
            // leave an empty line of the base height.
            if (t[start] == '\n') {
                lines.emplace_back();
                widths.push_back(0);
                heights.push_back(fontSize * scale);
                ++start;
                continue;
            }
            // Words and blanks become separate pieces: "Gold 50" gives "Gold", " " and "50".
            size_t end = t.find_first_of(" \n", start);
            if (end == std::string::npos) end = t.size();
            // When the search starts on a blank it finds that same position. Taking one character
            // moves the loop forward, without this it would never end.
            if (end == start) end = start + 1;  // the blank itself
            std::string word = t.substr(start, end - start);
            const float w = fonts.For(size)->CalcTextSizeA(size, FLT_MAX, 0, word.data(), word.data() + word.size()).x;
            add(Piece{run.kind, std::move(word), w, size, run.color, -1});
            start = end;
        }
    }
    float total = 0;
    for (float h : heights) total += h * kLineHeight;
    // Centres the block of lines in the box: 60 pixels of text in 100 start 20 down. Text taller
    // than the box starts at its top and runs over the bottom.
    float y = box.y * scale + std::max(0.0f, (box.height * scale - total) * 0.5f);
    for (size_t i = 0; i < lines.size(); ++i) {
        float x = box.x * scale;
        if (align == TextAlign::Center) x += (maxWidth - widths[i]) * 0.5f;
        if (align == TextAlign::Right) x += maxWidth - widths[i];
        const float lineHeight = heights[i] * kLineHeight;
        for (const Piece& piece : lines[i]) {
            const Color c = piece.color ? Color::FromRgba32(*piece.color) : color;
            // Pieces of different sizes on one line are centred on its middle, they do not share a
            // baseline.
            const float top = y + (lineHeight - piece.size) * 0.5f;
            if (piece.kind == RichTextRun::Kind::Text) {
                draw.AddText(fonts.For(piece.size), piece.size, ImVec2(x, top), ToU32(c, alpha), piece.text.data(), piece.text.data() + piece.text.size());
            } else if (piece.kind == RichTextRun::Kind::Sprite) {
                std::string name = "#";
                name += std::to_string(piece.sprite);  // inline sprites are asked for as "#<index>"
                // The resolver is optional and may return no texture. The sprite then becomes a
                // filled dot with 0.7 of the piece's size as diameter, so its place in the line
                // remains visible.
                const ImTextureID texture = sprites ? sprites(name) : ImTextureID{};
                if (texture) draw.AddImage(texture, ImVec2(x, top), ImVec2(x + piece.size, top + piece.size), ImVec2(0, 0), ImVec2(1, 1), ToU32(c, alpha));
                else draw.AddCircleFilled(ImVec2(x + piece.size * 0.5f, top + piece.size * 0.5f), piece.size * 0.35f, ToU32(c, alpha));
            }
            // Advances by the width measured in the first pass, so drawing agrees with the
            // wrapping and alignment computed from it.
            x += piece.width;
        }
        y += lineHeight;
    }
}

}  // namespace

//-------------------------------------------------------------------------------------------------
// 3. The painter: draws the display walk and collects what takes input
//-------------------------------------------------------------------------------------------------
struct ImGuiBackend::Target {
    // Control is a widget, Blocker only stops the pointer from reaching what is below, Scroller is
    // the area of a scroll grid, Sheet is the body of a dialog, and Barrier is the strip above
    // that body.
    enum class Kind { Control, Blocker, Scroller, Sheet, Barrier };
    Kind kind = Kind::Blocker;
    ImVec2 min{}, max{};
    // The clip in force when the target was added, in pixels. Content scrolled out of its grid
    // therefore cannot be hit.
    ImVec4 clip{};
    // Null for other kinds, and also for a control that takes no input at the moment.
    const ViewNode* node = nullptr;  // controls
    ScrollGridState* scroller = nullptr;          // the innermost scroll grid around it
    DismissibleDialogState* sheet = nullptr;      // the dialog sheet it sits on
    DismissibleDialogState* barrier = nullptr;    // barriers
    // The point must lie in the rectangle and in the part of it that is visible through the clip.
    bool Contains(ImVec2 p) const { return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y && Inside(clip, p); }
};

namespace {

// Draws during the walk and records input areas in the same order, so a later target lies above an
// earlier one. Stacks hold the current clip, scroll grid, dialog and zoom; what an Enter or Visit
// call pushes, the matching Leave call must pop.
class Painter final : public DisplayVisitor {
public:
    // Keeps references to the draw list, the edited text, the resolver and the target list, so
    // these must outlive the painter.
    Painter(ImDrawList& draw, Fonts fonts, float scale, const ViewNode* focused, const std::string& editing,
            const std::function<ImTextureID(std::string_view)>& sprites, std::vector<ImGuiBackend::Target>& targets)
        : draw_(draw), fonts_(fonts), scale_(scale), focused_(focused), editing_(editing), sprites_(sprites), targets_(targets) {
        // The bottom of the clip stack is the draw list's own clip, or an unbounded one if that
        // has no positive right edge. The stack is thus never empty.
        clips_.push_back(draw.GetClipRectMax().x > 0 ? ImVec4(draw.GetClipRectMin().x, draw.GetClipRectMin().y,
                                                               draw.GetClipRectMax().x, draw.GetClipRectMax().y)
                                                     : ImVec4(-FLT_MAX, -FLT_MAX, FLT_MAX, FLT_MAX));
    }

    bool EnterLayout(const Element& element, const LayoutWidget& layout, const DisplayContext& context) override {
        // Nothing has been pushed yet at this point. LeaveLayout pops without a check of its own,
        // so it may follow only a call that returned true.
        if (!context.shown) return false;
        const Rect r = zooms_.back().Apply(element.layoutRect);
        if (layout.Clips()) {
            // The last argument makes ImGui intersect with its current clip. The stack entry below
            // repeats that intersection, because hit tests run later, without the draw list.
            draw_.PushClipRect(Min(r, scale_), Max(r, scale_), true);
            const ImVec4 outer = clips_.back();
            clips_.push_back(ImVec4(std::max(outer.x, r.x * scale_), std::max(outer.y, r.y * scale_),
                                    std::min(outer.z, r.Right() * scale_), std::min(outer.w, r.Bottom() * scale_)));
        }
        if (const auto fill = layout.Fill(); fill && fill->a > 0) {
            draw_.AddRectFilled(Min(r, scale_), Max(r, scale_), ToU32(*fill, context.opacity));
            // A visible fill stops the pointer, a fully transparent or absent one lets it through.
            if (context.takesInput) Add(ImGuiBackend::Target::Kind::Blocker, r);
        }
        if (const auto* grid = dynamic_cast<const Grid*>(&layout); grid && grid->Scroller()) {
            // This target is added before its grid is pushed, so Add fills in the outer grid and
            // the assignment replaces it with this one. The wheel then works over the gaps between
            // the cells too.
            if (context.takesInput) Add(ImGuiBackend::Target::Kind::Scroller, r).scroller = grid->Scroller();
            // Pushed even when no input is taken, since LeaveLayout pops under the same grid test
            // and knows nothing of the input state.
            scrollers_.push_back(grid->Scroller());
        }
        if (const auto* dialog = dynamic_cast<const DialogLayout*>(&layout)) {
            const auto& children = element.LayoutChildren();
            // The first layout child is taken as the sheet, and a dialog without children gets an
            // empty one.
            const Rect sheet = children.empty() ? Rect{} : zooms_.back().Apply(children.front()->layoutRect);
            if (context.takesInput) {
                // Covers the dialog's full width from its top to the top of the sheet, so a sheet
                // at 600 in a dialog at 0 leaves a barrier 600 high. A sheet that reaches above
                // the dialog gives height zero, which nothing can hit.
                Add(ImGuiBackend::Target::Kind::Barrier, Rect{r.x, r.y, r.width, std::max(0.0f, sheet.y - r.y)}).barrier =
                    &dialog->Dialog();
                Add(ImGuiBackend::Target::Kind::Sheet, sheet).sheet = &dialog->Dialog();
            }
            // Pushed after the barrier was added, so a press on the barrier does not carry this
            // sheet and cannot drag it. Controls inside the sheet do carry it.
            sheets_.push_back(&dialog->Dialog());
        }
        return true;
    }

    void LeaveLayout(const Element&, const LayoutWidget& layout, const DisplayContext&) override {
        if (const auto* grid = dynamic_cast<const Grid*>(&layout); grid && grid->Scroller()) scrollers_.pop_back();
        if (dynamic_cast<const DialogLayout*>(&layout)) sheets_.pop_back();
        if (layout.Clips()) {
            draw_.PopClipRect();
            clips_.pop_back();
        }
    }

    void VisitNode(const ViewNode& node, const DisplayContext& context) override {
        if (!context.shown) return;
        const Vec2 zoom = node.Scale();
        // The zoom goes on the stack before the node's own rectangle is computed, so it scales the
        // node as well as what lies inside it. An unscaled node pushes nothing.
        if (zoom.x != 1.0f || zoom.y != 1.0f) {
            const Rect around = zooms_.back().Apply(node.layoutRect);
            // The centre stays in place: a node at x 100 with width 200 and zoom 1.5 has its
            // centre at 200 and is drawn from 50 with width 300.
            zooms_.push_back(zooms_.back().About(around.x + around.width * 0.5f, around.y + around.height * 0.5f, zoom));
            zoomedNodes_.push_back(&node);
        }
        const Rect r = zooms_.back().Apply(node.layoutRect);
        const float alpha = context.opacity;
        // A control counts as live only if both its surroundings and the node itself accept input.
        // Otherwise it is drawn at 0.45 of its opacity and its target carries no node.
        const bool live = context.takesInput && node.CanReceiveInput();
        const float controlAlpha = live ? alpha : alpha * kDisabledAlpha;
        const float rounding = kRounding * scale_;
        const TemplateNode& def = node.Def();
        // Text follows the vertical zoom, a purely horizontal one leaves the letters at their
        // size.
        const float fontSize = def.fontSize * zooms_.back().sy;
        switch (node.Kind()) {
            case NodeKind::Panel:
            case NodeKind::Host:
                if (const auto& color = node.GetColor(); color && color->a > 0) {
                    draw_.AddRectFilled(Min(r, scale_), Max(r, scale_), ToU32(*color, alpha), rounding);
                    if (context.takesInput && def.blocksInput) Add(ImGuiBackend::Target::Kind::Blocker, r);
                }
                break;
            case NodeKind::Image: {
                const Color tint = node.GetColor().value_or(Color::Rgba(1, 1, 1, 1));
                Rect filled = r;
                // The width and the right texture coordinate shrink together, which crops the
                // picture instead of squeezing it. At 0.25 an image 200 wide shows the left
                // quarter of its texture in 50 units.
                filled.width *= node.FillAmount();
                const ImTextureID texture = sprites_ && !node.Sprite().empty() ? sprites_(node.Sprite()) : ImTextureID{};
                if (texture) {
                    draw_.AddImage(texture, Min(filled, scale_), Max(filled, scale_), ImVec2(0, 0), ImVec2(node.FillAmount(), 1),
                                   ToU32(tint, alpha));
                } else if (tint.a > 0) {
                    draw_.AddRectFilled(Min(filled, scale_), Max(filled, scale_), ToU32(tint, alpha));
                }
                // The whole rectangle blocks the pointer, including the part a low fill amount
                // leaves undrawn.
                if (tint.a > 0 && context.takesInput && def.blocksInput) Add(ImGuiBackend::Target::Kind::Blocker, r);
                break;
            }
            case NodeKind::Text:
                // A text adds no target, so a press on it reaches whatever lies below.
                DrawRichText(draw_, fonts_, r, scale_, node.ShownText(), fontSize, node.TextColor(), def.textAlign, alpha, sprites_);
                break;
            case NodeKind::Button: {
                const Color base = node.GetColor().value_or(kButtonColor);
                // This decides the look alone. Whether a press counts as a click is settled in
                // HandleInput, from the topmost target.
                const bool hovered = live && Hovered(r);
                const bool held = hovered && ImGui::IsMouseDown(ImGuiMouseButton_Left);
                draw_.AddRectFilled(Min(r, scale_), Max(r, scale_),
                                    ToU32(held ? Shade(base, 0.8f) : hovered ? Shade(base, 1.15f) : base, controlAlpha), rounding);
                if (!node.Text().empty())
                    DrawRichText(draw_, fonts_, def.padding.Deflate(r), scale_, node.ShownText(), fontSize, node.TextColor(),
                                 def.textAlign, controlAlpha, sprites_);
                AddControl(node, r, live);
                break;
            }
            case NodeKind::Toggle: {
                // The box is a square of at most 56 units, centred vertically: in a row 80 high it
                // is 56 and starts 12 down. The label begins 16 units to its right, and the whole
                // row can be clicked.
                const float box = std::min(r.height, 56.0f);
                const Rect check{r.x, r.y + (r.height - box) * 0.5f, box, box};
                draw_.AddRectFilled(Min(check, scale_), Max(check, scale_), ToU32(kTrackColor, controlAlpha), rounding * 0.5f);
                if (node.IsOn()) {
                    const Rect inner = Insets::All(box * 0.2f).Deflate(check);
                    draw_.AddRectFilled(Min(inner, scale_), Max(inner, scale_), ToU32(kCheckColor, controlAlpha), rounding * 0.3f);
                }
                DrawRichText(draw_, fonts_, Rect{r.x + box + 16, r.y, std::max(0.0f, r.width - box - 16), r.height}, scale_,
                             node.ShownText(), fontSize, node.TextColor(), TextAlign::Left, controlAlpha, sprites_);
                AddControl(node, r, live);
                break;
            }
            case NodeKind::Slider: {
                const float span = node.Max() - node.Min();
                // An empty or reversed range shows an empty track instead of dividing by zero.
                const float t = span > 0 ? (node.Value() - node.Min()) / span : 0.0f;
                const Rect track{r.x, r.y + r.height * 0.35f, r.width, r.height * 0.3f};
                draw_.AddRectFilled(Min(track, scale_), Max(track, scale_), ToU32(kTrackColor, controlAlpha), rounding);
                Rect fill = track;
                fill.width *= t;
                draw_.AddRectFilled(Min(fill, scale_), Max(fill, scale_), ToU32(node.GetColor().value_or(kAccentColor), controlAlpha),
                                    rounding);
                // A slider whose template is not interactable gets no knob and reads as a progress
                // bar.
                if (def.interactable)
                    draw_.AddCircleFilled(ImVec2((r.x + r.width * t) * scale_, (r.y + r.height * 0.5f) * scale_),
                                          r.height * 0.4f * scale_, ToU32(Color::Rgba(1, 1, 1), controlAlpha));
                AddControl(node, r, live);
                break;
            }
            case NodeKind::InputField: {
                // Focus is matched by the node's address.
                const bool focused = &node == focused_;
                draw_.AddRectFilled(Min(r, scale_), Max(r, scale_), ToU32(node.GetColor().value_or(kFieldColor), controlAlpha), rounding);
                draw_.AddRect(Min(r, scale_), Max(r, scale_), ToU32(focused ? kAccentColor : kTrackColor, controlAlpha), rounding, 0,
                              2.0f);
                // While focused, the field shows the working copy with a bar as caret. The node's
                // own text is not touched until the edit is submitted.
                const std::string shown = focused ? editing_ + "|" : node.Text();
                // A focused field contains at least the caret, so its placeholder disappears as
                // soon as it is tapped.
                const bool placeholder = shown.empty() && !focused;
                DrawRichText(draw_, fonts_, Insets::All(12).Deflate(r), scale_, placeholder ? def.placeholder : shown, fontSize,
                             placeholder ? kPlaceholderColor : node.TextColor(), TextAlign::Left, controlAlpha, sprites_);
                AddControl(node, r, live);
                break;
            }
        }
    }

    void LeaveNode(const ViewNode& node, const DisplayContext&) override {
        // Only scaled nodes were recorded, so the comparison tells whether this node pushed a
        // zoom. A hidden node returned early from VisitNode and does not match either.
        if (!zoomedNodes_.empty() && zoomedNodes_.back() == &node) {
            zoomedNodes_.pop_back();
            zooms_.pop_back();
        }
    }

private:
    // Where the scaled nodes around the one being drawn put it: layout units in, layout units out.
    struct Zoom {
        float sx = 1, sy = 1, tx = 0, ty = 0;
        // A coordinate is first multiplied and then shifted, so the shift is in units of the
        // canvas.
        Rect Apply(const Rect& r) const { return Rect{r.x * sx + tx, r.y * sy + ty, r.width * sx, r.height * sy}; }
        // This zoom followed by scaling by `by` about (cx, cy).
        Zoom About(float cx, float cy, Vec2 by) const {
            // Scaling the result p * sx + tx about cx gives cx + (p * sx + tx - cx) * by.x. Sorted
            // by p, that is the new factor sx * by.x and the new shift cx + (tx - cx) * by.x.
            return Zoom{sx * by.x, sy * by.y, cx + (tx - cx) * by.x, cy + (ty - cy) * by.y};
        }
    };

    bool Hovered(const Rect& r) const {
        const ImVec2 p = ImGui::GetIO().MousePos;
        return p.x >= r.x * scale_ && p.y >= r.y * scale_ && p.x < r.Right() * scale_ && p.y < r.Bottom() * scale_ &&
               Inside(clips_.back(), p);
    }
    // The returned reference is good only until the next Add, because growing the vector may move
    // its elements. Callers set their extra field at once.
    ImGuiBackend::Target& Add(ImGuiBackend::Target::Kind kind, const Rect& r) {
        ImGuiBackend::Target target;
        target.kind = kind;
        target.min = Min(r, scale_);
        target.max = Max(r, scale_);
        target.clip = clips_.back();
        target.scroller = scrollers_.empty() ? nullptr : scrollers_.back();
        target.sheet = sheets_.empty() ? nullptr : sheets_.back();
        targets_.push_back(target);
        return targets_.back();
    }
    void AddControl(const ViewNode& node, const Rect& r, bool live) {
        ImGuiBackend::Target& target = Add(ImGuiBackend::Target::Kind::Control, r);
        // With no node, presses that land here end without a click.
        target.node = live ? &node : nullptr;  // a dead control still covers what is below it
    }

    ImDrawList& draw_;
    Fonts fonts_;
    float scale_;
    const ViewNode* focused_;
    const std::string& editing_;
    const std::function<ImTextureID(std::string_view)>& sprites_;
    std::vector<ImGuiBackend::Target>& targets_;
    std::vector<ImVec4> clips_;
    std::vector<ScrollGridState*> scrollers_;
    std::vector<DismissibleDialogState*> sheets_;
    // Starts with the identity, so back() works outside any scaled node.
    std::vector<Zoom> zooms_{Zoom{}};
    // One entry for each zoom above the identity, in the same order.
    std::vector<const ViewNode*> zoomedNodes_;
};

// Searches from the last drawn to the first, so the topmost area wins. The pointer leads into the
// vector and is good only as long as that stays unchanged.
const ImGuiBackend::Target* TopAt(const std::vector<ImGuiBackend::Target>& targets, ImVec2 p) {
    for (auto it = targets.rbegin(); it != targets.rend(); ++it)
        if (it->Contains(p)) return &*it;
    return nullptr;
}

// Compares addresses without reading through the pointer, which may have been kept from an earlier
// frame. A control that is hidden or has stopped taking input is not found either.
bool StillShown(const std::vector<ImGuiBackend::Target>& targets, const ViewNode* node) {
    return node && std::any_of(targets.begin(), targets.end(), [node](const ImGuiBackend::Target& t) { return t.node == node; });
}

}  // namespace

//-------------------------------------------------------------------------------------------------
// 4. Input
//-------------------------------------------------------------------------------------------------
void ImGuiBackend::HandleInput(const std::vector<Target>& targets) {
    const ImGuiIO& io = ImGui::GetIO();
    const ImVec2 pointer = io.MousePos;
    // The debug console's windows lie above every screen: a pointer over them is theirs alone.
    const bool overDebugWindow = core::DebugConsole::PointerOverWindow();
    const Target* hit = overDebugWindow ? nullptr : TopAt(targets, pointer);
    // Over a debug window there is no hit, yet the pointer still counts as over the UI, so the
    // world gets no touch.
    pointerOverUi_ = hit != nullptr || overDebugWindow;

    // Turning the wheel up gives a positive value, and the minus sign scrolls back towards the
    // start by 120 units per notch.
    if (io.MouseWheel != 0 && hit && hit->scroller) hit->scroller->ScrollBy(-io.MouseWheel * kWheelStep);

    if (ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
        press_.reset();
        if (hit) {
            Press press;
            // The press copies the single pointers out of the hit, since the target list lasts one
            // frame and a press may last many.
            press.node = hit->kind == Target::Kind::Control ? hit->node : nullptr;
            press.scroller = hit->scroller;
            press.sheet = hit->sheet;
            press.barrier = hit->kind == Target::Kind::Barrier ? hit->barrier : nullptr;
            press.at = press.last = pointer;
            press_ = press;
        }
        // A tap on anything but the focused field, even on empty space, ends the edit. A tap on
        // the same field leaves the typed text as it is.
        const ViewNode* pressedField = press_ && press_->node && press_->node->Kind() == NodeKind::InputField ? press_->node : nullptr;
        if (focused_ && focused_ != pressedField) {
            // The text is submitted only if the field is still shown and live, otherwise the edit
            // is dropped.
            if (StillShown(targets, focused_)) const_cast<ViewNode*>(focused_)->UserSubmitText(editing_);
            focused_ = nullptr;
        }
        if (pressedField && focused_ != pressedField) {
            focused_ = pressedField;
            // Editing starts from a copy of the node's current text.
            editing_ = pressedField->Text();
        }
    }

    // This also runs in the frame of the click itself, so a slider jumps to the pointer at once.
    if (press_ && ImGui::IsMouseDown(ImGuiMouseButton_Left)) {
        const bool slider = press_->node && press_->node->Kind() == NodeKind::Slider;
        if (slider && StillShown(targets, press_->node)) {
            const ViewNode& node = *press_->node;
            const Rect& r = node.layoutRect;
            // The pointer is brought back to layout units first. With scale 2, pixel 600 is 300,
            // which on a track from 100 with width 400 gives 0.5. The clamp lets the drag go on
            // past either end.
            const float t = r.width > 0 ? std::clamp((pointer.x / scale_ - r.x) / r.width, 0.0f, 1.0f) : 0.0f;
            const_cast<ViewNode&>(node).UserSetValue(node.Min() + (node.Max() - node.Min()) * t);
        } else if (!slider) {
            const float dy = pointer.y - press_->last.y;
            // Only vertical travel from the first point counts, and only if there is something to
            // drag. Once set, the flag stays until release, even if the pointer returns.
            if (!press_->dragging && std::fabs(pointer.y - press_->at.y) > kDragThreshold && (press_->scroller || press_->sheet))
                press_->dragging = true;
            if (press_->dragging) {
                // A sheet takes precedence over a scroll grid. The grid gets the opposite sign so
                // that its content follows the pointer: 30 pixels upwards at scale 2 scroll
                // forward by 15 units.
                if (press_->sheet) press_->sheet->Drag(dy / scale_);
                else if (press_->scroller) press_->scroller->ScrollBy(-dy / scale_);
            }
        }
        // Updated before the threshold is reached as well, so a starting drag moves by the latest
        // step and does not jump by the whole 12 pixels.
        press_->last = pointer;
    }

    if (press_ && ImGui::IsMouseReleased(ImGuiMouseButton_Left)) {
        // Works on a copy with press_ already cleared, so each of the returns below leaves no
        // press behind.
        const Press press = *press_;
        press_.reset();
        // A press that became a drag ends here and does not also click the button it began on.
        if (press.dragging) {
            if (press.sheet) press.sheet->Release();
            return;
        }
        // Press and release must both fall on the same barrier, so sliding off it onto the sheet
        // does not dismiss the dialog.
        if (press.barrier && hit && hit->barrier == press.barrier) {
            press.barrier->Dismiss();
            return;
        }
        // Sliding off a control before letting go cancels the click. Sliders and input fields did
        // their work earlier and need nothing here.
        if (press.node && hit && hit->node == press.node && StillShown(targets, press.node)) {
            const NodeKind kind = press.node->Kind();
            if (kind == NodeKind::Button || kind == NodeKind::Toggle) const_cast<ViewNode*>(press.node)->Click();
        }
    }
}

void ImGuiBackend::HandleTyping(const std::vector<Target>& targets) {
    if (!focused_) return;
    // A field that has gone from the screen or stopped taking input loses the focus, and its
    // unfinished text is not submitted.
    if (!StillShown(targets, focused_)) {
        focused_ = nullptr;
        return;
    }
    const ImGuiIO& io = ImGui::GetIO();
    // Control codes and DEL are left out. Backspace and Enter are read as keys further down.
    for (ImWchar c : io.InputQueueCharacters)
        if (c >= 0x20 && c != 0x7F) editing_ += Utf8(c);
    // The limit is compared with the number of UTF-8 bytes, and zero or less means no limit.
    const int maxLength = focused_->Def().maxLength;
    if (maxLength > 0 && editing_.size() > static_cast<size_t>(maxLength)) {
        // Steps back while the first byte to be removed is a continuation byte, so no letter is
        // cut in half. With a limit of 5 and two-byte letters, the cut moves to 4 and two letters
        // stay.
        size_t cut = static_cast<size_t>(maxLength);
        while (cut > 0 && (static_cast<unsigned char>(editing_[cut]) & 0xC0) == 0x80) --cut;
        editing_.resize(cut);
    }
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Backspace))) PopCodePoint(editing_);
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter)) || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter))) {
        // The text goes to the node before the focus is dropped. editing_ keeps its old content,
        // which the next focused field overwrites.
        const_cast<ViewNode*>(focused_)->UserSubmitText(editing_);
        focused_ = nullptr;
    }
}

//-------------------------------------------------------------------------------------------------
// 5. Entry points
//-------------------------------------------------------------------------------------------------
ImGuiBackend::ImGuiBackend(UiRuntime& runtime) : ImGuiBackend(runtime, Setup{}) {}

ImGuiBackend::ImGuiBackend(UiRuntime& runtime, Setup setup) : runtime_(runtime), setup_(std::move(setup)) {}

// Returns false when the configured font is not in use. font_ is then null and Render falls back
// to ImGui's current font.
bool ImGuiBackend::InstallFont() {
    ImGuiIO& io = ImGui::GetIO();
    std::error_code error;
    // The overload with an error code reports a failed lookup as "not found" instead of throwing.
    if (setup_.fontPath.empty() || !std::filesystem::exists(setup_.fontPath, error)) {
        core::Log::Warning("[UI] Font '" + setup_.fontPath + "' not found; using the built-in font");
        return false;
    }
    // Latin, Cyrillic and the symbols the game's texts use (infinity, arrows, dashes, the star).
    // The atlas reads the ranges when it is built, so they live as long as the backend.
    if (glyphRanges_.empty()) {
        ImFontGlyphRangesBuilder builder;
        builder.AddRanges(io.Fonts->GetGlyphRangesDefault());
        builder.AddRanges(io.Fonts->GetGlyphRangesCyrillic());
        builder.AddChar(0x221E);
        builder.AddChar(0x2013);
        builder.AddChar(0x2014);
        builder.AddChar(0x2605);
        builder.AddText("\xE2\x86\x90\xE2\x86\x92\xE2\x80\xA2\xE2\x9C\x93");
        builder.BuildRanges(&glyphRanges_);
    }
    font_ = io.Fonts->AddFontFromFileTTF(setup_.fontPath.c_str(), setup_.fontPixels, nullptr, glyphRanges_.Data);
    if (!font_) {
        core::Log::Warning("[UI] Font '" + setup_.fontPath + "' could not be loaded; using the built-in font");
        return false;
    }
    // A failure here is accepted: smallFont_ stays null and the large font draws the small texts
    // too.
    smallFont_ = io.Fonts->AddFontFromFileTTF(setup_.fontPath.c_str(), kSmallFontPixels, nullptr, glyphRanges_.Data);
    return true;
}

// Layout comes first because the painter reads the rectangles it sets, and input comes last
// because it needs the targets the painter collects. What a click or key changes is therefore
// drawn in the next frame.
void ImGuiBackend::Render() {
    const ImGuiIO& io = ImGui::GetIO();
    // A display without area would give no usable scale. The scale and pointer state of the last
    // drawn frame stay as they were.
    if (io.DisplaySize.x <= 0 || io.DisplaySize.y <= 0) return;
    scale_ = CanvasScale(io.DisplaySize.x, io.DisplaySize.y);
    // The small font is used only together with the large one from the same file, never beside the
    // built-in font.
    const Fonts font{.large = font_ ? font_ : ImGui::GetFont(), .small = font_ ? smallFont_ : nullptr, .smallPixels = kSmallFontPixels};

    // The measurer gets the same fonts and scale as the painter, otherwise boxes sized to their
    // text would not fit it.
    FontMeasurer measurer(font, scale_);
    LayoutPass pass(measurer);
    // The canvas is the display in layout units: 1920 by 1080 pixels at scale 1.5 are 1280 by 720.
    pass.Run(runtime_, Size{io.DisplaySize.x / scale_, io.DisplaySize.y / scale_});

    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    // The window serves only as a place to draw. It takes no input from ImGui, since HandleInput
    // reads the mouse itself, and it does not come in front of other windows on focus.
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoBackground |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                   ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNav;
    ImGui::Begin("##hollowmere_ui", nullptr, flags);
    // Built anew each frame, so anything kept between frames must be checked against the new list.
    std::vector<Target> targets;
    Painter painter(*ImGui::GetWindowDrawList(), font, scale_, focused_, editing_, setup_.sprites, targets);
    WalkDisplay(runtime_, painter);
    // ImGui requires End after every Begin, whatever Begin returned, and the pop below must match
    // the two pushed style values.
    ImGui::End();
    ImGui::PopStyleVar(2);

    // Typing goes first, so characters that arrive in the same frame as a tap elsewhere still join
    // the text which that tap submits.
    HandleTyping(targets);
    HandleInput(targets);
}

}  // namespace hm::ui
