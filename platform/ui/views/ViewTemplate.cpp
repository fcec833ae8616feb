/*
 * Turns the JSON of a view template into a tree of node definitions, plus its node names and
 * number settings. ViewTemplate::Parse drives a Parser made for one document: ParseRoot walks the
 * nodes recursively and collects names, a node count and style targets on the way, and once the
 * whole tree is known the collected targets are checked. Count and Names therefore mean something
 * only after ParseRoot. A broken rule throws a FormatException that names the template and, where
 * one is at fault, the node, so no half-read template is returned.
 */
#include "platform/ui/views/ViewTemplate.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

#include "platform/core/Exceptions.h"

namespace hm::ui {
namespace {

using Json = nlohmann::json;

// Keys that a node of any kind may have. CheckKeys lets them through before it looks at the kind,
// so a new property for all kinds belongs here, or templates that use it are rejected.
const std::set<std::string, std::less<>> kCommonKeys = {"type", "name", "active", "size", "color", "anchor",
                                                        "offset", "children", "variables", "styles"};
const std::set<std::string, std::less<>> kPanelKeys = {"layout", "padding", "spacing", "align", "crossAlign"};
const std::set<std::string, std::less<>> kTextKeys = {"text", "fontSize", "textColor", "textAlign", "localize"};

class Parser {
public:
    explicit Parser(std::string templateName) : templateName_(std::move(templateName)) {}

    TemplateNode ParseRoot(const Json& document) {
        // Only the two known top-level keys are allowed, so a misspelt one fails instead of being
        // ignored. What "settings" holds is checked later, by ParseSettings.
        if (!document.is_object()) Fail("", "the file must hold an object with a \"root\" node");
        for (const auto& [key, value] : document.items())
            if (key != "root" && key != "settings") Fail("", "unknown field '" + key + "'");
        // operator[] on a const Json is undefined for a missing key, so a contains check must come
        // before such a read, here and in the readers below.
        if (!document.contains("root")) Fail("", "missing \"root\" node");
        TemplateNode root = ParseNode(document["root"], "root");
        CheckStyleTargets(root);
        return root;
    }

    // A single number becomes a list of one, so readers see lists alone: "gap": 8 gives {8}, and
    // "pad": [4, 6] gives {4, 6}. Names come out sorted, as nlohmann::json objects keep their keys
    // in order.
    std::vector<std::pair<std::string, std::vector<float>>> ParseSettings(const Json& document) const {
        std::vector<std::pair<std::string, std::vector<float>>> settings;
        if (!document.contains("settings")) return settings;
        const Json& json = document["settings"];
        if (!json.is_object()) Fail("", "\"settings\" must be an object of names and numbers");
        for (const auto& [key, value] : json.items()) {
            std::vector<float> numbers;
            if (value.is_array()) {
                for (const Json& number : value) numbers.push_back(Finite(number, "settings/" + key, ""));
            } else {
                numbers.push_back(Finite(value, "settings/" + key, ""));
            }
            settings.emplace_back(key, std::move(numbers));
        }
        return settings;
    }

    size_t Count() const { return count_; }
    // Taken from a std::set, so the list is sorted and free of duplicates; ViewTemplate::HasNode
    // needs that order for its binary search.
    std::vector<std::string> Names() const { return {names_.begin(), names_.end()}; }

private:
    // Never returns, which lets callers use a value right after its check and lets non-void
    // functions end in a call to it. An empty `where` leaves the node out of the message.
    [[noreturn]] void Fail(const std::string& where, const std::string& problem) const {
        std::string message = "View template '" + templateName_ + "'";
        if (!where.empty()) message += ": node '" + where + "'";
        throw core::FormatException(message + ": " + problem);
    }

    TemplateNode ParseNode(const Json& json, const std::string& path) {
        if (!json.is_object()) Fail(path, "a node must be an object");
        TemplateNode node;
        // Messages call a node by its own name, or else by its path: an unnamed third child of a
        // node named "bar" is "bar/2", and an unnamed first child of an unnamed root is "root/0".
        // A name of the wrong type falls back to the path here and fails below, when the name
        // itself is read.
        const std::string where = json.contains("name") && json["name"].is_string() ? json["name"].get<std::string>() : path;
        ++count_;

        const std::string type = String(json, "type", where, "");
        if (type == "panel") node.kind = NodeKind::Panel;
        else if (type == "text") node.kind = NodeKind::Text;
        else if (type == "image") node.kind = NodeKind::Image;
        else if (type == "slider") node.kind = NodeKind::Slider;
        else if (type == "toggle") node.kind = NodeKind::Toggle;
        else if (type == "button") node.kind = NodeKind::Button;
        else if (type == "input") node.kind = NodeKind::InputField;
        else if (type == "host") node.kind = NodeKind::Host;
        else Fail(where, type.empty() ? "missing \"type\"" : "unknown node type '" + type + "'");

        // This must come before the properties are read. The code below reads the fields of every
        // kind without asking which kind it has, and that works because a key foreign to the kind
        // has already failed, so such a field gets its default.
        CheckKeys(json, node.kind, where);

        node.name = String(json, "name", where, "");
        // Only named nodes are collected, so styles cannot target unnamed ones. Two nodes may
        // share a name; the set keeps it once.
        if (!node.name.empty()) names_.insert(node.name);
        node.active = Bool(json, "active", where, true);
        if (json.contains("size")) {
            const Json& size = json["size"];
            if (!size.is_array() || size.size() != 2) Fail(where, "\"size\" must be [width, height]");
            // null leaves a side unset: [null, 40] fixes the height at 40 and gives no width.
            if (!size[0].is_null()) node.width = NonNegative(size[0], "size", where);
            if (!size[1].is_null()) node.height = NonNegative(size[1], "size", where);
        }
        if (json.contains("color")) node.color = ParseColor(json["color"], "color", where);
        if (json.contains("anchor")) {
            const Vec2 anchor = Pair(json["anchor"], "anchor", where);
            node.anchorX = std::clamp(anchor.x, 0.0f, 1.0f);
            node.anchorY = std::clamp(anchor.y, 0.0f, 1.0f);
        }
        if (json.contains("offset")) node.offset = Pair(json["offset"], "offset", where);

        node.layout = Enum<LayoutKind>(json, "layout", where, LayoutKind::Column,
                                       {{"column", LayoutKind::Column}, {"row", LayoutKind::Row}, {"stack", LayoutKind::Stack}});
        if (json.contains("padding")) {
            const Json& padding = json["padding"];
            if (padding.is_number()) {
                node.padding = Insets::All(NonNegative(padding, "padding", where));
            } else if (padding.is_array() && padding.size() == 4) {
                node.padding = Insets{NonNegative(padding[0], "padding", where), NonNegative(padding[1], "padding", where),
                                      NonNegative(padding[2], "padding", where), NonNegative(padding[3], "padding", where)};
            } else {
                Fail(where, "\"padding\" must be a number or [left, top, right, bottom]");
            }
        }
        node.spacing = Number(json, "spacing", where, 0);
        const std::vector<std::pair<std::string, Align>> aligns = {
            {"start", Align::Start}, {"center", Align::Center}, {"end", Align::End}, {"stretch", Align::Stretch}};
        node.align = Enum<Align>(json, "align", where, Align::Start, aligns);
        node.crossAlign = Enum<Align>(json, "crossAlign", where, Align::Stretch, aligns);

        node.text = String(json, "text", where, "");
        node.fontSize = Number(json, "fontSize", where, 32);
        if (node.fontSize <= 0) Fail(where, "\"fontSize\" must be above 0");
        if (json.contains("textColor")) node.textColor = ParseColor(json["textColor"], "textColor", where);
        node.textAlign = Enum<TextAlign>(json, "textAlign", where, TextAlign::Center,
                                         {{"left", TextAlign::Left}, {"center", TextAlign::Center}, {"right", TextAlign::Right}});
        node.localize = Bool(json, "localize", where, false);

        node.sprite = String(json, "sprite", where, "");
        node.fillAmount = std::clamp(Number(json, "fillAmount", where, 1), 0.0f, 1.0f);
        node.min = Number(json, "min", where, 0);
        node.max = Number(json, "max", where, 1);
        // std::clamp on the next line needs low <= high, so this check must stay in front of it. A
        // value left out starts at min; with min 2 and max 5, a value of 9 becomes 5.
        if (node.max < node.min) Fail(where, "\"max\" is below \"min\"");
        node.value = std::clamp(Number(json, "value", where, node.min), node.min, node.max);
        node.wholeNumbers = Bool(json, "wholeNumbers", where, false);
        node.isOn = Bool(json, "isOn", where, false);
        node.interactable = Bool(json, "interactable", where, true);
        node.blocksInput = Bool(json, "blocksInput", where, true);
        node.placeholder = String(json, "placeholder", where, "");
        const float maxLength = Number(json, "maxLength", where, 0);
        if (maxLength < 0 || maxLength > 100000) Fail(where, "\"maxLength\" must be between 0 and 100000");
        // The fraction is dropped, so 12.7 becomes 12; 0 means no limit. The check above also
        // keeps the cast within int.
        node.maxLength = static_cast<int>(maxLength);

        if (json.contains("variables")) {
            const Json& variables = json["variables"];
            if (!variables.is_object()) Fail(where, "\"variables\" must be an object of names and default texts");
            // Set even for an empty object, so "variables": {} gives the node a context with
            // nothing in it.
            node.hasContext = true;
            for (const auto& [key, value] : variables.items()) {
                if (!value.is_string()) Fail(where, "variable '" + key + "' needs a text default");
                node.variables.emplace_back(key, value.get<std::string>());
            }
        }
        if (json.contains("styles")) {
            if (!json["styles"].is_array()) Fail(where, "\"styles\" must be a list");
            for (const Json& style : json["styles"]) node.styles.push_back(ParseStyle(style, where));
        }
        if (json.contains("children")) {
            if (!json["children"].is_array()) Fail(where, "\"children\" must be a list");
            // Counts every child, named or not, so a path gives the child's real position in the
            // list.
            size_t index = 0;
            for (const Json& child : json["children"])
                node.children.push_back(ParseNode(child, where + "/" + std::to_string(index++)));
        }
        return node;
    }

    StyleSlotDef ParseStyle(const Json& json, const std::string& where) {
        if (!json.is_object()) Fail(where, "a style must be an object");
        for (const auto& [key, value] : json.items())
            if (key != "name" && key != "target" && key != "property" && key != "names" && key != "values")
                Fail(where, "unknown style field '" + key + "'");
        StyleSlotDef style;
        style.name = String(json, "name", where, "");
        if (style.name.empty()) Fail(where, "a style needs a \"name\"");
        styleNames_.insert(style.name);
        const std::string context = "style '" + style.name + "'";
        style.property = Enum<StyleProperty>(json, "property", where, StyleProperty::Active,
                                             {{"active", StyleProperty::Active},
                                              {"color", StyleProperty::Color},
                                              {"sprite", StyleProperty::Sprite},
                                              {"text", StyleProperty::Text},
                                              {"localizedText", StyleProperty::LocalizedText},
                                              {"textColor", StyleProperty::TextColor},
                                              {"compose", StyleProperty::Compose}});
        // A missing key would pass as Active, the fallback above, so it is rejected by itself.
        if (!json.contains("property")) Fail(where, context + " needs a \"property\"");
        style.target = String(json, "target", where, "");
        // Compose slots act on other slots through their entries, so they alone may go without a
        // target.
        if (style.property != StyleProperty::Compose && style.target.empty()) Fail(where, context + " needs a \"target\"");
        if (json.contains("names")) {
            if (!json["names"].is_array()) Fail(where, context + ": \"names\" must be a list");
            for (const Json& name : json["names"]) {
                if (!name.is_string()) Fail(where, context + ": preset names are texts");
                style.names.push_back(name.get<std::string>());
            }
        }
        if (json.contains("values")) {
            if (!json["values"].is_array()) Fail(where, context + ": \"values\" must be a list");
            for (const Json& value : json["values"]) style.values.push_back(ParseStyleValue(value, style.property, where, context));
        }
        // The target may be a node or style further on in the document, so a copy waits here until
        // the whole tree is read.
        pendingTargets_.emplace_back(where, style);
        return style;
    }

    // The property decides which type the StyleValue holds. StyleSlot::Apply takes out that same
    // type with std::get, which throws on any other, so a change of type must be made in both
    // places.
    StyleValue ParseStyleValue(const Json& value, StyleProperty property, const std::string& where,
                               const std::string& context) {
        switch (property) {
            case StyleProperty::Active:
                if (!value.is_boolean()) Fail(where, context + ": values must be true or false");
                return value.get<bool>();
            case StyleProperty::Color:
            case StyleProperty::TextColor: return ParseColor(value, context, where);
            case StyleProperty::Sprite:
            case StyleProperty::Text:
            case StyleProperty::LocalizedText:
                if (!value.is_string()) Fail(where, context + ": values must be texts");
                return value.get<std::string>();
            case StyleProperty::Compose: {
                if (!value.is_array()) Fail(where, context + ": compose values are lists of {target, style}");
                std::vector<StyleComposeEntry> entries;
                for (const Json& entry : value) {
                    if (!entry.is_object() || !entry.contains("target") || !entry.contains("style") ||
                        !entry["target"].is_string() || !entry["style"].is_string())
                        Fail(where, context + ": compose entries are {\"target\": style, \"style\": preset}");
                    entries.push_back({entry["target"].get<std::string>(), entry["style"].get<std::string>()});
                }
                return entries;
            }
        }
        // A property that matches no case ends up here; as Fail does not return, the function
        // needs no value after it.
        Fail(where, context + ": unknown property");
    }

    // A target node may be anywhere in the template, not just below the style's owner, which
    // matches the second lookup in the StyleSlot constructor. For compose slots only the style
    // names are checked; an unknown preset name is skipped when the style is applied.
    void CheckStyleTargets(const TemplateNode&) {
        for (const auto& [where, style] : pendingTargets_) {
            if (style.property != StyleProperty::Compose) {
                if (!names_.contains(style.target))
                    Fail(where, "style '" + style.name + "' targets the missing node '" + style.target + "'");
                continue;
            }
            for (const StyleValue& value : style.values)
                for (const StyleComposeEntry& entry : std::get<std::vector<StyleComposeEntry>>(value))
                    if (!styleNames_.contains(entry.target))
                        Fail(where, "style '" + style.name + "' composes the missing style '" + entry.target + "'");
        }
    }

    // Every key must be known for the node's kind, so a typo or a misplaced property fails instead
    // of silently having no effect: "sprite" on a text node is an error. A new property needs an
    // entry here as well as a read in ParseNode.
    void CheckKeys(const Json& json, NodeKind kind, const std::string& where) const {
        for (const auto& [key, value] : json.items()) {
            if (kCommonKeys.contains(key)) continue;
            bool known = false;
            switch (kind) {
                case NodeKind::Panel: known = kPanelKeys.contains(key) || key == "blocksInput"; break;
                case NodeKind::Text: known = kTextKeys.contains(key); break;
                case NodeKind::Image: known = key == "sprite" || key == "fillAmount" || key == "blocksInput"; break;
                case NodeKind::Slider:
                    known = key == "min" || key == "max" || key == "value" || key == "wholeNumbers" || key == "interactable";
                    break;
                case NodeKind::Toggle: known = kTextKeys.contains(key) || key == "isOn" || key == "interactable"; break;
                case NodeKind::Button: known = kTextKeys.contains(key) || key == "interactable" || kPanelKeys.contains(key); break;
                case NodeKind::InputField:
                    known = kTextKeys.contains(key) || key == "placeholder" || key == "maxLength" || key == "interactable";
                    break;
                // Host nodes accept the common keys and nothing else.
                case NodeKind::Host: known = false; break;
            }
            if (!known) Fail(where, "unknown property '" + key + "' for a " + std::string(NodeKindName(kind)));
        }
    }

    // The readers from here on that take a fallback share one pattern: a missing key gives the
    // fallback, a value of the wrong type fails. An explicit null counts as a wrong type, not as
    // missing.
    std::string String(const Json& json, const char* key, const std::string& where, std::string fallback) const {
        if (!json.contains(key)) return fallback;
        if (!json[key].is_string()) Fail(where, std::string("\"") + key + "\" must be a text");
        return json[key].get<std::string>();
    }
    bool Bool(const Json& json, const char* key, const std::string& where, bool fallback) const {
        if (!json.contains(key)) return fallback;
        if (!json[key].is_boolean()) Fail(where, std::string("\"") + key + "\" must be true or false");
        return json[key].get<bool>();
    }
    float Number(const Json& json, const char* key, const std::string& where, float fallback) const {
        if (!json.contains(key)) return fallback;
        return Finite(json[key], key, where);
    }
    float Finite(const Json& value, const std::string& key, const std::string& where) const {
        if (!value.is_number()) Fail(where, "\"" + key + "\" must be a number");
        const double number = value.get<double>();
        // Written as a negated range so that NaN would fail too. The bounds themselves are
        // outside: 1e9 is rejected.
        if (!(number > -1e9 && number < 1e9)) Fail(where, "\"" + key + "\" is out of range");
        return static_cast<float>(number);
    }
    float NonNegative(const Json& value, const std::string& key, const std::string& where) const {
        const float number = Finite(value, key, where);
        if (number < 0) Fail(where, "\"" + key + "\" must not be negative");
        return number;
    }
    Vec2 Pair(const Json& value, const std::string& key, const std::string& where) const {
        if (!value.is_array() || value.size() != 2) Fail(where, "\"" + key + "\" must be [x, y]");
        return Vec2{Finite(value[0], key, where), Finite(value[1], key, where)};
    }
    Color ParseColor(const Json& value, const std::string& key, const std::string& where) const {
        if (!value.is_string()) Fail(where, key + ": a colour is a text \"#RRGGBB\" or \"#RRGGBBAA\"");
        const auto color = Color::Parse(value.get<std::string>());
        if (!color) Fail(where, key + ": '" + value.get<std::string>() + "' is not \"#RRGGBB\" or \"#RRGGBBAA\"");
        return *color;
    }
    // Matches the text exactly, case included: "Row" fails for a layout that knows "row". The
    // fallback covers a missing key alone; an empty text is an error.
    template <class E>
    E Enum(const Json& json, const char* key, const std::string& where, E fallback,
           const std::vector<std::pair<std::string, E>>& values) const {
        if (!json.contains(key)) return fallback;
        const std::string text = String(json, key, where, "");
        for (const auto& [name, value] : values)
            if (name == text) return value;
        Fail(where, std::string("\"") + key + "\" cannot be '" + text + "'");
    }

    std::string templateName_;
    size_t count_ = 0;
    std::set<std::string, std::less<>> names_;
    std::set<std::string, std::less<>> styleNames_;
    std::vector<std::pair<std::string, StyleSlotDef>> pendingTargets_;
};

}  // namespace

// Gives the same words as the "type" field in templates, so messages use the terms a template is
// written in. A new kind must be added both here and in ParseNode, as the two lists are kept by
// hand.
std::string_view NodeKindName(NodeKind kind) {
    switch (kind) {
        case NodeKind::Panel: return "panel";
        case NodeKind::Text: return "text";
        case NodeKind::Image: return "image";
        case NodeKind::Slider: return "slider";
        case NodeKind::Toggle: return "toggle";
        case NodeKind::Button: return "button";
        case NodeKind::InputField: return "input";
        case NodeKind::Host: return "host";
    }
    return "node";
}

std::shared_ptr<const ViewTemplate> ViewTemplate::Parse(std::string name, std::string_view json) {
    Json document;
    try {
        document = Json::parse(json);
    } catch (const Json::parse_error& error) {
        // The library's error is turned into a FormatException, so callers handle one type for
        // both bad JSON and bad content.
        throw core::FormatException("View template '" + name + "': not valid JSON (" + error.what() + ")");
    }
    // The parser gets a copy of the name, since `name` is moved into the result further down.
    Parser parser(name);
    auto result = std::make_shared<ViewTemplate>();
    result->root_ = parser.ParseRoot(document);
    result->name_ = std::move(name);
    result->nodeCount_ = parser.Count();
    result->nodeNames_ = parser.Names();
    result->settings_ = parser.ParseSettings(document);
    return result;
}

bool ViewTemplate::HasNode(std::string_view name) const {
    return std::binary_search(nodeNames_.begin(), nodeNames_.end(), name, std::less<>());
}

// The pointer leads into this template and is valid only while the template lives. Null means that
// no setting has that name.
const std::vector<float>* ViewTemplate::Setting(std::string_view name) const {
    for (const auto& [key, numbers] : settings_)
        if (key == name) return &numbers;
    return nullptr;
}

float ViewTemplate::SettingOr(std::string_view name, float fallback) const {
    const std::vector<float>* numbers = Setting(name);
    // Takes the first number of a list: [4, 8] gives 4, while an empty list counts as missing and
    // gives the fallback.
    return numbers && !numbers->empty() ? numbers->front() : fallback;
}

}  // namespace hm::ui
