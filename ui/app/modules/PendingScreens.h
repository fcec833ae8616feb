#pragma once
// Screens whose widgets the installer modules serve but which are not built yet. Each is a widget
// type of its own (`PendingScreenWidget<"Name">`, given its final name by an alias below), so the
// module registers its one factory now; the factory makes a `PendingScreenState`, which shows
// nothing and logs, once per mount, the warning "Screen '<Name>' is not built yet" (with what it
// still lacks, where that is known). Replace an alias with the real widget when its screen comes.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/core/State.h"
#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/Widget.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

template <std::size_t N>
struct ScreenName {
    constexpr ScreenName(const char (&name)[N]) { std::copy_n(name, N, text); }  // NOLINT: literal names
    char text[N];
};

template <ScreenName Name>
class PendingScreenWidget final : public hm::ui::StatefulWidget {
public:
    static constexpr std::string_view kName{Name.text};
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<PendingScreenWidget>(); }
};

// The same for a widget that carries a key (a construction's overlays).
template <ScreenName Name>
class PendingKeyedScreenWidget final : public hm::ui::StatefulWidget {
public:
    static constexpr std::string_view kName{Name.text};
    explicit PendingKeyedScreenWidget(std::string key = {}) : Key(std::move(key)) {}
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<PendingKeyedScreenWidget>(); }
    std::string Key;
};

class PendingScreenState final : public hm::ui::State {
public:
    // `missing`: what the screen still needs beyond its own code; may be empty.
    PendingScreenState(std::string screen, std::string missing) : screen_(std::move(screen)), missing_(std::move(missing)) {}
    void InitState() override;
    hm::ui::WidgetPtr Build(hm::ui::BuildContext& context) override;
    const std::string& Screen() const { return screen_; }
    // The warning it logs.
    std::string Message() const;

private:
    std::string screen_;
    std::string missing_;
};

// Registers the placeholder factory for `TWidget`, named `screen`.
template <class TWidget>
void RegisterPendingScreen(std::string screen, std::string missing = {}) {
    hm::ui::StateProvider::Register<TWidget>([screen = std::move(screen), missing = std::move(missing)] {
        return std::make_unique<PendingScreenState>(screen, missing);
    });
}
template <class TPending>
void RegisterPendingScreen() {
    RegisterPendingScreen<TPending>(std::string(TPending::kName));
}


}  // namespace BWK::Hollowmere::UI::Code::Widgets
