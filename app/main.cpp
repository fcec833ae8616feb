/*
 * Parses the command line, answers errors and help itself, and otherwise returns Run's exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Run.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const hm::app::ParseResult parsed = hm::app::ParseOptions(args);
    // Errors come before help, so "--help --bogus" prints the error and returns 2.
    if (!parsed.error.empty()) {
        std::cerr << "hollowmere: " << parsed.error << "\n" << hm::app::Usage();
        return 2;
    }
    if (parsed.options.help) {
        std::cout << hm::app::Usage();
        return 0;
    }
    return hm::app::Run(parsed.options, std::cout, std::cerr);
}
