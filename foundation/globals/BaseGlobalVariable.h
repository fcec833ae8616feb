#pragma once
// A global variable: a named asset holding one value of `TData` for the run, shared by systems,
// models and screens.
//
// The value is a reactive atom, so computed values and views that read it follow it at once;
// plain subscribers get one callback at the end of a frame in which it changed, with the final
// value. An auto-saved variable reads its text from the saved-game store at first use and writes
// it at every save request.
//
// Reading an auto-saved variable before the saved game has loaded is a mistake: it is logged,
// the variable keeps its default for the run, and it is never written, so the stored progress
// survives. Stored text that does not parse is logged with the key and the default is used.
// Main thread only.

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "foundation/globals/BaseGlobal.h"
#include "foundation/globals/GlobalsSaveControl.h"
#include "foundation/globals/GlobalsUpdater.h"
#include "foundation/globals/IGlobalUpdateListener.h"
#include "foundation/globals/IGlobalVariable.h"
#include "foundation/globals/VariableEquality.h"
#include "foundation/savegame/GameSaver.h"
#include "platform/core/Log.h"
#include "platform/core/Signal.h"
#include "platform/reactive/Atom.h"
#include "platform/reactive/UntrackedScope.h"

namespace Skerrow::Globals {

template <typename TData>
class BaseGlobalVariable : public BaseGlobal, public IGlobalUpdateListener, public IGlobalVariable {
public:
    static constexpr const char* COMMON_KEY = "SKERROW__GLOBALS_VARIABLES_";
    using Handler = std::function<void(const TData&)>;

    class Subscription {
    public:
        Subscription() = default;
        Subscription(BaseGlobalVariable* variable, hm::core::SignalToken token) : variable_(variable), token_(token) {}
        void Dispose() {
            if (variable_) variable_->callback_.Unsubscribe(token_);
            variable_ = nullptr;
        }

    private:
        BaseGlobalVariable* variable_ = nullptr;
        hm::core::SignalToken token_ = 0;
    };

    struct Setup {
        std::string name;
        std::string customKey;
        TData defaultValue{};
        bool autoSave = false;
    };

    explicit BaseGlobalVariable(Setup setup)
        : BaseGlobal(std::move(setup.name)),
          value_(std::move(setup.defaultValue)),
          customKey_(std::move(setup.customKey)),
          autoSave_(setup.autoSave) {
        OnEnable();
    }
    ~BaseGlobalVariable() override {
        GlobalsUpdater::Forget(this);
        GlobalsSaveControl::SaveRequested().Unsubscribe(saveToken_);
    }

    // ---- Value ----
    const TData& Value() {
        LoadData();
        return holder_.Value();
    }
    void SetValue(TData v) {
        LoadData();
        if (VariableEquality<TData>::Equal(holder_.UntrackedValue(), v)) return;
        holder_.SetValue(std::move(v));
        Publish();
    }
    const hm::reactive::Atom<TData>& AtomValue() {
        LoadData();
        return holder_;
    }
    // Lets the caller change the value in place (lists) and publishes the change.
    void ModifyValue(const std::function<void(TData&)>& edit) {
        LoadData();
        edit(holder_.MutableValue());
        holder_.Invalidate();
        Publish();
    }

    const TData& DefaultValue() const { return value_; }
    void SetDefaultValue(TData value) { value_ = std::move(value); }
    bool AutoSave() const { return autoSave_; }
    bool HasPlayerPrefsValue() const { return Brindlewick::Modules::SaveGame::GameSaver::HasKey(Key()); }
    const std::string& CustomKey() const override { return customKey_; }
    virtual bool CanBeAutoSaved() const { return true; }
    bool IsLoaded() const { return isLoaded_; }

    Subscription Subscribe(Handler callback) { return Subscription(this, callback_.Subscribe(std::move(callback))); }

    virtual TData Deserialize(const std::string& text) const = 0;
    virtual std::string Serialize(const TData& value) const = 0;
    virtual TData GetDefaultValue() const { return value_; }

    void OnFrameEnd() override {
        if (!isPublished_) return;
        // Cleared first, so a callback that changes this variable again is delivered next time.
        isPublished_ = false;
        if (!callback_.Empty()) callback_.InvokeIsolated("Globals", holder_.UntrackedValue());
    }

    // The save-request handler.
    void SaveData() {
        if (!autoSave_) return;
        LoadData();
        if (loadedTooEarly_) return;  // its stored value was never read: writing would destroy it
        Brindlewick::Modules::SaveGame::GameSaver::SetString(Key(), Serialize(holder_.UntrackedValue()));
    }

    const std::string& Key() const {
        if (internalKey_.empty()) internalKey_ = std::string(COMMON_KEY) + customKey_;
        return internalKey_;
    }

private:
    using GameSaver = Brindlewick::Modules::SaveGame::GameSaver;

    void OnEnable() {
        internalKey_.clear();
        saveToken_ = GlobalsSaveControl::SaveRequested().Subscribe([this] { SaveData(); });
    }

    void LoadData() {
        if (isLoaded_) return;
        isLoaded_ = true;
        TData loaded = GetDefaultValue();
        if (autoSave_) {
            if (!GameSaver::ReadyToSave()) {
                loadedTooEarly_ = true;
                hm::core::Log::Error("Globals", "Variable '" + Name() + "' (" + Key() +
                                                    ") read before the saved game has loaded: it keeps its default");
            } else if (GameSaver::HasKey(Key())) {
                const std::string text = GameSaver::GetString(Key());
                try {
                    loaded = Deserialize(text);
                } catch (const std::exception& e) {
                    hm::core::Log::Error("Globals", "Cannot read saved value of '" + Key() + "' (\"" + text +
                                                        "\"): " + e.what() + "; using the default");
                }
            }
        }
        holder_ = hm::reactive::Atom<TData>(Name(), std::move(loaded));
    }

    void Publish() {
        if (isPublished_) return;
        GlobalsUpdater::Register(this);
        isPublished_ = true;
    }

    TData value_;
    std::string customKey_;
    mutable std::string internalKey_;
    bool autoSave_ = false;
    bool isLoaded_ = false;
    bool isPublished_ = false;
    bool loadedTooEarly_ = false;
    hm::reactive::Atom<TData> holder_;
    hm::core::Signal<const TData&> callback_;
    hm::core::SignalToken saveToken_ = 0;
};

}  // namespace Skerrow::Globals
