#pragma once
// Reading a formula-list field of a row (a card's boost per rank, a rarity's points per rank):
// the list's texts inline, one per level.
//
//   "boostUnitDamage": ["2 * n", "2 * n + 1"]
//   "boostUnitHealth": []                       // no formula: the list is not valid
//
// The field holds the list by shared pointer, so copies of the row share one list (and its
// cache). A null or missing field gets an empty list, never a null pointer. Every text must be a
// non-empty string; texts are compiled when a level is first read (FormulaBaseList.h), so a bad
// one fails there, naming the list by its row and field ("ZombieCards/Zombie.boostUnitDamage").

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/formulas/FormulaBaseList.h"
#include "data/tabrel/TabrelValueReader.h"

namespace Skerrow::TabrelEditorV2 {

namespace detail {
template <typename TValue, typename TParser>
std::true_type IsFormulaListTest(const Brindlewick::QVF::FormulaBaseList<TValue, TParser>*);
std::false_type IsFormulaListTest(...);
}  // namespace detail

template <typename T>
inline constexpr bool kIsFormulaList = decltype(detail::IsFormulaListTest(static_cast<T*>(nullptr)))::value;

template <typename TList>
struct TabrelValueReader<std::shared_ptr<TList>, std::enable_if_t<kIsFormulaList<TList>>> {
    static const std::string& Expected() {
        static const std::string what = "a list of formula texts";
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
            return TabrelSlot{&texts_.back(), &TextExpected(), &ReadText, nullptr, nullptr};
        }
        void End(TabrelReadContext& context) override {
            // A fresh list: the field may still share the list of the row it was copied from.
            auto list = std::make_shared<TList>();
            list->SetName(context.Table() + "/" + context.Row() + "." + context.Path());
            list->SetExpressions(std::move(texts_));
            field_ = std::move(list);
        }

    private:
        std::shared_ptr<TList>& field_;
        std::vector<std::string> texts_;
    };

    static const std::string& TextExpected() {
        static const std::string what = "a formula text";
        return what;
    }

    static void ReadText(void* target, TabrelScalar& value, TabrelReadContext& context) {
        if (value.kind != TabrelScalar::Kind::String || value.text->empty()) context.FailExpected(TextExpected(), value);
        *static_cast<std::string*>(target) = *value.text;
    }

    static void ReadScalar(void* target, TabrelScalar& value, TabrelReadContext& context) {
        if (value.kind != TabrelScalar::Kind::Null) context.FailExpected(Expected(), value);
        *static_cast<std::shared_ptr<TList>*>(target) = std::make_shared<TList>();
    }

    static std::unique_ptr<TabrelNode> OpenList(void* target) {
        return std::make_unique<Node>(*static_cast<std::shared_ptr<TList>*>(target));
    }
};

}  // namespace Skerrow::TabrelEditorV2
