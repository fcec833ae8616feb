#include "publisher/core/PublisherHost.h"

#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"
#include "platform/sdk/NativeDevice.h"
#include "publisher/core/PublisherLoadHooks.h"
#include "publisher/core/native/NativeAlertDialog.h"
#include "publisher/core/native/NativeUtils.h"

namespace Quenmark {

PublisherHost::PublisherHost(Setup setup) {
    if (!setup.engine) throw hm::core::ArgumentNullException("engine");
    if (!setup.alertPanel) throw hm::core::ArgumentNullException("alertPanel");
    dialog_ = std::make_unique<NativeAlertDialog>(*setup.alertPanel, setup.alertView);
    device_ = std::make_unique<hm::sdk::DesktopNativeDevice>(hm::sdk::DesktopNativeDevice::Setup{
        .dataDirectory = setup.dataDirectory,
        .packageName = "com." + setup.engine->GetApplication().Identifier() + ".game",
        .versionName = setup.appVersion,
        .alerts = dialog_.get()});
    NativeUtils::SetDevice(device_.get());
    RegisterPublisherLoadHooks(setup.engine->StartUpHooks());
}

PublisherHost::~PublisherHost() {
    if (NativeUtils::Device() == device_.get()) NativeUtils::SetDevice(nullptr);
    // The dialog goes first: its open alerts vanish unanswered, so nothing calls into the device.
    dialog_.reset();
    device_.reset();
}

}  // namespace Quenmark
