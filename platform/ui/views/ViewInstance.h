#pragma once
// One mounted copy of a view template: its node tree, found by name, and its style slots.
// A view works only through its instance; the template itself stays shared and unchanged.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/views/ViewNode.h"
#include "platform/ui/views/ViewTemplate.h"

namespace hm::ui {

class ViewInstance;

// A style component of the template: named presets for one property of one target node (or, for a
// compose slot, presets that apply presets of other slots).
class StyleSlot {
public:
    StyleSlot(const StyleSlotDef& def, ViewNode& owner, ViewInstance& instance);

    const std::string& Name() const { return def_->name; }
    const StyleSlotDef& Def() const { return *def_; }
    ViewNode& Owner() const { return *owner_; }
    ViewNode* Target() const { return target_; }
    const std::vector<std::string>& StyleNames() const { return def_->names; }
    // Position of the first preset with exactly this name.
    std::optional<size_t> IndexOf(std::string_view styleName) const;
    // Puts the value at `index` on the target; false (nothing changes) when there is no value there.
    // A compose slot applies each entry's preset by name on its slot and skips unknown ones.
    bool Apply(size_t index);

private:
    const StyleSlotDef* def_;
    ViewNode* owner_;
    ViewNode* target_ = nullptr;
    ViewInstance* instance_;
    bool applying_ = false;  // a compose slot that reaches itself again stops there
};

class ViewInstance {
public:
    explicit ViewInstance(ViewTemplatePtr viewTemplate);
    ViewInstance(const ViewInstance&) = delete;
    ViewInstance& operator=(const ViewInstance&) = delete;

    const ViewTemplate& Template() const { return *template_; }
    const ViewTemplatePtr& TemplatePtr() const { return template_; }
    ViewNode& Root() const { return *root_; }

    // The first node of that name in template order; names need not be unique (two copies of one
    // part may sit in a template), so views look their nodes up below their own root.
    ViewNode* FindNode(std::string_view name) const;
    // Throws hm::core::KeyNotFoundException "View template 'T' has no node 'N'".
    ViewNode& Node(std::string_view name) const;
    // Throws when the node exists but is of another kind ("... node 'N' is a text, not a button").
    ViewNode& Node(std::string_view name, NodeKind kind) const;

    StyleSlot* FindStyle(std::string_view name) const;
    // Throws hm::core::KeyNotFoundException "View template 'T' has no style 'S'".
    StyleSlot& Style(std::string_view name) const;
    const std::vector<std::unique_ptr<StyleSlot>>& Styles() const { return styles_; }

    // The root's context (an empty one when the template declares none at the root).
    ViewContext& RootContext() const;

private:
    ViewTemplatePtr template_;
    std::unique_ptr<ViewContext> implicitContext_;
    std::unique_ptr<ViewNode> root_;
    std::vector<std::unique_ptr<StyleSlot>> styles_;
};

}  // namespace hm::ui
