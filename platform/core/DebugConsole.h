#pragma once
// The in-game debug console's registry: named actions a tester can run and typed console
// variables (bool, string, float, int) it shows and lets the tester edit. The desktop backend
// draws it as a window (platform/engine/desktop/DebugConsoleWindow.h); tests, tools and input
// scripts run its actions and read its variables by name.
//
//   hm::core::DebugConsole::RegisterAction("Add play time 30 min", [] { ... });
//   auto& level = hm::core::DebugConsole::IntVariable("Level Number", 1);   // made once per run
//   hm::core::Connection c = level.OnChanged([](const int& value) { ... });
//   level.SetValue(5);                                                      // runs the callback
//   hm::core::DebugConsole::Invoke("Add play time 30 min");
//
// - An action registered again under its name replaces the earlier one; actions are listed in
//   the order they were first registered. An action made `clickOnly` (one that blocks the game,
//   say) runs only through `Click`, the console window's button, never through `Invoke`.
// - A variable's change callbacks run when a write changes its value (an equal value is no
//   change), in subscription order; a callback that throws is logged and the others still run.
// - `Stored` tells whether the console may keep a variable's value between runs; this console
//   keeps none (every variable starts at its default each run), and marks those made to mirror
//   other state as not stored so that a console that keeps values never restores them.
// - The console is present in debug builds only (`Present()`); a release build registers nothing
//   on it and draws no window. Tests may switch it with `SetPresentForTests`.
// Variables live for the run (references stay valid until ResetForTests). Main thread only.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Connection.h"
#include "platform/core/Signal.h"

namespace hm::core {

struct DebugConsoleActionOptions {
    bool clickOnly = false;  // runs only from the console window's button
};

class DebugConsole {
public:
    enum class VariableType { Bool, String, Float, Int };

    class Variable {
    public:
        virtual ~Variable() = default;
        Variable(const Variable&) = delete;
        Variable& operator=(const Variable&) = delete;

        const std::string& Name() const { return name_; }
        VariableType Type() const { return type_; }
        bool Stored() const { return stored_; }
        void SetStored(bool stored) { stored_ = stored; }
        // The value as the console shows it ("true"/"false", decimal numbers, the text itself).
        virtual std::string Text() const = 0;
        // Sets the value from text of the variable's type; false (and no change) when it is not.
        virtual bool SetText(const std::string& text) = 0;

    protected:
        Variable(std::string name, VariableType type) : name_(std::move(name)), type_(type) {}

    private:
        std::string name_;
        VariableType type_;
        bool stored_ = true;
    };

    template <class T>
    class TypedVariable final : public Variable {
    public:
        TypedVariable(std::string name, T value) : Variable(std::move(name), TypeOf()), value_(std::move(value)) {}

        const T& Value() const { return value_; }
        void SetValue(T value) {
            if (value == value_) return;
            value_ = std::move(value);
            changed_.InvokeIsolated("DebugConsole", value_);
        }
        [[nodiscard]] Connection OnChanged(std::function<void(const T&)> callback) {
            return changed_.Connect(std::move(callback));
        }
        std::string Text() const override { return TextOf(value_); }
        bool SetText(const std::string& text) override {
            T parsed{};
            if (!Parse(text, parsed)) return false;
            SetValue(std::move(parsed));
            return true;
        }

    private:
        static constexpr VariableType TypeOf() {
            if constexpr (std::is_same_v<T, bool>) return VariableType::Bool;
            else if constexpr (std::is_same_v<T, std::string>) return VariableType::String;
            else if constexpr (std::is_same_v<T, float>) return VariableType::Float;
            else return VariableType::Int;
        }

        T value_;
        Signal<const T&> changed_;
    };

    using BoolConsoleVariable = TypedVariable<bool>;
    using StringConsoleVariable = TypedVariable<std::string>;
    using FloatConsoleVariable = TypedVariable<float>;
    using IntConsoleVariable = TypedVariable<int>;

    // The text forms of the four types; `Parse` is false (and leaves `value`) for text that is not
    // one ("true"/"false"; a finite float; a decimal int).
    static std::string TextOf(bool value);
    static std::string TextOf(const std::string& value);
    static std::string TextOf(float value);
    static std::string TextOf(int value);
    static bool Parse(const std::string& text, bool& value);
    static bool Parse(const std::string& text, std::string& value);
    static bool Parse(const std::string& text, float& value);
    static bool Parse(const std::string& text, int& value);

    using ActionOptions = DebugConsoleActionOptions;

    static void RegisterAction(const std::string& name, std::function<void()> action, ActionOptions options = {});
    // Runs the action; false when there is none of that name or it is click-only. The action's
    // exception passes.
    static bool Invoke(const std::string& name);
    // What the console window's button does: runs any action of that name, click-only ones too.
    static bool Click(const std::string& name);
    static bool IsClickOnly(const std::string& name);
    static std::vector<std::string> ActionNames();

    // The variable of that name and type, made with `defaultValue` the first time. A name held by
    // a variable of another type throws core::InvalidOperationException.
    static BoolConsoleVariable& BoolVariable(const std::string& name, bool defaultValue);
    static StringConsoleVariable& StringVariable(const std::string& name, std::string defaultValue);
    static FloatConsoleVariable& FloatVariable(const std::string& name, float defaultValue);
    static IntConsoleVariable& IntVariable(const std::string& name, int defaultValue);
    // Null when there is none (or it has another type).
    static IntConsoleVariable* FindIntVariable(const std::string& name);
    static Variable* FindVariable(const std::string& name);
    // Every variable, in the order they were made.
    static std::vector<Variable*> Variables();

    // Whether the window is open (the desktop backend toggles it with the back-quote key).
    static bool IsOpen();
    static void SetOpen(bool open);
    // Whether the pointer is over one of the console's windows or overlays (as the last frame
    // drew them); the game's UI and world then leave the pointer alone. Set by the drawing.
    static bool PointerOverWindow();
    static void SetPointerOverWindow(bool over);

    static bool Present();
    static void SetPresentForTests(bool present);
    // Clears actions and variables, closes the window and makes the console present as the build
    // has it.
    static void ResetForTests();
};

}  // namespace hm::core
