#pragma once
// The kit-wide scene enumeration. The scene flow loads a scene by its member name, so the names are part of
// the contract with the scene registry as much as the numbers are.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>

enum class Scenes : int32_t {
    SplashScreen = 0,
    MainMenu = 1,
    LoadingScreen = 2,
    PlayerSelection = 3,
    GamePlay = 4,
};

// The member name ("LoadingScreen", ...), or "" for a number without a member.
std::string_view ToString(Scenes value);
// The member of that exact name, or nullopt.
std::optional<Scenes> ScenesFromName(std::string_view name);
std::ostream& operator<<(std::ostream& out, Scenes value);
