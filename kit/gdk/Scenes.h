#pragma once
// The kit-wide scene enumeration. The scene flow loads a scene by its member name ("LoadingScreen"), so the
// names are as much part of the contract with the scene registry as the numbers are.
#include <array>
#include <cstdint>
#include <ostream>
#include <string_view>

#include "kit/shared/EnumNames.h"

namespace OrvikInteractive::RozoVuvOze {

enum class Scenes : int32_t {
    SplashScreen = 0,
    MainMenu = 1,
    LoadingScreen = 2,
    PlayerSelection = 3,
    GamePlay = 4,
};

}  // namespace OrvikInteractive::RozoVuvOze

namespace OrvikInteractive::Shared {

template <>
struct EnumTable<RozoVuvOze::Scenes> {
    using S = RozoVuvOze::Scenes;
    static constexpr std::array<EnumMember<S>, 5> members{{
        {"SplashScreen", S::SplashScreen},
        {"MainMenu", S::MainMenu},
        {"LoadingScreen", S::LoadingScreen},
        {"PlayerSelection", S::PlayerSelection},
        {"GamePlay", S::GamePlay},
    }};
};

}  // namespace OrvikInteractive::Shared

namespace OrvikInteractive::RozoVuvOze {

// The member name, or "" for a number without a member.
constexpr std::string_view ToString(Scenes value) {
    return Shared::EnumName(value);
}

inline std::ostream& operator<<(std::ostream& out, Scenes value) {
    return out << Shared::EnumText(value);
}

}  // namespace OrvikInteractive::RozoVuvOze
