#include "publisher/core/PublisherHost.h"

#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"
#include "platform/sdk/AttributionKit.h"
#include "platform/sdk/NativeDevice.h"
#include "publisher/attribution/CorvellTracker.h"
#include "publisher/core/PublisherLoadHooks.h"
#include "publisher/core/events/RecordingTracker.h"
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
    attribution_ = std::make_unique<hm::sdk::LocalAttributionKit>(
        hm::sdk::LocalAttributionKit::Setup{.dataDirectory = setup.dataDirectory});
    CorvellTracker::UseKit(attribution_.get());
    RegisterPublisherLoadHooks(setup.engine->StartUpHooks());
    // Before the first scene, as trackers start: the kit's first events come after it, and the
    // consents it waits for are read only once the run's preferences are in place.
    setup.engine->StartUpHooks().Add(hm::engine::LoadHookPhase::BeforeFirstScene, "RecordingTracker.Create", [this] {
        tracker_ = BaseTracker::Create<RecordingTracker>();
        if (recordGiven_) tracker_->SetRecord(record_);
    });
}

void PublisherHost::SetAnalyticsRecord(hm::sdk::IAnalyticsTransport* record) {
    record_ = record;
    recordGiven_ = true;
    if (tracker_) tracker_->SetRecord(record);
    attribution_->SetRecord(record);
}

PublisherHost::~PublisherHost() {
    tracker_.reset();
    // The attribution tracker goes while the kit it drives is still there.
    if (CorvellTracker::Kit() == attribution_.get()) CorvellTracker::ResetForTests();
    if (NativeUtils::Device() == device_.get()) NativeUtils::SetDevice(nullptr);
    // The dialog goes first: its open alerts vanish unanswered, so nothing calls into the device.
    dialog_.reset();
    device_.reset();
}

}  // namespace Quenmark
