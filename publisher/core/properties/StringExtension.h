#pragma once
// Text helpers of the publisher layer.

#include <string>
#include <string_view>

namespace Quenmark {

struct StringExtension {
    // The publisher's key form: "_" before every upper-case letter but the first, then all lower
    // case ("InstallDate" -> "install_date", "EncryptedCPM" -> "encrypted_c_p_m"); a snake-case
    // text stays as it is. ASCII letters only: other bytes pass unchanged.
    static std::string ToSnakeCase(std::string_view text);
};

}  // namespace Quenmark
