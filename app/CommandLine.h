#pragma once
#include <optional>

#include "app/AppOptions.h"

// Parses argv into options. Returns the exit code to stop with (help, bad input), or nothing to go on.
std::optional<int> ParseCommandLine(int argc, char** argv, AppOptions& options);
