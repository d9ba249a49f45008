#pragma once
// The sound-type numbers callers hand to the audio controller (GDK_SFXController). The numbers are what
// scenes and callers store, so they never change; 8 has no member and stays unused. Music types (menu,
// gameplay, home, school) go to PlayMusicLoop / CrossFadeMusicLoop, the rest to PlaySingleSFX.
#include <array>
#include <cstdint>
#include <ostream>
#include <string_view>

#include "kit/shared/EnumNames.h"

namespace OrvikInteractive::RozoVuvOze {

enum class SoundType : int32_t {
    GameSplash = 0,
    MenusMusic = 1,
    GamePlayMusic = 2,
    LevelComplete = 3,
    LevelFailed = 4,
    ButtonPressed = 5,
    CountDown = 6,
    VirtualItemPurchased = 7,
    Door = 9,
    VehicleDoor = 10,
    EnginStart = 11,
    FootSteps = 12,
    Home = 13,
    School = 14,
    GoodMorning = 15,
};

}  // namespace OrvikInteractive::RozoVuvOze

namespace OrvikInteractive::Shared {

template <>
struct EnumTable<RozoVuvOze::SoundType> {
    using S = RozoVuvOze::SoundType;
    static constexpr std::array<EnumMember<S>, 15> members{{
        {"GameSplash", S::GameSplash},
        {"MenusMusic", S::MenusMusic},
        {"GamePlayMusic", S::GamePlayMusic},
        {"LevelComplete", S::LevelComplete},
        {"LevelFailed", S::LevelFailed},
        {"ButtonPressed", S::ButtonPressed},
        {"CountDown", S::CountDown},
        {"VirtualItemPurchased", S::VirtualItemPurchased},
        {"Door", S::Door},
        {"VehicleDoor", S::VehicleDoor},
        {"EnginStart", S::EnginStart},
        {"FootSteps", S::FootSteps},
        {"Home", S::Home},
        {"School", S::School},
        {"GoodMorning", S::GoodMorning},
    }};
};

}  // namespace OrvikInteractive::Shared

namespace OrvikInteractive::RozoVuvOze {

// The member name, or "" for a number without a member.
constexpr std::string_view ToString(SoundType value) {
    return Shared::EnumName(value);
}

inline std::ostream& operator<<(std::ostream& out, SoundType value) {
    return out << Shared::EnumText(value);
}

}  // namespace OrvikInteractive::RozoVuvOze
