#pragma once
// The two construction transactions, pushed by the root flow (ConstructionRoutes.h):
//   BeginConstructionFlow           begins the next rank of a construction and pays its prices;
//                                   while the begin is refused it offers to finish the cheapest
//                                   running build for gems and tries again
//   FinishConstructionPurchaseFlow  finishes a running build at once for gems
// Their states come from the state registry (BeginConstructionFlowState.h,
// FinishConstructionPurchaseState.h).

#include <memory>
#include <string>

#include "platform/ui/core/StateProvider.h"
#include "ui/app/flow/StatefulFlowWidget.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class BeginConstructionFlow final : public StatefulFlowWidget {
public:
    explicit BeginConstructionFlow(std::string constructionKey) : ConstructionKey(std::move(constructionKey)) {}
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<BeginConstructionFlow>(); }

    std::string ConstructionKey;  // a construction row
};

class FinishConstructionPurchaseFlow final : public StatefulFlowWidget {
public:
    explicit FinishConstructionPurchaseFlow(std::string constructionKey) : ConstructionKey(std::move(constructionKey)) {}
    std::unique_ptr<hm::ui::State> CreateState() override {
        return hm::ui::StateProvider::Create<FinishConstructionPurchaseFlow>();
    }

    std::string ConstructionKey;  // a construction row
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
