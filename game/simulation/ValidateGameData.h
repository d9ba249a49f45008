#pragma once
// The `--validate-data` check: loads the game's quiz and homework data sets from the resource folders with
// the same strict loaders the tasks use and reports each one to `out`. Returns 0 when both are sound, 1
// otherwise (the first fault of each file is named with its record).
#include <iosfwd>

int ValidateGameData(std::ostream& out);
