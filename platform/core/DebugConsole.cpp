#include "platform/core/DebugConsole.h"

#include <charconv>
#include <deque>
#include <map>

namespace hm::core {

namespace {

struct Registry {
    std::map<std::string, std::function<void()>> actions;
    std::deque<DebugConsole::IntConsoleVariable> variables;  // a deque keeps references stable
};

Registry& State() {
    static Registry registry;
    return registry;
}

}  // namespace

bool DebugConsole::IntConsoleVariable::SetText(const std::string& text) {
    int parsed = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, parsed);
    if (ec != std::errc() || ptr != end || text.empty()) return false;
    value_ = parsed;
    return true;
}

void DebugConsole::RegisterAction(const std::string& name, std::function<void()> action) {
    State().actions[name] = std::move(action);
}

bool DebugConsole::Invoke(const std::string& name) {
    const auto it = State().actions.find(name);
    if (it == State().actions.end() || !it->second) return false;
    // A copy: the action may register actions itself.
    const std::function<void()> action = it->second;
    action();
    return true;
}

std::vector<std::string> DebugConsole::ActionNames() {
    std::vector<std::string> names;
    for (const auto& [name, action] : State().actions) names.push_back(name);
    return names;
}

DebugConsole::IntConsoleVariable& DebugConsole::IntVariable(const std::string& name, int defaultValue) {
    if (IntConsoleVariable* found = FindIntVariable(name)) return *found;
    return State().variables.emplace_back(name, defaultValue);
}

DebugConsole::IntConsoleVariable* DebugConsole::FindIntVariable(const std::string& name) {
    for (IntConsoleVariable& variable : State().variables)
        if (variable.Name() == name) return &variable;
    return nullptr;
}

void DebugConsole::ResetForTests() {
    State().actions.clear();
    State().variables.clear();
}

}  // namespace hm::core
