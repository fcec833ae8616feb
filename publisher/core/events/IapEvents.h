/*
 * Carries the facts of a purchase into the JSON object of its event. The fields sit in shared
 * layers: the identifiers at the root, then either error texts or the details of the filled
 * purchase, then a test flag. Each layer below the root calls its parent's WriteFields before it
 * adds its own keys, so the output runs from the root's fields to the most derived ones. The final
 * classes add no fields; they pick a layer and give it their event name.
 */
#pragma once
// The purchase events: a transaction's start, processing, success, failure, restoration and
// consumption. Fields are public and set by whoever raises the event:
//
//   auto done = std::make_shared<IapTransactionDidSucceed>();
//   done->PriceSku = "gems_pile"; done->Price = 1.99; done->CurrencyCode = "EUR";
//   SDK::Track(done);   // also counts the purchase and its US-dollar amount

#include <optional>
#include <string>

#include "publisher/core/events/Event.h"

namespace Quenmark {

class IapEvent : public Event {
public:
    std::string PriceSku;
    std::string OfferSku;
    std::string TransactionId;

protected:
    // Protected, so a bare IapEvent cannot be made. The layers below inherit this constructor
    // through using-declarations, which keep it protected there too; the final events open it with
    // public constructors.
    explicit IapEvent(std::string_view className) : Event(className) {}
    void WriteFields(nlohmann::ordered_json& fields) const override {
        fields["PriceSku"] = PriceSku;
        fields["OfferSku"] = OfferSku;
        fields["TransactionId"] = TransactionId;
    }
};

class IapFailedEvent : public IapEvent {
public:
    std::string ErrorMessage;
    std::string Details;

protected:
    using IapEvent::IapEvent;
    void WriteFields(nlohmann::ordered_json& fields) const override {
        IapEvent::WriteFields(fields);
        fields["ErrorMessage"] = ErrorMessage;
        fields["Details"] = Details;
    }
};

class IapTransactionFilled : public IapEvent {
public:
    std::string Receipt;
    std::string CurrencyCode;
    // The type is written with its namespace because the member has the same name and hides it
    // inside the class.
    std::optional<Quenmark::EconomyChange> EconomyChange;  // none: the purchase named none
    double Price = 0;
    bool Featured = false;

protected:
    using IapEvent::IapEvent;
    void WriteFields(nlohmann::ordered_json& fields) const override {
        IapEvent::WriteFields(fields);
        fields["Receipt"] = Receipt;
        fields["CurrencyCode"] = CurrencyCode;
        // The key is written even without a change, as JSON null, so readers find it in either
        // case. The explicit ordered_json gives both branches one type.
        fields["EconomyChange"] = EconomyChange ? EconomyChange->ToJson() : nlohmann::ordered_json(nullptr);
        fields["Price"] = Price;
        fields["Featured"] = Featured;
    }
};

class IapFinalTransactionFilled : public IapTransactionFilled {
public:
    bool IsTest = false;

protected:
    using IapTransactionFilled::IapTransactionFilled;
    void WriteFields(nlohmann::ordered_json& fields) const override {
        // Base first: the keys come out as PriceSku, OfferSku, TransactionId, Receipt,
        // CurrencyCode, EconomyChange, Price, Featured and then IsTest.
        IapTransactionFilled::WriteFields(fields);
        fields["IsTest"] = IsTest;
    }
};

class IapTransactionWillStart final : public IapEvent {
public:
    IapTransactionWillStart() : IapEvent("IapTransactionWillStart") {}
};

class IapTransactionDidProcess final : public IapTransactionFilled {
public:
    IapTransactionDidProcess() : IapTransactionFilled("IapTransactionDidProcess") {}
};

class IapTransactionDidSucceed final : public IapFinalTransactionFilled {
public:
    IapTransactionDidSucceed() : IapFinalTransactionFilled("IapTransactionDidSucceed") {}
};

class IapTransactionDidFail final : public IapFailedEvent {
public:
    IapTransactionDidFail() : IapFailedEvent("IapTransactionDidFail") {}
};

class IapRestorationDidProcess final : public IapTransactionFilled {
public:
    IapRestorationDidProcess() : IapTransactionFilled("IapRestorationDidProcess") {}
};

class IapRestorationDidSucceed final : public IapFinalTransactionFilled {
public:
    IapRestorationDidSucceed() : IapFinalTransactionFilled("IapRestorationDidSucceed") {}
};

class IapRestorationDidFail final : public IapFailedEvent {
public:
    IapRestorationDidFail() : IapFailedEvent("IapRestorationDidFail") {}
};

class IapPromoDidSucceed final : public IapTransactionFilled {
public:
    IapPromoDidSucceed() : IapTransactionFilled("IapPromoDidSucceed") {}
};

class IapDidConsume final : public IapEvent {
public:
    IapDidConsume() : IapEvent("IapDidConsume") {}
};

}  // namespace Quenmark
