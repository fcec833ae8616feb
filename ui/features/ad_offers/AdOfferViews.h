#pragma once
// The views of the advert offer screens.
//
//   AdOfferIconView (template of the row's iconViewPrefab)  button "showButton" opens the offer;
//     variable "amount" (the reward); style slot "style" at the offer key; image "progressImage"
//     (optional) filled to 1 - the visible time left's share; node "root" shown while Visible
//   AdOfferView (template of the row's viewPrefab)  buttons "closeButton" and "useKeyButton" (the
//     latter interactable only with a key held); variables "amount" and "key_amount" (the keys
//     held, "<size=200%>∞</size>" from kInfiniteKeys on); style slot "style" at the offer key;
//     hosts "watchButtonPanel" (the advert button) and "purchaseOfferPanel" (the no-ads card)

#include <memory>

#include "platform/ui/views/View.h"
#include "ui/features/ad_offers/AdOfferStates.h"

namespace Velloran::StyleComponents {
class ViewStyleSet;
}

namespace BWK::Hollowmere::UI::Code::Views {

class AdOfferIconView final : public hm::ui::ViewOf<Widgets::IAdOfferIconState> {
public:
    AdOfferIconView();
    ~AdOfferIconView() override;

protected:
    void Awake() override;
    void Render(Widgets::IAdOfferIconState& state) override;

private:
    hm::ui::ViewNode* root_ = nullptr;
    hm::ui::ViewNode* progress_ = nullptr;  // optional
    std::unique_ptr<Velloran::StyleComponents::ViewStyleSet> styles_;
};

class AdOfferView final : public hm::ui::ViewOf<Widgets::IAdOfferState> {
public:
    static constexpr std::int32_t kInfiniteKeys = 100000;
    static constexpr const char* kInfiniteText = "<size=200%>∞</size>";

    AdOfferView();
    ~AdOfferView() override;

    // The key count as the popup writes it.
    static std::string KeyText(std::int32_t keys);

protected:
    void Awake() override;
    void Render(Widgets::IAdOfferState& state) override;

private:
    hm::ui::ViewNode* useKey_ = nullptr;
    hm::ui::ViewNode* watch_ = nullptr;
    hm::ui::ViewNode* purchaseOffer_ = nullptr;
    std::unique_ptr<Velloran::StyleComponents::ViewStyleSet> styles_;
};

}  // namespace BWK::Hollowmere::UI::Code::Views
