// Saved-game texts are outside input: the big-number reader and every variable text-form reader
// must fail cleanly (FormatException / OverflowException) on anything, and whatever they accept
// must write, display and compute without undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/globals/VariableTextForm.h"
#include "foundation/numeric/BigDouble.h"
#include "foundation/numeric/BigString.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"

namespace {

using Skerrow::Globals::VariableTextForm;
using Skerrow::Numeric::BigDouble;
using Skerrow::Numeric::BigString;

template <typename T>
void RoundTrip(std::string_view text) {
    try {
        const T value = VariableTextForm<T>::Deserialize(text);
        const std::string written = VariableTextForm<T>::Serialize(value);
        (void)VariableTextForm<T>::Deserialize(written);
    } catch (const hm::core::FormatException&) {
    } catch (const hm::core::OverflowException&) {
    }
}

// Every operation on two accepted values; a value's fields come straight from the text, so
// this reaches exponents at the 64-bit limits and mantissas outside normal form.
void Compute(const BigDouble& a, const BigDouble& b) {
    const BigDouble results[] = {a + b, a - b, a * b, a / b, -a, BigDouble::Pow(a, b.ToDoubleUnsafe()),
                                 a.Floor(static_cast<int>(b.exponent % 400)), a.RoundSmall(200),
                                 BigDouble::Max(a, b), BigDouble::Abs(a)};
    for (const BigDouble& r : results) {
        (void)BigString::ToString(r);
        (void)r.ToString();
        (void)r.RoundToIntUnsafe();
        (void)r.GetHashCode();
    }
    (void)(a < b), (void)(a <= b), (void)(a == b), (void)(a != b), (void)a.CompareTo(b);
    try {
        (void)a.ToFloatOrThrow();
    } catch (const hm::core::OverflowException&) {
    }
}

BigDouble ReadOrZero(std::string_view text) {
    try {
        return BigDouble::Parse(text);
    } catch (const hm::core::FormatException&) {
    } catch (const hm::core::OverflowException&) {
    }
    return BigDouble::Zero;
}

}  // namespace

// The "from Infinity" errors are expected; they go nowhere.
class DropSink final : public hm::core::LogSink {
public:
    void Write(const hm::core::LogRecord&) override {}
};

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static DropSink sink;
    hm::core::Log::AddSink(&sink);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RoundTrip<bool>(text);
    RoundTrip<std::int32_t>(text);
    RoundTrip<float>(text);
    RoundTrip<BigDouble>(text);
    RoundTrip<hm::core::DateTime>(text);
    RoundTrip<hm::core::Color>(text);
    RoundTrip<std::vector<bool>>(text);
    RoundTrip<std::vector<std::int32_t>>(text);
    RoundTrip<std::vector<float>>(text);
    RoundTrip<std::vector<std::string>>(text);
    RoundTrip<std::vector<BigDouble>>(text);

    const size_t split = text.find('|');
    const BigDouble a = ReadOrZero(text.substr(0, split));
    const BigDouble b = split == std::string_view::npos ? a : ReadOrZero(text.substr(split + 1));
    Compute(a, b);
    try {
        for (const BigDouble& value : VariableTextForm<std::vector<BigDouble>>::Deserialize(text)) Compute(value, a);
    } catch (const hm::core::FormatException&) {
    } catch (const hm::core::OverflowException&) {
    }
    return 0;
}
