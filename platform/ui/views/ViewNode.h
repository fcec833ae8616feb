#pragma once
// One node of a mounted view template (`ViewInstance`): the run-time properties a view sets and a
// backend shows. Texts are kept as written by the view or a style; `ShownText` fills the
// variables of the contexts above the node and localizes when the node asks for it.
//
// User actions (`Click`, `UserSetValue`, `UserSetToggle`, `UserSubmitText`) come from a backend;
// they do nothing on a node that is inactive in the hierarchy or not interactable, and a listener
// that throws is logged and the others still run.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Signal.h"
#include "platform/ui/layout/Geometry.h"
#include "platform/ui/views/ViewContext.h"
#include "platform/ui/views/ViewTemplate.h"

namespace hm::ui {

class Element;
class StyleSlot;
class ViewInstance;

class ViewNode {
public:
    ViewNode(const TemplateNode& def, ViewNode* parent, ViewInstance& instance);
    ViewNode(const ViewNode&) = delete;
    ViewNode& operator=(const ViewNode&) = delete;
    ~ViewNode();

    NodeKind Kind() const { return def_->kind; }
    const std::string& Name() const { return def_->name; }
    const TemplateNode& Def() const { return *def_; }
    ViewNode* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<ViewNode>>& Children() const { return children_; }
    ViewInstance& Instance() const { return *instance_; }
    // The first node of that name at or below this one (depth first, in template order).
    ViewNode* Find(std::string_view name);
    // The first style slot of that name declared at or below this node.
    StyleSlot* FindStyle(std::string_view name);
    const std::vector<StyleSlot*>& Styles() const { return styles_; }
    // "Template/node" for messages.
    std::string Path() const;

    bool Active() const { return active_; }
    void SetActive(bool active) { active_ = active; }
    bool ActiveInHierarchy() const;

    // Where the node sits from its anchor inside a stack parent (or, for a view's root, inside the
    // place its element got), in layout units; views move nodes with it (toasts, markers).
    Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 offset) { offset_ = offset; }

    // The size the layout gives the node, layout units (none = from content / fill): the template's
    // until a view sets another (a frame that grows with its list); `ResetSize` goes back to it.
    std::optional<float> Width() const { return width_; }
    std::optional<float> Height() const { return height_; }
    void SetSize(std::optional<float> width, std::optional<float> height);
    void ResetSize();

    // How the node and everything inside it are drawn scaled about the node's centre (punches,
    // pulses); the layout does not see it. Non-finite or negative factors become 0.
    Vec2 Scale() const { return scale_; }
    void SetScale(Vec2 scale);

    // Background of panels and buttons, tint of images.
    const std::optional<Color>& GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    const std::string& Sprite() const { return sprite_; }
    void SetSprite(std::string_view sprite) { sprite_ = std::string(sprite); }
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);  // clamped to [0, 1]; NaN becomes 0

    const std::string& Text() const { return text_; }
    void SetText(std::string_view text) { text_ = std::string(text); }
    bool Localize() const { return localize_; }
    void SetLocalize(bool localize) { localize_ = localize; }
    Color TextColor() const { return textColor_; }
    void SetTextColor(Color color) { textColor_ = color; }
    // The text as shown: variables filled, localized when asked, variables filled again.
    std::string ShownText() const;

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }

    float Value() const { return value_; }
    float Min() const { return min_; }
    float Max() const { return max_; }
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetRange(float min, float max);
    void SetWholeNumbers(bool wholeNumbers);
    // Sets the slider value (clamped, rounded for whole numbers) without notifying listeners.
    void SetValue(float value);
    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on) { isOn_ = on; }

    core::Signal<>& OnClick() { return onClick_; }
    core::Signal<float>& OnValueChanged() { return onValueChanged_; }
    core::Signal<bool>& OnToggled() { return onToggled_; }
    core::Signal<const std::string&>& OnTextSubmitted() { return onTextSubmitted_; }

    bool CanReceiveInput() const;
    // Buttons fire their click, toggles flip; other kinds take no clicks (false).
    bool Click();
    bool UserSetValue(float value);
    bool UserSetToggle(bool on);
    bool UserSubmitText(std::string_view text);

    // The variable context declared on this node, if any; the nearest one at or above it.
    ViewContext* OwnContext() const { return context_.get(); }
    ViewContext& NearestContext() const;
    std::vector<const ViewContext*> ContextChain() const;

    // Host nodes: the element whose display shows inside this node (none when empty).
    void Host(const std::shared_ptr<Element>& element) { hosted_ = element; }
    std::shared_ptr<Element> Hosted() const { return hosted_.lock(); }

    // Set by the layout pass: where the node was last placed, in layout units.
    mutable Rect layoutRect;

private:
    friend class ViewInstance;
    bool Fire(core::Signal<>& signal);

    const TemplateNode* def_;
    ViewNode* parent_;
    ViewInstance* instance_;
    std::vector<std::unique_ptr<ViewNode>> children_;
    std::unique_ptr<ViewContext> context_;
    std::vector<StyleSlot*> styles_;  // owned by the instance

    bool active_;
    Vec2 offset_;
    std::optional<float> width_;
    std::optional<float> height_;
    Vec2 scale_{1, 1};
    std::optional<Color> color_;
    std::string sprite_;
    float fillAmount_;
    std::string text_;
    bool localize_;
    Color textColor_;
    bool interactable_;
    float min_, max_, value_;
    bool wholeNumbers_;
    bool isOn_;
    std::weak_ptr<Element> hosted_;

    core::Signal<> onClick_;
    core::Signal<float> onValueChanged_;
    core::Signal<bool> onToggled_;
    core::Signal<const std::string&> onTextSubmitted_;
};

}  // namespace hm::ui
