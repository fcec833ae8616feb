#pragma once
// Runs the game with parsed options: picks the headless or desktop frame loop.

#include <iosfwd>

#include "app/Options.h"

namespace hm::app {

// Returns the process exit code. Writes what happened to `out` and problems to `err`.
int Run(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace hm::app
