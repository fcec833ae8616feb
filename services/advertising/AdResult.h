#pragma once
// The outcome of one advert request: completed, canceled or not available, and nothing else.
//
//   AdResultPtr result = co_await advertisement.ShowRewarded("revive");
//   if (result->Is<AdCompleted>()) GrantRevive();
//
// Tell results apart by kind, never by identity: every factory call makes a new object.

#include <memory>
#include <string>

namespace Brindlewick::Modules::Advertising {

class AdResult;
using AdResultPtr = std::shared_ptr<const AdResult>;

class AdResult {
public:
    virtual ~AdResult() = default;

    // The advert ran to the end; a rewarded advert earned its reward.
    static AdResultPtr Completed(std::string adNetwork);
    // Shown and closed without reward, or refused (another advert runs, interstitials are off).
    static AdResultPtr Canceled(std::string adNetwork);
    // Nothing was shown: no advert ready, or a failure.
    static AdResultPtr NotAvailable(std::string message);

    template <class Kind>
    const Kind* As() const {
        return dynamic_cast<const Kind*>(this);
    }
    template <class Kind>
    bool Is() const {
        return As<Kind>() != nullptr;
    }
    // "Completed(<network>)", "Canceled(<network>)" or "NotAvailable(<message>)", for logs.
    virtual std::string ToString() const = 0;

private:
    // Only the three kinds below derive from it.
    AdResult() = default;
    friend class AdCompleted;
    friend class AdCanceled;
    friend class AdNotAvailable;
};

class AdCompleted final : public AdResult {
public:
    explicit AdCompleted(std::string adNetwork) : adNetwork_(std::move(adNetwork)) {}
    // The network that served the advert, or a marker text such as "ADS_DISABLED".
    const std::string& AdNetwork() const { return adNetwork_; }
    std::string ToString() const override { return "Completed(" + adNetwork_ + ")"; }

private:
    std::string adNetwork_;
};

class AdCanceled final : public AdResult {
public:
    explicit AdCanceled(std::string adNetwork) : adNetwork_(std::move(adNetwork)) {}
    const std::string& AdNetwork() const { return adNetwork_; }
    std::string ToString() const override { return "Canceled(" + adNetwork_ + ")"; }

private:
    std::string adNetwork_;
};

class AdNotAvailable final : public AdResult {
public:
    explicit AdNotAvailable(std::string message) : message_(std::move(message)) {}
    // The reason, such as "NO_FILL" or "ERROR".
    const std::string& Message() const { return message_; }
    std::string ToString() const override { return "NotAvailable(" + message_ + ")"; }

private:
    std::string message_;
};

inline AdResultPtr AdResult::Completed(std::string adNetwork) {
    return std::make_shared<const AdCompleted>(std::move(adNetwork));
}
inline AdResultPtr AdResult::Canceled(std::string adNetwork) {
    return std::make_shared<const AdCanceled>(std::move(adNetwork));
}
inline AdResultPtr AdResult::NotAvailable(std::string message) {
    return std::make_shared<const AdNotAvailable>(std::move(message));
}

}  // namespace Brindlewick::Modules::Advertising
