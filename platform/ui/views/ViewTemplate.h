#pragma once
// A view template: the JSON asset a view renders into, a tree of named nodes. Parsed once and
// shared by every instance (`ViewInstance`); read-only after parsing.
//
// File form (the asset's name is its file name without ".json"):
//   { "root": <node>, "settings": { "name": number or [numbers], ... } }
// "settings" (optional) are tuning values of the view that renders the template (durations,
// punch sizes); each view documents the names it reads and their defaults.
// A node is an object with "type" (one of panel, text, image, slider, toggle, button, input, host),
// an optional "name" (views find nodes by it, below their own root; a name may repeat when a
// template holds two copies of one part) and properties:
//   all:     active, size [w, h] (either may be null = from content / fill), color "#RRGGBB[AA]",
//            anchor [x, y] and offset [x, y] (placement inside a stack parent), children [...]
//   panel:   layout ("column" default, "row", "stack"), padding (n or [l, t, r, b]), spacing,
//            align ("start", "center", "end"), crossAlign ("start", "center", "end", "stretch")
//   text, button, toggle, input: text, fontSize, textColor, textAlign ("left", "center", "right"),
//            localize (the filled text is a localization key)
//   image:   sprite, fillAmount (0..1)
//   panel, image: blocksInput (default true: a coloured one keeps touches from what is below;
//            false for feedback drawn over the world, such as a toast)
//   slider:  min, max, value, wholeNumbers
//   toggle:  isOn          input: placeholder, maxLength          button, slider, toggle, input: interactable
//   variables: { "name": "default", ... } makes the node a variable context for the texts below it
//   styles: [ { "name", "target" (a node name), "property", "names": [...], "values": [...] } ]
//            property is active, color, sprite, text, localizedText, textColor or compose; compose
//            values are lists of { "target": style name, "style": preset name }.
// Unknown types, properties and target names are errors naming the template and the node.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/ui/layout/Geometry.h"

namespace hm::ui {

enum class NodeKind { Panel, Text, Image, Slider, Toggle, Button, InputField, Host };
enum class LayoutKind { Column, Row, Stack };
enum class TextAlign { Left, Center, Right };
enum class StyleProperty { Active, Color, Sprite, Text, LocalizedText, TextColor, Compose };

std::string_view NodeKindName(NodeKind kind);

struct StyleComposeEntry {
    std::string target;  // name of a style slot of the same template
    std::string style;   // preset of that slot
};

using StyleValue = std::variant<bool, Color, std::string, std::vector<StyleComposeEntry>>;

struct StyleSlotDef {
    std::string name;
    std::string target;  // node name; empty for compose slots
    StyleProperty property = StyleProperty::Active;
    std::vector<std::string> names;
    std::vector<StyleValue> values;  // may be shorter than names
};

struct TemplateNode {
    NodeKind kind = NodeKind::Panel;
    std::string name;
    bool active = true;
    std::optional<float> width;   // layout units
    std::optional<float> height;  // layout units
    std::optional<Color> color;
    float anchorX = 0.5f;  // fraction of the free space left of the node in a stack parent
    float anchorY = 0.5f;
    Vec2 offset;  // layout units

    LayoutKind layout = LayoutKind::Column;
    Insets padding;
    float spacing = 0;  // layout units between children
    Align align = Align::Start;
    Align crossAlign = Align::Stretch;

    std::string text;
    float fontSize = 32;  // layout units
    Color textColor = Color::Rgba(1, 1, 1, 1);
    TextAlign textAlign = TextAlign::Center;
    bool localize = false;

    std::string sprite;
    float fillAmount = 1;

    float min = 0;
    float max = 1;
    float value = 0;
    bool wholeNumbers = false;
    bool isOn = false;
    bool interactable = true;
    bool blocksInput = true;  // panels and images
    std::string placeholder;
    int maxLength = 0;  // 0 = unlimited

    bool hasContext = false;
    std::vector<std::pair<std::string, std::string>> variables;
    std::vector<StyleSlotDef> styles;
    std::vector<TemplateNode> children;
};

class ViewTemplate {
public:
    // Parses a template; throws hm::core::FormatException naming the template (and the node).
    static std::shared_ptr<const ViewTemplate> Parse(std::string name, std::string_view json);

    const std::string& Name() const { return name_; }
    const TemplateNode& Root() const { return root_; }
    size_t NodeCount() const { return nodeCount_; }
    bool HasNode(std::string_view name) const;
    // A setting of the template: its numbers (one for a plain number); null when not given.
    const std::vector<float>* Setting(std::string_view name) const;
    // The setting's first number, or `fallback` when it is not given.
    float SettingOr(std::string_view name, float fallback) const;

private:
    std::string name_;
    TemplateNode root_;
    size_t nodeCount_ = 0;
    std::vector<std::string> nodeNames_;
    std::vector<std::pair<std::string, std::vector<float>>> settings_;
};

using ViewTemplatePtr = std::shared_ptr<const ViewTemplate>;

}  // namespace hm::ui
