#pragma once
// Registers the advertising module and provider types in the installer's registry:
// "AdvertisingModule" and "DummyAdvertisingProvider". Call once at start-up, with the other
// layers' registrations, before the composition root is loaded.

namespace Brindlewick::Modules::Advertising {

void RegisterAdvertisingModules();

}  // namespace Brindlewick::Modules::Advertising
