#pragma once
// A saved variable: a small value holder inside a table row (a unit's revealed flag, a store
// item's purchase count), with its own key in the saved-game store. It loads at first use and
// writes its text only when a save is requested (`GlobalsSaveControl`), like a global variable.
//
// As for global variables: a first use before the saved game has loaded is logged and the
// variable is then never written; stored text that does not parse is logged and the default
// text is used (and, should that not parse either, the value type's default).

#include <string>
#include <utility>

#include "foundation/globals/BaseGlobalVariable.h"
#include "foundation/globals/SavedVariableRegistry.h"
#include "foundation/globals/VariableEquality.h"
#include "foundation/savegame/GameSaver.h"
#include "platform/core/Log.h"
#include "platform/reactive/Atom.h"

namespace Skerrow {

// `BaseSavedVariable<>` is the untyped base the registry holds; `BaseSavedVariable<T>` a kind.
template <typename TData = void>
class BaseSavedVariable;

template <>
class BaseSavedVariable<void> {
public:
    BaseSavedVariable() = default;
    explicit BaseSavedVariable(std::string key) : key_(std::move(key)) {}
    virtual ~BaseSavedVariable() = default;

    const std::string& Key() const { return key_; }
    void SetKey(std::string key) { key_ = std::move(key); }
    virtual void Save() = 0;

protected:
    std::string key_;
};

template <typename TData>
class BaseSavedVariable : public BaseSavedVariable<void> {
public:
    BaseSavedVariable() = default;
    // `defaultText` in the kind's text form.
    BaseSavedVariable(std::string key, std::string defaultText)
        : BaseSavedVariable<void>(std::move(key)), value_(std::move(defaultText)) {}
    ~BaseSavedVariable() override { SavedVariableRegistry::Unregister(this); }
    BaseSavedVariable(const BaseSavedVariable&) = delete;
    BaseSavedVariable& operator=(const BaseSavedVariable&) = delete;

    const TData& Value() {
        EnsureLoaded();
        return atom_.Value();
    }
    void SetValue(TData v) {
        EnsureLoaded();
        if (Skerrow::Globals::VariableEquality<TData>::Equal(atom_.UntrackedValue(), v)) return;
        atom_.SetValue(std::move(v));
    }
    const hm::reactive::Atom<TData>& AtomValue() {
        EnsureLoaded();
        return atom_;
    }
    const std::string& DefaultText() const { return value_; }
    void SetDefaultText(std::string text) { value_ = std::move(text); }
    bool IsLoaded() const { return !atom_.IsEmpty(); }

    void Save() override {
        if (atom_.IsEmpty() || loadedTooEarly_) return;
        Brindlewick::Modules::SaveGame::GameSaver::SetString(prefsKey_, Serialize(atom_.UntrackedValue()));
    }

    virtual TData Deserialize(const std::string& text) const = 0;
    virtual std::string Serialize(const TData& value) const = 0;

private:
    using GameSaver = Brindlewick::Modules::SaveGame::GameSaver;

    TData ReadOr(const std::string& text, const char* what) const {
        try {
            return Deserialize(text);
        } catch (const std::exception& e) {
            hm::core::Log::Error("Globals", std::string("Cannot read ") + what + " of '" + prefsKey_ + "' (\"" + text +
                                                "\"): " + e.what());
            return TData{};
        }
    }

    void EnsureLoaded() {
        if (!atom_.IsEmpty()) return;
        prefsKey_ = std::string(Skerrow::Globals::BaseGlobalVariable<TData>::COMMON_KEY) + key_;
        TData loaded{};
        bool fromStore = false;
        if (!GameSaver::ReadyToSave()) {
            loadedTooEarly_ = true;
            hm::core::Log::Error("Globals", "Saved variable '" + prefsKey_ +
                                                "' read before the saved game has loaded: it keeps its default");
        } else if (GameSaver::HasKey(prefsKey_)) {
            const std::string text = GameSaver::GetString(prefsKey_);
            try {
                loaded = Deserialize(text);
                fromStore = true;
            } catch (const std::exception& e) {
                hm::core::Log::Error("Globals", "Cannot read saved value of '" + prefsKey_ + "' (\"" + text +
                                                    "\"): " + e.what() + "; using the default");
            }
        }
        if (!fromStore) loaded = ReadOr(value_, "the default text");
        atom_ = hm::reactive::Atom<TData>(key_, std::move(loaded));
        SavedVariableRegistry::Register(this);
    }

    std::string value_;
    std::string prefsKey_;
    bool loadedTooEarly_ = false;
    hm::reactive::Atom<TData> atom_;
};

}  // namespace Skerrow
