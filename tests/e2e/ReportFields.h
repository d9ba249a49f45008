#pragma once
// The game fields of an autoplay report: what the game decided of each day and of the run, with the wall-clock
// and memory figures left out, so two runs that played the same compare equal.
#include <nlohmann/json.hpp>

nlohmann::json GameFields(const nlohmann::json& report);
