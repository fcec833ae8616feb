/*
 * Keeps the run-time state of one node, copied from its template definition and then changed by
 * views, styles and user input. Setters such as SetValue limit their input and notify no listener;
 * the user actions first ask CanReceiveInput, then change the state and fire the matching signal.
 * Texts are stored raw, and ShownText fills and localizes them on each call, with the contexts
 * found by walking up the parents.
 */
#include "platform/ui/views/ViewNode.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/ui/text/Localization.h"
#include "platform/ui/views/ViewInstance.h"

namespace hm::ui {
namespace {

// A listener that throws is logged under this tag; the node's other listeners still run.
const std::string kLogTag = "UI";

}  // namespace

ViewNode::ViewNode(const TemplateNode& def, ViewNode* parent, ViewInstance& instance)
    : def_(&def),
      parent_(parent),
      instance_(&instance),
      active_(def.active),
      offset_(def.offset),
      width_(def.width),
      height_(def.height),
      color_(def.color),
      sprite_(def.sprite),
      fillAmount_(def.fillAmount),
      text_(def.text),
      localize_(def.localize),
      textColor_(def.textColor),
      interactable_(def.interactable),
      min_(def.min),
      max_(def.max),
      value_(def.value),
      wholeNumbers_(def.wholeNumbers),
      isOn_(def.isOn) {
    if (def.hasContext) {
        context_ = std::make_unique<ViewContext>();
        for (const auto& [name, value] : def.variables) context_->AddString(name, value);
    }
    children_.reserve(def.children.size());
    for (const TemplateNode& child : def.children) children_.push_back(std::make_unique<ViewNode>(child, this, instance));
}

ViewNode::~ViewNode() = default;

namespace {

// None stays none, while NaN, infinite and negative lengths become 0.
std::optional<float> SaneLength(std::optional<float> length) {
    if (!length) return std::nullopt;
    return std::isfinite(*length) ? std::max(0.0f, *length) : 0.0f;
}
float SaneFactor(float factor) { return std::isfinite(factor) ? std::max(0.0f, factor) : 0.0f; }

}  // namespace

void ViewNode::SetSize(std::optional<float> width, std::optional<float> height) {
    width_ = SaneLength(width);
    height_ = SaneLength(height);
}

void ViewNode::ResetSize() {
    width_ = def_->width;
    height_ = def_->height;
}

void ViewNode::SetScale(Vec2 scale) { scale_ = Vec2{SaneFactor(scale.x), SaneFactor(scale.y)}; }

// An unnamed panel in template "Shop" reads "Shop/panel".
std::string ViewNode::Path() const {
    return instance_->Template().Name() + "/" + (Name().empty() ? std::string(NodeKindName(Kind())) : Name());
}

ViewNode* ViewNode::Find(std::string_view name) {
    if (Name() == name) return this;
    for (const auto& child : children_)
        if (ViewNode* found = child->Find(name)) return found;
    return nullptr;
}

StyleSlot* ViewNode::FindStyle(std::string_view name) {
    for (StyleSlot* style : styles_)
        if (style->Name() == name) return style;
    for (const auto& child : children_)
        if (StyleSlot* found = child->FindStyle(name)) return found;
    return nullptr;
}

bool ViewNode::ActiveInHierarchy() const {
    for (const ViewNode* node = this; node; node = node->parent_)
        if (!node->active_) return false;
    return true;
}

// std::clamp lets NaN through, so it is caught first.
void ViewNode::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

// The first fill lets variables form the key: with kind = "shop", "{kind}_title" looks up
// "shop_title". The second fills names that the localized text brings in, as in "Hello {player}".
std::string ViewNode::ShownText() const {
    const std::vector<const ViewContext*> contexts = ContextChain();
    std::string filled = FillVariables(text_, contexts);
    if (!localize_) return filled;
    return FillVariables(Localization::Localize(filled), contexts);
}

// Swapped ends are put in order, and the value is moved into the new range: SetRange(10, 0) with a
// value of 12 gives 0 to 10 and a value of 10. NaN at either end changes nothing.
void ViewNode::SetRange(float min, float max) {
    if (std::isnan(min) || std::isnan(max)) return;
    min_ = std::min(min, max);
    max_ = std::max(min, max);
    SetValue(value_);
}

void ViewNode::SetWholeNumbers(bool wholeNumbers) {
    wholeNumbers_ = wholeNumbers;
    SetValue(value_);
}

// In a whole-number range of 0.5 to 3.5, a value of 3.5 rounds to 4 and is then limited to 3, the
// last whole number inside. Rounding alone could leave the range.
void ViewNode::SetValue(float value) {
    if (std::isnan(value)) value = min_;
    value = std::clamp(value, min_, max_);
    // A range with no whole number inside keeps the plain clamp (std::clamp needs low <= high).
    if (wholeNumbers_ && std::ceil(min_) <= std::floor(max_)) value = std::clamp(std::round(value), std::ceil(min_), std::floor(max_));
    value_ = value;
}

bool ViewNode::CanReceiveInput() const { return interactable_ && ActiveInHierarchy(); }

bool ViewNode::Fire(core::Signal<>& signal) {
    signal.InvokeIsolated(kLogTag);
    return true;
}

bool ViewNode::Click() {
    if (!CanReceiveInput() || (Kind() != NodeKind::Button && Kind() != NodeKind::Toggle)) return false;
    if (Kind() == NodeKind::Toggle) return UserSetToggle(!isOn_);
    return Fire(onClick_);
}

bool ViewNode::UserSetValue(float value) {
    if (!CanReceiveInput()) return false;
    const float before = value_;
    SetValue(value);
    // The comparison uses the limited value: a slider at its maximum of 10 that is dragged to 14
    // stays at 10, so the input counts as taken but no listener runs.
    if (value_ == before) return true;
    onValueChanged_.InvokeIsolated(kLogTag, value_);
    return true;
}

bool ViewNode::UserSetToggle(bool on) {
    if (!CanReceiveInput()) return false;
    if (isOn_ == on) return true;
    isOn_ = on;
    onToggled_.InvokeIsolated(kLogTag, on);
    return true;
}

bool ViewNode::UserSubmitText(std::string_view text) {
    if (!CanReceiveInput()) return false;
    std::string value(text);
    // maxLength counts bytes, and 0 means no limit. With a limit of 4, the five bytes of "abcé"
    // would be cut inside "é", so the cut moves back to 3 and leaves "abc".
    if (def_->maxLength > 0 && value.size() > static_cast<size_t>(def_->maxLength)) {
        size_t cut = static_cast<size_t>(def_->maxLength);
        while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;  // keep UTF-8 whole
        value.resize(cut);
    }
    text_ = value;
    onTextSubmitted_.InvokeIsolated(kLogTag, text_);
    return true;
}

ViewContext& ViewNode::NearestContext() const {
    for (const ViewNode* node = this; node; node = node->parent_)
        if (node->context_) return *node->context_;
    return instance_->RootContext();
}

// The nearest context comes first, so in FillVariables an inner variable hides an outer one of the
// same name. The chain is never empty.
std::vector<const ViewContext*> ViewNode::ContextChain() const {
    std::vector<const ViewContext*> chain;
    for (const ViewNode* node = this; node; node = node->parent_)
        if (node->context_) chain.push_back(node->context_.get());
    if (chain.empty()) chain.push_back(&instance_->RootContext());
    return chain;
}

}  // namespace hm::ui
