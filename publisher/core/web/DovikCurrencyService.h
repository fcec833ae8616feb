#pragma once
// Purchase prices in US dollars, for the purchase totals: the publisher's currency service gives
// the rate of a currency (units per US dollar), cached for the run.
//
//   DovikCurrencyService::ConvertToUSD(100, "eur")
//       ->OnTrue([](const double& usd) { ... })        // 108.7 at a rate of 0.92
//       .OnFalse([](const std::any& error) { ... });   // a RequestError
//
// A rate request is a GET of <currency host>/dovik/v1/<CODE> with "Content-Type:
// application/json", "Authorization: Bearer <other/dovik/api_key>" and the API key header; the
// reply is {"currency_code": "EUR", "rate": 0.92}. Amounts are rounded to two decimals, a
// midpoint to the even neighbour. USD converts at once; a cached rate at once; otherwise each
// call asks the service. The promise fails (with a RequestError) for a code that is not three
// letters, a failed request, and a reply without a positive, finite rate or for another
// currency: such a rate is never cached nor used. Main thread only.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "publisher/core/promise/BinOnce.h"
#include "publisher/core/web/RequestError.h"

namespace Quenmark {

// The currency service's reply.
struct CurrencyValue {
    std::string currency_code{};
    double rate = 0;
};

class DovikCurrencyService {
public:
    static constexpr int kVersion = 1;
    static constexpr const char* kBasePath = "/dovik";

    // Rates by upper-case currency code, kept for the run.
    static std::map<std::string, double>& Conversions();

    static std::shared_ptr<IBinOnce<double>> ConvertToUSD(double value, const std::string& currencyCode);
    static std::shared_ptr<IBinOnce<double>> GetCurrencyToUSDRate(const std::string& currencyCode);

    // The bearer token: Config other/dovik/api_key.
    static std::optional<std::string> DovikKey();
    // <currency host>/dovik.
    static std::string BaseAddress();

    // Two decimals, a midpoint to the even neighbour.
    static double RoundToCents(double value);
    // The rate in a reply for `code`; none (with `problem` set) when the reply has no usable rate.
    static std::optional<double> ReadRate(std::string_view reply, const std::string& code, std::string& problem);

    static void ResetForTests();
};

}  // namespace Quenmark
