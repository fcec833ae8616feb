/*
 * Mirrors a configured set of global variables into debug console variables and keeps each pair
 * equal in both directions. Reading the settings fills four typed lists; the step after all
 * modules' initialization walks them and binds the entries through one template. Each direction
 * writes only when the two values differ, which ends the round trip after one hop. The directions
 * are released differently: the console side through held connections, the global side by letting
 * a shared token expire.
 */
#include "foundation/console/QuillonConsoleModule.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>

#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ScriptableReferences.h"
#include "platform/core/DebugConsole.h"
#include "platform/core/Log.h"

namespace BWK::Hollowmere::Scripts::Console {
namespace {

using hm::core::DebugConsole;
namespace G = Skerrow::Globals;

constexpr const char* kTag = "QuillonConsoleModule";

template <class TGlobal>
std::vector<TGlobal*> ReadGlobals(const hm::engine::AssetReader& reader, std::string_view key) {
    std::vector<TGlobal*> globals;
    for (auto* asset : Velloran::Install::ReadReferences<G::ScriptableGlobal<TGlobal>>(reader, key)) {
        // Fail has to leave this function, because the next line dereferences the asset.
        if (asset == nullptr) reader.Fail(key, "lists an empty global variable");
        globals.push_back(&asset->Global());
    }
    return globals;
}

}  // namespace

// Only this module holds alive_ strongly, so the reset expires the weak pointers in the global
// callbacks, which then return early.
QuillonConsoleModule::~QuillonConsoleModule() {
    bindings_.clear();
    alive_.reset();
}

void QuillonConsoleModule::ReadSettings(hm::engine::AssetReader& reader) {
    setup_.exposedBooleans = ReadGlobals<G::GlobalVariableBool>(reader, "exposedBooleans");
    setup_.exposedStrings = ReadGlobals<G::GlobalVariableString>(reader, "exposedStrings");
    setup_.exposedFloats = ReadGlobals<G::GlobalVariableFloat>(reader, "exposedFloats");
    setup_.exposedInts = ReadGlobals<G::GlobalVariableInt>(reader, "exposedInts");
}

hm::tasks::Task<> QuillonConsoleModule::Initialize(Velloran::Install::InitializationContext&) { co_return; }

// In "globals/IgnoreTimeFail" the last slash is at index 7, so the text from index 8 is the name;
// a name without a slash is returned whole.
std::string QuillonConsoleModule::ConsoleName(const std::string& assetName) {
    const size_t slash = assetName.rfind('/');
    return slash == std::string::npos ? assetName : assetName.substr(slash + 1);
}

// The larger of two tolerances applies. For 1000 and 1000.0005 the relative one is about 0.001, so
// they count as equal; for 0 and 0.0000005 it would be far too small, and the fixed floor of about
// 0.00000095 makes them equal.
bool QuillonConsoleModule::Approximately(float a, float b) {
    constexpr float kRelative = 1e-6f;
    constexpr float kNearZero = std::numeric_limits<float>::epsilon() * 8.0f;
    return std::abs(b - a) < std::max(kRelative * std::max(std::abs(a), std::abs(b)), kNearZero);
}

template <class TGlobal, class TValue, class TMake, class TEqual>
void QuillonConsoleModule::Expose(TGlobal& global, TMake make, TEqual equal) {
    const std::string name = ConsoleName(global.Name());
    DebugConsole::TypedVariable<TValue>* variable = nullptr;
    // A name clash ends this call before anything is bound, so the global is left without a
    // half-made binding and the caller's loop goes on to the next one.
    try {
        variable = &make(name, global.Value());
    } catch (const std::exception& error) {
        hm::core::Log::Error(kTag, std::string("Cannot expose '") + global.Name() + "': " + error.what());
        return;
    }
    variable->SetStored(false);
    // A console variable made in an earlier run of the installer still holds that run's value.
    if (!equal(variable->Value(), global.Value())) variable->SetValue(global.Value());
    // Typing 5 over a global that holds 3 sets the global to 5; when the global's callback then
    // runs, the console already holds 5 and nothing more is written.
    bindings_.push_back(variable->OnChanged([&global, equal](const TValue& value) {
        if (!equal(global.Value(), value)) global.SetValue(value);
    }));
    // Never unsubscribed: the global may go before this module when the run's assets go. The
    // callback does nothing once the module is gone, and finds the console variable by name.
    (void)global.Subscribe([alive = std::weak_ptr<const bool>(alive_), name, equal](const TValue& value) {
        if (alive.expired()) return;
        // The lookup by name can find nothing or a variable of another type; the cast gives null
        // in both cases and the change is dropped.
        auto* console = dynamic_cast<DebugConsole::TypedVariable<TValue>*>(DebugConsole::FindVariable(name));
        if (console != nullptr && !equal(console->Value(), value)) console->SetValue(value);
    });
}

void QuillonConsoleModule::AfterAllInitialized() {
    if (!DebugConsole::Present()) {
        hm::core::Log::Info(kTag, "No QuillonConsole found");
        return;
    }
    const auto exact = [](const auto& a, const auto& b) { return a == b; };
    for (G::GlobalVariableBool* global : setup_.exposedBooleans)
        Expose<G::GlobalVariableBool, bool>(*global, &DebugConsole::BoolVariable, exact);
    for (G::GlobalVariableString* global : setup_.exposedStrings)
        Expose<G::GlobalVariableString, std::string>(
            *global, [](const std::string& name, const std::string& value) -> auto& { return DebugConsole::StringVariable(name, value); },
            exact);
    for (G::GlobalVariableFloat* global : setup_.exposedFloats)
        Expose<G::GlobalVariableFloat, float>(*global, &DebugConsole::FloatVariable, &Approximately);
    for (G::GlobalVariableInt* global : setup_.exposedInts)
        Expose<G::GlobalVariableInt, int>(*global, &DebugConsole::IntVariable, exact);
}

}  // namespace BWK::Hollowmere::Scripts::Console
