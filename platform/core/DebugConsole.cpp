/*
 * Stores the debug console's actions, variables and window flags in one process-wide registry,
 * reached through State(). Invoke and Click share Run, which treats them differently only for
 * click-only actions. The typed variable getters share MakeVariable, which finds a variable by
 * name or creates it, while Parse and TextOf carry values between text and the typed variables.
 */
#include "platform/core/DebugConsole.h"

#include <cmath>
#include <map>

#include "platform/core/Exceptions.h"
#include "platform/core/NumberText.h"

namespace hm::core {

namespace {

#ifdef NDEBUG
constexpr bool kPresentInThisBuild = false;
#else
constexpr bool kPresentInThisBuild = true;
#endif

struct Action {
    std::function<void()> run;
    bool clickOnly = false;
};

// `actions` is sorted by name, so `actionOrder` separately keeps the order of first registration;
// a registered name is in both.
struct Registry {
    std::map<std::string, Action> actions;
    std::vector<std::string> actionOrder;
    std::deque<std::unique_ptr<DebugConsole::Variable>> variables;  // stable addresses
    bool open = false;
    bool pointerOverWindow = false;
    bool present = kPresentInThisBuild;
};

Registry& State() {
    static Registry registry;
    return registry;
}

template <class T>
DebugConsole::TypedVariable<T>& MakeVariable(const std::string& name, T defaultValue) {
    // An existing variable keeps its value and `defaultValue` is ignored: after IntVariable("Level
    // Number", 1) and SetValue(5), IntVariable("Level Number", 9) returns the same variable, still
    // at 5.
    if (DebugConsole::Variable* found = DebugConsole::FindVariable(name)) {
        if (auto* typed = dynamic_cast<DebugConsole::TypedVariable<T>*>(found)) return *typed;
        throw InvalidOperationException("Console variable '" + name + "' exists with another type");
    }
    auto variable = std::make_unique<DebugConsole::TypedVariable<T>>(name, std::move(defaultValue));
    // Taken before the move below, which leaves `variable` empty.
    DebugConsole::TypedVariable<T>& made = *variable;
    State().variables.push_back(std::move(variable));
    return made;
}

bool Run(const std::string& name, bool clicked) {
    const auto it = State().actions.find(name);
    // An action registered with an empty function counts as missing; calling it would throw
    // std::bad_function_call.
    if (it == State().actions.end() || !it->second.run) return false;
    if (it->second.clickOnly && !clicked) return false;
    // A copy: the action may register actions itself.
    const std::function<void()> action = it->second.run;
    action();
    return true;
}

}  // namespace

// ---- text forms ----

std::string DebugConsole::TextOf(bool value) { return value ? "true" : "false"; }
std::string DebugConsole::TextOf(const std::string& value) { return value; }
std::string DebugConsole::TextOf(float value) { return FormatShortest(value); }
std::string DebugConsole::TextOf(int value) { return FormatInt(value); }

bool DebugConsole::Parse(const std::string& text, bool& value) {
    // The match is exact: "True" and "1" are refused with `value` untouched.
    if (text != "true" && text != "false") return false;
    value = text == "true";
    return true;
}

bool DebugConsole::Parse(const std::string& text, std::string& value) {
    value = text;
    return true;
}

bool DebugConsole::Parse(const std::string& text, float& value) {
    const std::optional<float> parsed = ParseFloat(text);
    // NaN never equals itself, so if it were let in, SetValue would see a change each time it was
    // written again.
    if (!parsed || !std::isfinite(*parsed)) return false;
    value = *parsed;
    return true;
}

bool DebugConsole::Parse(const std::string& text, int& value) {
    const std::optional<int> parsed = ParseInt(text);
    if (!parsed) return false;
    value = *parsed;
    return true;
}

// ---- actions ----

void DebugConsole::RegisterAction(const std::string& name, std::function<void()> action, ActionOptions options) {
    Registry& state = State();
    // Registering A, B and then A again lists A, B: the second A swaps the function and the
    // click-only flag but keeps its place.
    if (!state.actions.contains(name)) state.actionOrder.push_back(name);
    state.actions[name] = Action{.run = std::move(action), .clickOnly = options.clickOnly};
}

bool DebugConsole::Invoke(const std::string& name) { return Run(name, false); }

bool DebugConsole::Click(const std::string& name) { return Run(name, true); }

bool DebugConsole::IsClickOnly(const std::string& name) {
    const auto it = State().actions.find(name);
    return it != State().actions.end() && it->second.clickOnly;
}

std::vector<std::string> DebugConsole::ActionNames() { return State().actionOrder; }

// ---- variables ----

DebugConsole::BoolConsoleVariable& DebugConsole::BoolVariable(const std::string& name, bool defaultValue) {
    return MakeVariable<bool>(name, defaultValue);
}

DebugConsole::StringConsoleVariable& DebugConsole::StringVariable(const std::string& name, std::string defaultValue) {
    return MakeVariable<std::string>(name, std::move(defaultValue));
}

DebugConsole::FloatConsoleVariable& DebugConsole::FloatVariable(const std::string& name, float defaultValue) {
    return MakeVariable<float>(name, defaultValue);
}

DebugConsole::IntConsoleVariable& DebugConsole::IntVariable(const std::string& name, int defaultValue) {
    return MakeVariable<int>(name, defaultValue);
}

DebugConsole::IntConsoleVariable* DebugConsole::FindIntVariable(const std::string& name) {
    // dynamic_cast of a null pointer is null, so an unknown name needs no check of its own.
    return dynamic_cast<IntConsoleVariable*>(FindVariable(name));
}

DebugConsole::Variable* DebugConsole::FindVariable(const std::string& name) {
    // This linear search finds at most one match, because MakeVariable looks here before it adds a
    // name.
    for (const auto& variable : State().variables)
        if (variable->Name() == name) return variable.get();
    return nullptr;
}

std::vector<DebugConsole::Variable*> DebugConsole::Variables() {
    std::vector<Variable*> all;
    // The registry keeps ownership, so the returned list must not be used after ResetForTests.
    for (const auto& variable : State().variables) all.push_back(variable.get());
    return all;
}

// ---- window and presence ----

bool DebugConsole::IsOpen() { return State().open; }
void DebugConsole::SetOpen(bool open) { State().open = open; }

bool DebugConsole::PointerOverWindow() { return State().pointerOverWindow; }
void DebugConsole::SetPointerOverWindow(bool over) { State().pointerOverWindow = over; }

bool DebugConsole::Present() { return State().present; }
void DebugConsole::SetPresentForTests(bool present) { State().present = present; }

void DebugConsole::ResetForTests() {
    Registry& state = State();
    state.actions.clear();
    state.actionOrder.clear();
    // Destroys the variables, so a reference got earlier from IntVariable or its siblings dangles;
    // ask for the variable by name again.
    state.variables.clear();
    state.open = false;
    state.pointerOverWindow = false;
    // Back to the build's own value and not simply true, so a SetPresentForTests call does not
    // carry over into the next test.
    state.present = kPresentInThisBuild;
}

}  // namespace hm::core
