/*
 * Converts scene values to names and back by searching one table of pairs, so both directions stay
 * in step. An unknown value prints as its number.
 */
#include "game/simulation/Scenes.h"

#include <array>
#include <utility>

namespace {
// Pairs make the lookup independent of the numbering. A scene missing here has no name in either
// direction.
constexpr std::array<std::pair<Scenes, std::string_view>, 5> kNames{{
    {Scenes::SplashScreen, "SplashScreen"},
    {Scenes::MainMenu, "MainMenu"},
    {Scenes::LoadingScreen, "LoadingScreen"},
    {Scenes::PlayerSelection, "PlayerSelection"},
    {Scenes::GamePlay, "GamePlay"},
}};
}  // namespace

std::string_view ToString(Scenes value) {
    for (const auto& [member, name] : kNames)
        if (member == value) return name;
    return {};
}

std::optional<Scenes> ScenesFromName(std::string_view name) {
    for (const auto& [member, memberName] : kNames)
        if (memberName == name) return member;
    return std::nullopt;
}

std::ostream& operator<<(std::ostream& out, Scenes value) {
    std::string_view name = ToString(value);
    if (name.empty()) return out << static_cast<int32_t>(value);
    return out << name;
}
