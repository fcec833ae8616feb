#pragma once
// A row field holding a per-level formula list, written inline as its texts (one per level,
// the last repeating):
//
//   "boostUnitCivilianHealth": ["0", "4 * n", "6 * n"]
//
// The field is a `std::shared_ptr` to the list, so copies of the row share its cache. null
// leaves the field empty (no list); an empty array gives a list without formulas (`IsValid`
// false). The list is named "<table>/<row>.<field>" for its own failures; texts are compiled when
// their level is first read. An empty text is a load error.

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/formulas/FormulaLists.h"
#include "data/tabrel/TabrelValueReader.h"

namespace Skerrow::TabrelEditorV2 {

template <typename T>
inline constexpr bool kIsFormulaList =
    std::is_same_v<T, Brindlewick::QVF::FormulaFloatList> || std::is_same_v<T, Brindlewick::QVF::FormulaIntList> ||
    std::is_same_v<T, Brindlewick::QVF::FormulaProtectedIntList> ||
    std::is_same_v<T, Brindlewick::QVF::FormulaBigDoubleList>;

template <typename TList>
struct TabrelValueReader<std::shared_ptr<TList>, std::enable_if_t<kIsFormulaList<TList>>> {
    static const std::string& Expected() {
        static const std::string what = "a list of formula texts or null";
        return what;
    }

    static TabrelSlot Slot(std::shared_ptr<TList>& field) {
        return TabrelSlot{&field, &Expected(), &ReadScalar, nullptr, &OpenList};
    }

private:
    class Node final : public TabrelNode {
    public:
        explicit Node(std::shared_ptr<TList>& field) : field_(field) {}
        TabrelSlot Element(size_t, TabrelReadContext&) override {
            texts_.emplace_back();
            return TabrelSlotFor(texts_.back());
        }
        void End(TabrelReadContext& context) override {
            for (const std::string& text : texts_)
                if (text.empty()) context.Fail("a formula text is empty");
            auto list = std::make_shared<TList>();
            list->SetName(context.Table() + "/" + context.Row() + "." + context.Path());
            list->SetExpressions(std::move(texts_));
            field_ = std::move(list);
        }

    private:
        std::shared_ptr<TList>& field_;
        std::vector<std::string> texts_;
    };

    static void ReadScalar(void* target, TabrelScalar& value, TabrelReadContext& context) {
        if (value.kind != TabrelScalar::Kind::Null) context.FailExpected(Expected(), value);
        static_cast<std::shared_ptr<TList>*>(target)->reset();
    }
    static std::unique_ptr<TabrelNode> OpenList(void* target) {
        return std::make_unique<Node>(*static_cast<std::shared_ptr<TList>*>(target));
    }
};

}  // namespace Skerrow::TabrelEditorV2
