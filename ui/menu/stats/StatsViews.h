#pragma once
// The views of the unit stats popup.
//
//   StatsView (template "StatsView")          host "elementsPanel" shows the list inside the
//                                             panel "elementsRect"; buttons "closeButton" and
//                                             "backgroundCloseButton" close; style slot "style"
//                                             at "Default"
//   StatsElementView ("StatsElementView")     variables "unit" (the unit key), "health",
//                                             "damage", "speed", "regen"; style slot "style" at
//                                             "Default"
//
// The frame grows with the list: when the view gets its state it remembers the template's size
// of "elementsRect", and keeps it that wide and as tall as the remembered height plus the list's
// content (known from the last layout, so a new line shows in the next frame). It grows no
// further than the view has room for the frame around it (the optional node "statsFrame", the
// part sized by its content); past that the list scrolls. Losing
// the state puts the remembered size back, so the popup opens at the template's size again.
//
// A stat of 0 shows "-", any other its compact big-number text.

#include <memory>
#include <string>

#include "foundation/numeric/BigDouble.h"
#include "platform/ui/views/View.h"
#include "ui/menu/stats/StatsStates.h"

namespace Velloran::StyleComponents {
class ViewStyleSet;
class StyleContext;
}  // namespace Velloran::StyleComponents

namespace BWK::Hollowmere::UI::Code::Views {

class StatsView final : public hm::ui::ViewOf<Widgets::IStatsState> {
public:
    static constexpr const char* kTemplateName = "StatsView";
    static constexpr const char* kFrameNode = "statsFrame";
    StatsView();
    ~StatsView() override;

protected:
    void Awake() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void Render(Widgets::IStatsState& state) override;
    void Update(const hm::ui::UiFrame& frame) override;

private:
    void Resize();

    hm::ui::ViewNode* elementsRect_ = nullptr;
    hm::ui::ViewNode* elementsPanel_ = nullptr;
    const hm::ui::ViewNode* frame_ = nullptr;  // optional
    hm::ui::Size remembered_;
    std::unique_ptr<Velloran::StyleComponents::ViewStyleSet> styles_;
};

class StatsElementView final : public hm::ui::ViewOf<Widgets::IStatsElementState> {
public:
    static constexpr const char* kTemplateName = "StatsElementView";
    static constexpr const char* kNoValue = "-";

    StatsElementView();
    ~StatsElementView() override;

    // "-" for 0, else the compact big-number text.
    static std::string StatText(const Skerrow::Numeric::BigDouble& value);

protected:
    void Awake() override;
    void Render(Widgets::IStatsElementState& state) override;

private:
    std::unique_ptr<Velloran::StyleComponents::ViewStyleSet> styles_;
    std::unique_ptr<Velloran::StyleComponents::StyleContext> styleContext_;
};

}  // namespace BWK::Hollowmere::UI::Code::Views
