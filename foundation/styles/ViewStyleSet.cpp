/*
 * Turns the style slots declared in a node tree into game styles that can be looked up by slot
 * name. Construction runs in two passes: the first walks the tree and makes the styles, the second
 * links compose styles to the styles their entries name. The set owns the styles and hands compose
 * styles plain pointers to them, so those links last only as long as the set.
 */
#include "foundation/styles/ViewStyleSet.h"

#include <functional>
#include <variant>

#include "foundation/styles/NodeStyles.h"
#include "foundation/styles/StyleCompose.h"
#include "foundation/styles/TextStyles.h"
#include "platform/ui/views/ViewInstance.h"

namespace Velloran::StyleComponents {
namespace {

using hm::ui::StyleProperty;
using hm::ui::StyleSlot;
using hm::ui::ViewNode;

template <class TStyle>
std::unique_ptr<Style> Make(const StyleSlot& slot) {
    auto style = std::make_unique<TStyle>(slot.Owner().Name());
    style->target = slot.Target();
    style->styleNames = slot.StyleNames();
    // Each preset is a variant, and std::get throws std::bad_variant_access when it holds another
    // type than this style's Value, so the property and the class paired in MakeStyle must agree.
    for (const hm::ui::StyleValue& value : slot.Def().values)
        style->styleValues.push_back(std::get<typename TStyle::Value>(value));
    return style;
}

template <class TStyle>
std::unique_ptr<Style> MakeText(const StyleSlot& slot) {
    std::unique_ptr<Style> made = Make<TStyle>(slot);
    auto& style = static_cast<TStyle&>(*made);
    // A slot without a target, or a target with an empty chain, leaves the context null and the
    // extra list empty.
    if (ViewNode* target = slot.Target()) {
        const std::vector<const hm::ui::ViewContext*> chain = target->ContextChain();
        if (!chain.empty()) {
            style.context = chain.front();
            style.extraContexts.assign(chain.begin() + 1, chain.end());
        }
    }
    return made;
}

std::unique_ptr<Style> MakeStyle(const StyleSlot& slot) {
    switch (slot.Def().property) {
        case StyleProperty::Active:
            return Make<ActivateSceneObjectStyle>(slot);
        case StyleProperty::Color:
            return Make<ImageColorStyle>(slot);
        case StyleProperty::Sprite:
            return Make<ImageSpriteStyle>(slot);
        case StyleProperty::TextColor:
            return Make<TmpTextColorStyle>(slot);
        case StyleProperty::Text:
            return MakeText<TmpTextStyle>(slot);
        case StyleProperty::LocalizedText:
            return MakeText<TmpTextLocalizeStyle>(slot);
        case StyleProperty::Compose:
            // Compose styles start empty: their presets name other styles, which may not exist
            // yet, so the constructor fills them later.
            return std::make_unique<StyleCompose>(slot.Owner().Name());
    }
    return nullptr;
}

void CollectSlots(ViewNode& node, std::vector<const StyleSlot*>& out) {
    // A node's own slots come before those of its children, and this order decides which slot Find
    // returns when names repeat.
    for (const StyleSlot* slot : node.Styles()) out.push_back(slot);
    for (const auto& child : node.Children()) CollectSlots(*child, out);
}

}  // namespace

ViewStyleSet::ViewStyleSet(ViewNode& root) : viewName_(root.Instance().Template().Name()) {
    std::vector<const StyleSlot*> slots;
    CollectSlots(root, slots);
    for (const StyleSlot* slot : slots) entries_.push_back({slot, MakeStyle(*slot)});
    // Compose entries once every style exists, so they may name slots in any order.
    for (Entry& entry : entries_) {
        auto* compose = dynamic_cast<StyleCompose*>(entry.style.get());
        if (compose == nullptr) continue;
        const StyleSlot& slot = *entry.slot;
        for (size_t i = 0; i < slot.Def().names.size(); ++i) {
            StyleCompose::StyleData data{.name = slot.Def().names[i], .styles = {}};
            // A name without a matching value still gets a preset, with no styles in it, so data
            // stays parallel to the slot's names.
            if (i < slot.Def().values.size()) {
                for (const hm::ui::StyleComposeEntry& target :
                     std::get<std::vector<hm::ui::StyleComposeEntry>>(slot.Def().values[i])) {
                    const StyleSlot* targetSlot = slot.Owner().FindStyle(target.target);
                    if (targetSlot == nullptr) targetSlot = slot.Owner().Instance().FindStyle(target.target);
                    Style* style = ForSlot(targetSlot);
                    data.styles.push_back({.target = style, .style = target.style});
                    // An unresolved target stays in the data as null, but children only receives
                    // styles that exist.
                    if (style != nullptr) compose->children.push_back(style);
                }
            }
            compose->data.push_back(std::move(data));
        }
    }
}

// Matches by slot address, not by name, so equal slot names in different parts of the view are
// kept apart.
Style* ViewStyleSet::ForSlot(const StyleSlot* slot) const {
    if (slot == nullptr) return nullptr;
    for (const Entry& entry : entries_)
        if (entry.slot == slot) return entry.style.get();
    return nullptr;
}

Style* ViewStyleSet::Find(std::string_view slotName) const {
    for (const Entry& entry : entries_)
        if (entry.slot->Name() == slotName) return entry.style.get();
    return nullptr;
}

Style& ViewStyleSet::Get(std::string_view slotName) const {
    if (Style* style = Find(slotName)) return *style;
    throw hm::core::KeyNotFoundException("No style '" + std::string(slotName) + "' in view '" + viewName_ + "'");
}

}  // namespace Velloran::StyleComponents
