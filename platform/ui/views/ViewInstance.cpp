/*
 * Mounts a template: builds the node tree, then the style slots, and offers both by name. A slot
 * finds its target node once, when it is built, so applying a preset writes straight to that node,
 * while a compose slot looks up other slots each time it is applied. Nodes and slots point into
 * the template, which the instance keeps alive by sharing it.
 */
#include "platform/ui/views/ViewInstance.h"

#include "platform/core/Exceptions.h"

namespace hm::ui {

StyleSlot::StyleSlot(const StyleSlotDef& def, ViewNode& owner, ViewInstance& instance)
    : def_(&def), owner_(&owner), instance_(&instance) {
    // Compose slots keep a null target; Apply reaches other slots through the owner and the
    // instance instead.
    if (def.property == StyleProperty::Compose) return;
    // A target inside the style's own part wins over a namesake elsewhere in the template.
    target_ = owner.Find(def.target);
    if (!target_) target_ = instance.FindNode(def.target);
}

std::optional<size_t> StyleSlot::IndexOf(std::string_view styleName) const {
    for (size_t i = 0; i < def_->names.size(); ++i)
        if (def_->names[i] == styleName) return i;
    return std::nullopt;
}

bool StyleSlot::Apply(size_t index) {
    // A preset may have a name but no value: with three names and two values, IndexOf can give 2,
    // which stops here.
    if (index >= def_->values.size()) return false;
    const StyleValue& value = def_->values[index];
    switch (def_->property) {
        case StyleProperty::Active: target_->SetActive(std::get<bool>(value)); break;
        case StyleProperty::Color: target_->SetColor(std::get<Color>(value)); break;
        case StyleProperty::TextColor: target_->SetTextColor(std::get<Color>(value)); break;
        case StyleProperty::Sprite: target_->SetSprite(std::get<std::string>(value)); break;
        case StyleProperty::Text:
            target_->SetText(std::get<std::string>(value));
            target_->SetLocalize(false);
            break;
        case StyleProperty::LocalizedText:
            target_->SetText(std::get<std::string>(value));
            target_->SetLocalize(true);
            break;
        case StyleProperty::Compose:
            // If A composes B and B composes A, the inner A returns here and the outer loop
            // carries on, so the recursion ends.
            if (applying_) return false;
            applying_ = true;
            for (const StyleComposeEntry& entry : std::get<std::vector<StyleComposeEntry>>(value)) {
                StyleSlot* slot = owner_->FindStyle(entry.target);
                if (!slot) slot = instance_->FindStyle(entry.target);
                if (!slot || slot == this) continue;
                if (const auto at = slot->IndexOf(entry.style)) slot->Apply(*at);
            }
            applying_ = false;
            break;
    }
    return true;
}

ViewInstance::ViewInstance(ViewTemplatePtr viewTemplate) : template_(std::move(viewTemplate)) {
    if (!template_->Root().hasContext) implicitContext_ = std::make_unique<ViewContext>();
    root_ = std::make_unique<ViewNode>(template_->Root(), nullptr, *this);
    // Styles after every node is known, so targets resolve in any order.
    std::vector<ViewNode*> pending = {root_.get()};
    while (!pending.empty()) {
        ViewNode* node = pending.back();
        pending.pop_back();
        for (const StyleSlotDef& def : node->Def().styles) {
            styles_.push_back(std::make_unique<StyleSlot>(def, *node, *this));
            node->styles_.push_back(styles_.back().get());
        }
        // Pushed in reverse so that the first child is popped first; styles_ then follows template
        // order, parents before children.
        for (auto it = node->Children().rbegin(); it != node->Children().rend(); ++it) pending.push_back(it->get());
    }
}

// Unnamed nodes have an empty name, so an empty request would otherwise match one of them.
ViewNode* ViewInstance::FindNode(std::string_view name) const { return name.empty() ? nullptr : root_->Find(name); }

ViewNode& ViewInstance::Node(std::string_view name) const {
    if (ViewNode* node = FindNode(name)) return *node;
    throw core::KeyNotFoundException("View template '" + template_->Name() + "' has no node '" + std::string(name) + "'");
}

ViewNode& ViewInstance::Node(std::string_view name, NodeKind kind) const {
    ViewNode& node = Node(name);
    // Only the first node of that name is checked; a later namesake of the right kind does not
    // help.
    if (node.Kind() != kind)
        throw core::InvalidOperationException("View template '" + template_->Name() + "': node '" + std::string(name) +
                                              "' is a " + std::string(NodeKindName(node.Kind())) + ", not a " +
                                              std::string(NodeKindName(kind)));
    return node;
}

StyleSlot* ViewInstance::FindStyle(std::string_view name) const { return root_->FindStyle(name); }

StyleSlot& ViewInstance::Style(std::string_view name) const {
    if (StyleSlot* style = FindStyle(name)) return *style;
    throw core::KeyNotFoundException("View template '" + template_->Name() + "' has no style '" + std::string(name) + "'");
}

// The constructor makes the implicit context exactly when the root declares none, so one of the
// two exists.
ViewContext& ViewInstance::RootContext() const { return implicitContext_ ? *implicitContext_ : *root_->OwnContext(); }

}  // namespace hm::ui
