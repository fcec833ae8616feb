#pragma once
// A row field holding an `Expression`: its text and the context asset that names its variables.
//
//   "expression": {"expr": "location_level >= 4", "context": "contexts/Flags"}
//
// Both members are required. The text is compiled against the context as the row loads, so a
// text that does not compile, or names a variable the context lacks, is a load error naming the
// row and the field. A resolver that resolves no assets (a stand-alone table) leaves the field an
// empty expression, whose reads throw.

#include <memory>
#include <string>

#include "data/global_expressions/Expression.h"
#include "data/global_expressions/ScriptableGlobalsExpressionContext.h"
#include "data/tabrel/TabrelValueReader.h"

namespace Skerrow::TabrelEditorV2 {

template <>
struct TabrelValueReader<Code::Expression> {
    static const std::string& Expected() {
        static const std::string what = "an object {\"expr\", \"context\"}";
        return what;
    }

    static TabrelSlot Slot(Code::Expression& field) {
        return TabrelSlot{&field, &Expected(), nullptr, &OpenObject, nullptr};
    }

private:
    class Node final : public TabrelNode {
    public:
        explicit Node(Code::Expression& field) : field_(field) {}
        TabrelSlot Member(const std::string& name, TabrelReadContext& context) override {
            if (name == "expr") return TabrelSlotFor(expr_);
            if (name == "context") return TabrelSlotFor(contextName_);
            context.Fail("unknown field");
        }
        void End(TabrelReadContext& context) override {
            if (expr_.empty()) context.Fail("an expression needs a non-empty \"expr\"");
            if (contextName_.empty()) context.Fail("an expression needs its \"context\" asset");
            const ITabrelAssetResolver& resolver = context.Resolver();
            if (!resolver.ResolvesAssets()) {
                field_ = Code::Expression();
                return;
            }
            try {
                auto* asset =
                    dynamic_cast<Code::ScriptableGlobalsExpressionContext*>(&resolver.FindAsset(contextName_));
                if (asset == nullptr) context.Fail("asset '" + contextName_ + "' is not a GlobalsExpressionContext");
                field_ = Code::Expression(expr_, asset->Context());
            } catch (const TabrelLoadException&) {
                throw;
            } catch (const std::exception& e) {
                context.Fail(e.what());
            }
        }

    private:
        Code::Expression& field_;
        std::string expr_;
        std::string contextName_;
    };

    static std::unique_ptr<TabrelNode> OpenObject(void* target) {
        return std::make_unique<Node>(*static_cast<Code::Expression*>(target));
    }
};

}  // namespace Skerrow::TabrelEditorV2
