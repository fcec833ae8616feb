#pragma once
// The in-game debug console's registry: named actions a tester can run and named integer
// variables it shows and lets the tester edit. Nothing draws it yet; tests and tools run its
// actions and read its variables by name.
//
//   hm::core::DebugConsole::RegisterAction("Add play time 30 min", [] { ... });
//   auto& level = hm::core::DebugConsole::IntVariable("Level Number", 1);   // made once per run
//   level.SetValue(5);
//   hm::core::DebugConsole::Invoke("Add play time 30 min");
//
// An action registered again under its name replaces the earlier one. Variables live for the run
// (references stay valid until ResetForTests). Main thread only.

#include <functional>
#include <string>
#include <vector>

namespace hm::core {

class DebugConsole {
public:
    class IntConsoleVariable {
    public:
        IntConsoleVariable(std::string name, int value) : name_(std::move(name)), value_(value) {}
        const std::string& Name() const { return name_; }
        int Value() const { return value_; }
        void SetValue(int value) { value_ = value; }
        // Sets the value from its decimal text; false (and no change) when the text is no int.
        bool SetText(const std::string& text);

    private:
        std::string name_;
        int value_;
    };

    static void RegisterAction(const std::string& name, std::function<void()> action);
    // Runs the action; false when there is none of that name. The action's exception passes.
    static bool Invoke(const std::string& name);
    static std::vector<std::string> ActionNames();

    // The variable of that name, made with `defaultValue` the first time.
    static IntConsoleVariable& IntVariable(const std::string& name, int defaultValue);
    // Null when there is none.
    static IntConsoleVariable* FindIntVariable(const std::string& name);

    static void ResetForTests();
};

}  // namespace hm::core
