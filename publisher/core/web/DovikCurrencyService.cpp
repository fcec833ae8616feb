/*
 * Converts amounts to US dollars by dividing them by a currency's rate. ConvertToUSD answers
 * dollars and cached currencies at once and otherwise goes through GetCurrencyToUSDRate, which
 * checks the code, asks the service and lets ReadRate judge the reply. Only a rate that passes
 * ReadRate enters Conversions(), the map both paths share, so the cached divisor is finite and
 * above zero.
 */
#include "publisher/core/web/DovikCurrencyService.h"

#include <any>
#include <cmath>

#include <nlohmann/json.hpp>

#include "publisher/core/config/Config.h"
#include "publisher/core/web/RESTRequest.h"

namespace Quenmark {
namespace {

using RatePromise = BinOnce<double>;

// Changes only a to z, whatever the locale; other bytes stay as they are, and IsCurrencyCode then
// refuses them.
std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// ISO 4217 codes: the code becomes part of the request's path, so nothing else may pass.
bool IsCurrencyCode(const std::string& code) {
    if (code.size() != 3) return false;
    for (char c : code)
        if (c < 'A' || c > 'Z') return false;
    return true;
}

// Gives callers a promise that has already failed, so a bad code is reported the same way as a
// failed request.
std::shared_ptr<RatePromise> Failed(RequestError error) {
    auto promise = std::make_shared<RatePromise>();
    promise->CompleteFalse(std::any(std::move(error)));
    return promise;
}

}  // namespace

std::map<std::string, double>& DovikCurrencyService::Conversions() {
    static std::map<std::string, double> conversions;
    return conversions;
}

std::optional<std::string> DovikCurrencyService::DovikKey() { return Config::GetKey("other", "dovik", "api_key"); }

std::string DovikCurrencyService::BaseAddress() {
    return RESTRequest::ServiceAddress(ConfigKeys::CurrencyHost, kBasePath);
}

// 0.125 scales to 12.5 and gives 0.12, while 0.375 scales to 37.5 and gives 0.38.
double DovikCurrencyService::RoundToCents(double value) {
    // Scaled, rounded to nearest with ties to even (the default rounding mode), scaled back.
    return std::nearbyint(value * 100.0) / 100.0;
}

std::optional<double> DovikCurrencyService::ReadRate(std::string_view reply, const std::string& code,
                                                     std::string& problem) {
    // With exceptions turned off, malformed text yields a discarded value, which the object check
    // below turns away.
    const nlohmann::json json = nlohmann::json::parse(reply, nullptr, false);
    if (!json.is_object()) {
        problem = "The currency reply is not a JSON object";
        return std::nullopt;
    }
    const auto rate = json.find("rate");
    if (rate == json.end() || !rate->is_number()) {
        problem = "The currency reply has no rate";
        return std::nullopt;
    }
    const double value = rate->get<double>();
    // The rate is used as a divisor, so zero must not pass.
    if (!std::isfinite(value) || value <= 0) {
        problem = "The currency reply's rate is not a positive number: " + rate->dump();
        return std::nullopt;
    }
    // A missing or null currency code is accepted; one that is present must be text and match. The
    // type is tested first because reading a non-string as a string would throw.
    const auto replied = json.find("currency_code");
    if (replied != json.end() && !replied->is_null()) {
        if (!replied->is_string() || Upper(replied->get<std::string>()) != code) {
            problem = "The currency reply is for " + replied->dump() + ", not " + code;
            return std::nullopt;
        }
    }
    return value;
}

std::shared_ptr<IBinOnce<double>> DovikCurrencyService::GetCurrencyToUSDRate(const std::string& currencyCode) {
    const std::string code = Upper(currencyCode);
    if (!IsCurrencyCode(code)) return Failed({.Message = "Not a currency code: '" + currencyCode + "'"});
    const std::string url = BaseAddress() + "/v" + std::to_string(kVersion) + "/" + code;
    const RequestPromise request = RESTRequest::Get(
        url, {{"Content-Type", "application/json"}, {"Authorization", "Bearer " + DovikKey().value_or("")}},
        std::nullopt);
    auto rate = std::make_shared<RatePromise>();
    request->OnTrue([rate, code, url](const std::string& reply) {
        std::string problem;
        if (const std::optional<double> value = ReadRate(reply, code, problem)) {
            // Cached before the promise completes, so a callback that converts the same currency
            // again already finds the rate.
            Conversions()[code] = *value;
            rate->CompleteTrue(*value);
        } else {
            // The request itself succeeded and only its content is refused, hence the fixed 200.
            rate->CompleteFalse(std::any(RequestError{.Url = url, .Code = 200, .Message = problem}));
        }
    });
    request->OnFalse([rate](const RequestError& error) { rate->CompleteFalse(std::any(error)); });
    return rate;
}

std::shared_ptr<IBinOnce<double>> DovikCurrencyService::ConvertToUSD(double value, const std::string& currencyCode) {
    const std::string code = Upper(currencyCode);
    // Dollars come back exactly as given, without rounding: 1.239 stays 1.239.
    if (code == "USD") {
        auto same = std::make_shared<RatePromise>();
        same->CompleteTrue(value);
        return same;
    }
    if (const auto cached = Conversions().find(code); cached != Conversions().end()) {
        auto converted = std::make_shared<RatePromise>();
        converted->CompleteTrue(RoundToCents(value / cached->second));
        return converted;
    }
    // Until the first reply has filled the cache, two calls for one currency send two requests.
    return GetCurrencyToUSDRate(code)->MapTrue([value](const double& rate) { return RoundToCents(value / rate); });
}

void DovikCurrencyService::ResetForTests() { Conversions().clear(); }

}  // namespace Quenmark
