#pragma once
// Reading a saved-variable field of a row (a unit's revealed flag, a construction's rank). The
// row holds the variable by shared pointer, so copies of the row share one saved value.
//
//   "revealed": "Units.Zombie.revealed"                         // the storage key; type default
//   "rank": {"key": "Constructions.Crypt.rank", "defaultValue": 1}
//
// The default is written in the JSON form of the value type (a bool, a number, a big number's
// text; a date-time in its text form). null leaves the field empty (no variable). An empty or
// missing key is a load error: every saved value needs its own place in the saved game.

#include <memory>
#include <string>
#include <type_traits>

#include "data/tabrel/TabrelBigDouble.h"
#include "data/tabrel/TabrelValueReader.h"
#include "foundation/globals/SavedVariables.h"

namespace Skerrow::TabrelEditorV2 {

template <typename TVariable>
struct TabrelValueReader<std::shared_ptr<TVariable>,
                         std::enable_if_t<std::is_base_of_v<Skerrow::BaseSavedVariable<void>, TVariable>>> {
    using Data = std::remove_cvref_t<decltype(std::declval<TVariable&>().Value())>;

    static const std::string& Expected() {
        static const std::string what = "a saved variable's key, or {\"key\", \"defaultValue\"}";
        return what;
    }

    static TabrelSlot Slot(std::shared_ptr<TVariable>& field) {
        return TabrelSlot{&field, &Expected(), &ReadKey, &OpenObject, nullptr};
    }

private:
    class Node final : public TabrelNode {
    public:
        explicit Node(TVariable& variable) : variable_(variable) {}
        TabrelSlot Member(const std::string& name, TabrelReadContext& context) override {
            if (name == "key") return TabrelSlot{&variable_, &KeyExpected(), &SetKey, nullptr, nullptr};
            if (name == "defaultValue") return TabrelSlot{&variable_, &DefaultExpected(), &SetDefault, nullptr, nullptr};
            context.Fail("unknown field");
        }
        void End(TabrelReadContext& context) override {
            if (variable_.Key().empty()) context.Fail("a saved variable needs a non-empty key");
        }

    private:
        TVariable& variable_;
    };

    static const std::string& KeyExpected() { return TabrelValueReader<std::string>::Expected(); }
    static const std::string& DefaultExpected() {
        if constexpr (TabrelScalarReader<Data>) {
            return TabrelValueReader<Data>::Expected();
        } else {
            return TabrelValueReader<std::string>::Expected();  // the value's text form
        }
    }

    static void RequireKey(const std::string& key, TabrelReadContext& context) {
        if (key.empty()) context.Fail("a saved variable needs a non-empty key");
    }

    static void ReadKey(void* target, TabrelScalar& value, TabrelReadContext& context) {
        auto& field = *static_cast<std::shared_ptr<TVariable>*>(target);
        if (value.kind == TabrelScalar::Kind::Null) {
            field.reset();
            return;
        }
        if (value.kind != TabrelScalar::Kind::String) context.FailExpected(Expected(), value);
        RequireKey(*value.text, context);
        field = std::make_shared<TVariable>();
        field->SetKey(*value.text);
        field->SetDefaultText(TVariable::TextOf(Data{}));
    }

    static std::unique_ptr<TabrelNode> OpenObject(void* target) {
        auto& field = *static_cast<std::shared_ptr<TVariable>*>(target);
        field = std::make_shared<TVariable>();
        field->SetDefaultText(TVariable::TextOf(Data{}));
        return std::make_unique<Node>(*field);
    }

    static void SetKey(void* target, TabrelScalar& value, TabrelReadContext& context) {
        std::string key;
        TabrelValueReader<std::string>::Read(value, key, context);
        RequireKey(key, context);
        static_cast<TVariable*>(target)->SetKey(std::move(key));
    }

    static void SetDefault(void* target, TabrelScalar& value, TabrelReadContext& context) {
        auto& variable = *static_cast<TVariable*>(target);
        if constexpr (TabrelScalarReader<Data>) {
            Data data{};
            TabrelValueReader<Data>::Read(value, data, context);
            variable.SetDefaultText(TVariable::TextOf(data));
        } else {
            std::string text;
            TabrelValueReader<std::string>::Read(value, text, context);
            try {
                (void)variable.Deserialize(text);
            } catch (const std::exception& e) {
                context.Fail(std::string("cannot read the default: ") + e.what());
            }
            variable.SetDefaultText(std::move(text));
        }
    }
};

}  // namespace Skerrow::TabrelEditorV2
