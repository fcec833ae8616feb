#pragma once
// Registers the foundation's module and asset types in ModuleRegistry; call once at start-up
// (and in tests that load such assets) before the composition root is loaded.

namespace Velloran::Install {

void RegisterFoundationModules();

}  // namespace Velloran::Install
