/*
 * Both applicators share one pattern: Apply checks the target and applies by name with tracking
 * on, and Link runs that Apply inside a reaction, so the reads made there trigger it again.
 */
#include "foundation/styles/StyleApplicators.h"

#include "platform/core/Log.h"
#include "platform/reactive/Reaction.h"

namespace Velloran::StyleComponents {
namespace {

bool HasTarget(const Style* target, const std::string& objectName) {
    if (target != nullptr) return true;
    hm::core::Log::Error("Null applicator target at '" + objectName + "'");
    return false;
}

}  // namespace

void DefaultStyleApplicator::Apply() const {
    if (HasTarget(target, objectName)) target->Apply(styleName, true);
}

void DefaultStyleApplicator::Link(hm::reactive::Lifetime lifetime) const {
    // The reaction keeps `this`, so the applicator must live as long as the reaction can run.
    hm::reactive::Reaction::Create(
        std::move(lifetime), [this] { Apply(); }, "DefaultStyleApplicator " + objectName);
}

void StyleApplicator::Apply() const {
    if (!HasTarget(target, objectName)) return;
    // Without a source the name is empty; unless a preset has an empty name, Style::Apply logs
    // that and uses index 0.
    target->Apply(source ? source() : std::string(), true);
}

void StyleApplicator::Link(hm::reactive::Lifetime lifetime) const {
    hm::reactive::Reaction::Create(
        std::move(lifetime), [this] { Apply(); }, "StyleApplicator " + objectName);
}

}  // namespace Velloran::StyleComponents
