#pragma once
// The two console variables of the game's debug console, made by their containers' `Setup`:
//
//   "Time Scale"             float, 1: each change sets the engine's time scale to the value
//                            (0 freezes the battle rules and every scaled timer; the engine
//                            refuses a negative scale, which is logged)
//   "Show Skerrow Debugger"  bool, false: each change destroys every scene object that carries
//                            the entity-component-system debugger overlay; when the new value is
//                            true it then makes a new object "SkerrowDebuggerGui" with the
//                            overlay, kept across scene loads
// Without an engine a change does nothing.

namespace BWK::Hollowmere::Scripts::Console {

class QuillonTimeScale {
public:
    static constexpr const char* kVariableName = "Time Scale";
    static constexpr float kDefault = 1.0f;

    static void Setup();
};

class QuillonSkerrowDebugger {
public:
    static constexpr const char* kVariableName = "Show Skerrow Debugger";
    static constexpr const char* kObjectName = "SkerrowDebuggerGui";

    static void Setup();
};

}  // namespace BWK::Hollowmere::Scripts::Console
