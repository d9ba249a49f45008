#pragma once
// Names the JSON value type for headers that pass it around, without pulling the whole JSON library into
// every file that includes them. Only code that builds or reads values includes JsonHelpers.h.
#include <nlohmann/json_fwd.hpp>

namespace engine {
using ordered_json = nlohmann::ordered_json;
}  // namespace engine
