#pragma once
// Why a web request of the publisher layer failed.

#include <cstdint>
#include <string>

namespace Quenmark {

struct RequestError {
    std::string Url{};      // the request's address
    std::int64_t Code = 0;  // the HTTP response code; 0 when no answer arrived
    std::string Message{};  // what went wrong, as the transfer or the check reported it
};

}  // namespace Quenmark
