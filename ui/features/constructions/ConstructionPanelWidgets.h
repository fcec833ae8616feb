#pragma once
// The construction panel: the head of the construction upgrade screen for one construction key.
// `ConstructionWidget` shows exactly one of the panels below (ConstructionPanelStates.h decides
// which); the available panel lists one cost row per price of the next rank. Every state comes
// from the state registry (the construction menu's module registers them).

#include <memory>
#include <string>

#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/Widget.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

// A widget carrying one construction key whose state comes from the registry.
template <class TSelf>
class ConstructionKeyWidget : public hm::ui::StatefulWidget {
public:
    explicit ConstructionKeyWidget(std::string constructionKey) : ConstructionKey(std::move(constructionKey)) {}
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<TSelf>(); }

    std::string ConstructionKey;  // a construction row
};

class ConstructionWidget final : public ConstructionKeyWidget<ConstructionWidget> {
public:
    using ConstructionKeyWidget::ConstructionKeyWidget;
};
class ConstructionAvailableWidget final : public ConstructionKeyWidget<ConstructionAvailableWidget> {
public:
    using ConstructionKeyWidget::ConstructionKeyWidget;
};
class ConstructionBuildingWidget final : public ConstructionKeyWidget<ConstructionBuildingWidget> {
public:
    using ConstructionKeyWidget::ConstructionKeyWidget;
};
class ConstructionCompletedWidget final : public ConstructionKeyWidget<ConstructionCompletedWidget> {
public:
    using ConstructionKeyWidget::ConstructionKeyWidget;
};
class ConstructionLevelLockedWidget final : public ConstructionKeyWidget<ConstructionLevelLockedWidget> {
public:
    using ConstructionKeyWidget::ConstructionKeyWidget;
};
// Registered with its own template, but the panel choice never makes it.
class ConstructionLockedWidget final : public ConstructionKeyWidget<ConstructionLockedWidget> {
public:
    using ConstructionKeyWidget::ConstructionKeyWidget;
};

// One price of the next rank: `PriceType` "Energy", "Blood", "Brains" or "Bones".
class ConstructionCostWidget final : public hm::ui::StatefulWidget {
public:
    ConstructionCostWidget(std::string constructionKey, std::string priceType)
        : ConstructionKey(std::move(constructionKey)), PriceType(std::move(priceType)) {}
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<ConstructionCostWidget>(); }

    std::string ConstructionKey;
    std::string PriceType;
};

// The one row of a rank that costs nothing.
class ConstructionFreeCostWidget final : public hm::ui::StatefulWidget {
public:
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<ConstructionFreeCostWidget>(); }
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
