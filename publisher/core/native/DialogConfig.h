#pragma once
// The native alert's two-button dialog as it goes to the native side: a JSON object with the
// fields title, message, pos_btn_label and neg_btn_label, in that order.

#include <string>

namespace Quenmark {

struct DialogConfig {
    std::string title;
    std::string message;
    std::string pos_btn_label;
    std::string neg_btn_label;

    DialogConfig(std::string dialogTitle, std::string dialogMessage, std::string yesBtnLabel, std::string noBtnLabel)
        : title(std::move(dialogTitle)),
          message(std::move(dialogMessage)),
          pos_btn_label(std::move(yesBtnLabel)),
          neg_btn_label(std::move(noBtnLabel)) {}

    std::string ToJson() const;
};

}  // namespace Quenmark
