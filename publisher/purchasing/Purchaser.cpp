/*
 * Puts static calls in front of a single store listener and lets callers use them before the store
 * has started. They share one State: the listener, the promise of its start, the two start signals
 * and the table for removing handlers. Subscriptions, removals, purchases, confirmations and
 * restores wait on the promise through WhenInitialized and then run on the listener. Initialize
 * creates the listener, ties its outcome to the promise and the signals, and only then starts the
 * store. GetTransactionInfo does not wait.
 */
#include "publisher/purchasing/Purchaser.h"

#include <exception>
#include <map>

#include "platform/core/Log.h"

namespace Quenmark {
namespace {

constexpr const char* kTag = "Purchaser";

struct State {
    std::shared_ptr<VantorPurchaser> internal;
    // Made with the state and not in Initialize, so that actions can be queued on it before
    // Initialize is called.
    std::shared_ptr<BinOnce<>> initialized = std::make_shared<BinOnce<>>();
    OnPurchasingInitializeSuccessHandler initializeSuccess;
    OnPurchasingInitializeFailedHandler initializeFailed;
    // The facade's tokens of applied subscriptions: how to take each off the listener's list.
    Purchaser::Token lastToken = 0;
    // An entry appears only when the deferred add has run; until then its token is unknown here.
    std::map<Purchaser::Token, std::function<void(VantorPurchaser&)>> removers;
};

State& S() {
    static State state;
    return state;
}

// Runs `action` on the listener once the store has initialized (at once when it has).
void WhenInitialized(std::function<void(VantorPurchaser&)> action) {
    S().initialized->OnTrue([action = std::move(action)] {
        // The listener is looked up when the action runs, since it may not exist yet when the
        // action is queued. The local pointer keeps it alive for the whole action.
        if (const std::shared_ptr<VantorPurchaser> listener = S().internal) action(*listener);
    });
}

// The listener's lists give their own tokens only once they exist; the facade's token stands for
// it until then.
template <class List, class Handler, class Add, class Remove>
Purchaser::Token DeferAdd(List& (VantorPurchaser::*list)(), Handler handler, Add add, Remove remove) {
    // Returned to the caller before the list has given its own token. The first handler added
    // before the start gets 1 here; once the store is up, the list's token is captured in
    // removers[1], which is how a later removal finds the right entry.
    const Purchaser::Token token = ++S().lastToken;
    WhenInitialized([list, token, handler = std::move(handler), add, remove](VantorPurchaser& listener) {
        const auto listToken = add((listener.*list)(), handler);
        S().removers[token] = [list, listToken, remove](VantorPurchaser& owner) { remove((owner.*list)(), listToken); };
    });
    return token;
}

// Fits DeferAdd to a core signal, while DeferAnswer fits it to an AnswerList; they differ only in
// the add and remove calls and the token type.
template <class List, class Handler>
Purchaser::Token DeferSubscribe(List& (VantorPurchaser::*list)(), Handler handler) {
    return DeferAdd(
        list, std::move(handler), [](List& to, const Handler& h) { return to.Subscribe(h); },
        [](List& from, hm::core::SignalToken listToken) { from.Unsubscribe(listToken); });
}

template <class List, class Handler>
Purchaser::Token DeferAnswer(List& (VantorPurchaser::*list)(), Handler handler) {
    return DeferAdd(
        list, std::move(handler), [](List& to, const Handler& h) { return to.Add(h); },
        [](List& from, typename List::Token listToken) { from.Remove(listToken); });
}

// Queued like the add, so a handler can be taken off before the store is up. This relies on the
// promise running its actions in the order they were queued: a removal that ran first would find
// no entry, and the handler would then be added for good.
void DeferRemove(Purchaser::Token token) {
    WhenInitialized([token](VantorPurchaser& listener) {
        const auto found = S().removers.find(token);
        if (found == S().removers.end()) return;
        // Moved out first, because erasing the entry destroys the stored function.
        const std::function<void(VantorPurchaser&)> remover = std::move(found->second);
        S().removers.erase(found);
        remover(listener);
    });
}

}  // namespace

void Purchaser::Initialize(const std::vector<CrossPlatformProduct>& products,
                           std::shared_ptr<ConfigurationBuilder> builder) {
    State& state = S();
    // Complete means succeeded or failed, so a failed start is final for this state and is not
    // tried again.
    if (state.initialized->IsComplete()) return;
    if (state.internal) {
        // A second listener would start the store a second time.
        hm::core::Log::Warning(kTag, "The store is already starting; Initialize is ignored");
        return;
    }
    try {
        state.internal = std::make_shared<VantorPurchaser>(products, std::move(builder));
    } catch (const std::exception& error) {
        hm::core::Log::Error(kTag, std::string("The store cannot be set up: ") + error.what());
        state.initialized->CompleteFalse({});
        state.initializeFailed.InvokeIsolated(
            kTag, std::string(hm::sdk::ToString(hm::sdk::InitializationFailureReason::PurchasingUnavailable)) +
                      "\nDetails: " + error.what());
        return;
    }
    // Both outcomes are subscribed before the listener starts, or one reported during that call
    // would be missed.
    state.internal->OnPurchasingInitializeSuccess().Subscribe(
        [](IStoreController& controller, IExtensionProvider& extensions) {
            // The signal goes out before the promise completes, so its subscribers hear of the
            // start before any queued purchase or subscription reaches the listener.
            S().initializeSuccess.InvokeIsolated(kTag, controller, extensions);
            S().initialized->CompleteTrue({});
        });
    state.internal->OnPurchasingInitializeFailed().Subscribe([](const std::string& text) {
        // Here the promise completes first, so a failure handler that looks at Initialized()
        // already finds it complete.
        S().initialized->CompleteFalse({});
        S().initializeFailed.InvokeIsolated(kTag, text);
    });
    const std::shared_ptr<VantorPurchaser> listener = state.internal;
    listener->Initialize();
}

IBinOnce<>& Purchaser::Initialized() { return *S().initialized; }
OnPurchasingInitializeSuccessHandler& Purchaser::OnPurchasingInitializeSuccess() { return S().initializeSuccess; }
OnPurchasingInitializeFailedHandler& Purchaser::OnPurchasingInitializeFailed() { return S().initializeFailed; }

// Handlers whose return value counts go to an answer list; the purchase failure handler below only
// listens and goes to a signal.
Purchaser::Token Purchaser::AddOnProductPurchaseSuccess(OnPurchasingProcessResult::Handler handler) {
    return DeferAnswer(&VantorPurchaser::OnProductPurchaseSuccess, std::move(handler));
}
void Purchaser::RemoveOnProductPurchaseSuccess(Token token) { DeferRemove(token); }
Purchaser::Token Purchaser::AddOnProductPurchaseFailed(OnProductPurchaseFailedHandler::Handler handler) {
    return DeferSubscribe(&VantorPurchaser::OnProductPurchaseFailed, std::move(handler));
}
void Purchaser::RemoveOnProductPurchaseFailed(Token token) { DeferRemove(token); }
Purchaser::Token Purchaser::AddOnPurchasingValidationSuccess(OnPurchasingValidationResult::Handler handler) {
    return DeferAnswer(&VantorPurchaser::OnPurchasingValidationSuccess, std::move(handler));
}
void Purchaser::RemoveOnPurchasingValidationSuccess(Token token) { DeferRemove(token); }
Purchaser::Token Purchaser::AddOnPurchasingValidationFailed(OnPurchasingValidationResult::Handler handler) {
    return DeferAnswer(&VantorPurchaser::OnPurchasingValidationFailed, std::move(handler));
}
void Purchaser::RemoveOnPurchasingValidationFailed(Token token) { DeferRemove(token); }

void Purchaser::PurchaseProduct(const std::string& productId, const std::optional<EconomyChange>& econ,
                                const std::optional<std::string>& offerId, bool isFeatured) {
    // Everything is captured by value, because the action may run long after the caller's
    // arguments are gone.
    WhenInitialized([productId, econ, offerId, isFeatured](VantorPurchaser& listener) {
        listener.PurchaseProduct(productId, econ, offerId, isFeatured);
    });
}

void Purchaser::ConfirmPendingPurchase(const hm::sdk::StoreProduct& product) {
    WhenInitialized([product](VantorPurchaser& listener) { listener.ConfirmPendingPurchase(product); });
}

void Purchaser::RestorePurchases(std::function<void(bool)> callback) {
    WhenInitialized(
        [callback = std::move(callback)](VantorPurchaser& listener) { listener.RestorePurchases(callback); });
}

// Has to return a value at once, so it cannot be queued. With no listener, before Initialize or
// after its set-up threw, it reads the stored cache directly.
TransactionInfo Purchaser::GetTransactionInfo(const std::string& transactionId) {
    if (const std::shared_ptr<VantorPurchaser> listener = S().internal)
        return listener->GetTransactionInfo(transactionId);
    return PurchaseCacheManager().GetTransactionInfo(transactionId);
}

// Null until Initialize has made the listener; a non-null result does not mean that the store has
// started.
std::shared_ptr<VantorPurchaser> Purchaser::InternalPurchaser() { return S().internal; }

// Puts a new, incomplete promise in place, so a reference taken earlier from Initialized() must
// not be used afterwards.
void Purchaser::ResetForTests() { S() = State{}; }

}  // namespace Quenmark
