#pragma once
// TEMPORARY: the root widget of the app until the app flow is built — a main menu that shows the
// game's title from the view template "TemporaryMainMenu" (assets/views) and buttons that let
// a player try the outside services' stand-ins and the battle towns. It is the root flow's main
// menu page until the real main menu comes: "playButton" asks the root flow to start the current
// location's level (AppFlowState::TryShowStartLevel) and, once the town stands, the menu gives way
// to a bar whose "cityButton" asks to leave the level (AppFlowState::ConfirmAbandonLevel); "watchAdvertButton" shows a rewarded test advert
// through the advertising facade, "battleButton" plays the practice battle (TemporaryBattle.h),
// "buyButton" buys one product through the purchasing facade (the
// local store asks the purchase dialog). The label "menuStatus" shows what came of it. Remove it
// when the main menu is built.
//
// The menu is the first route of a navigator of its own, so "testAlertButton" can show the shared
// popups the way the app flow will: it pushes a test flow that waits behind the processing popup
// and then asks the "Ad_Not_Available" alert. Until the UI modules register the popups' states,
// the menu registers the ones it needs (alert, processing) with the templates it is given.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/ui/core/Widget.h"
#include "platform/ui/views/ViewTemplate.h"

namespace BWK::Hollowmere::Scripts::Legacy {

struct TemporaryMenuPopupViews {
    hm::ui::ViewTemplatePtr alert{};       // "AlertView"; none: no test alert button
    hm::ui::ViewTemplatePtr processing{};  // "ProcessingView"
};

class TemporaryMainMenu final : public hm::ui::StatefulWidget {
public:
    static constexpr const char* kTemplateName = "TemporaryMainMenu";
    static constexpr const char* kTitle = "Hollowmere";
    static constexpr const char* kAdvertPlacement = "main_menu";

    using PopupViews = TemporaryMenuPopupViews;

    // `productId` is what the buy button buys; empty: the button is not offered.
    explicit TemporaryMainMenu(hm::ui::ViewTemplatePtr view, std::string productId = {}, PopupViews popups = {})
        : view_(std::move(view)), productId_(std::move(productId)), popups_(std::move(popups)) {}
    std::unique_ptr<hm::ui::State> CreateState() override;

    const hm::ui::ViewTemplatePtr& View() const { return view_; }
    const std::string& ProductId() const { return productId_; }
    const PopupViews& Popups() const { return popups_; }

    // The key of the first row of a product table file (assets/tables/Products.json); empty, with
    // a warning, when the file cannot be read or has no rows.
    static std::string FirstProductId(const std::filesystem::path& productTableFile);

private:
    hm::ui::ViewTemplatePtr view_;
    std::string productId_;
    PopupViews popups_;
};

}  // namespace BWK::Hollowmere::Scripts::Legacy
