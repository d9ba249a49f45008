/*
 * Pairs each enumeration with an EnumTable specialisation, which the templates of EnumNames.h walk
 * row by row to turn values into names and back. The enumerators fix the numbers and the tables
 * fix the spelling, so a new member needs an enumerator, a table row and a larger array count
 * together. A member without a row still compiles but counts as no member: EnumName gives an empty
 * view and the reverse lookups never return it.
 */
#pragma once
// The enumerations the game development kit, the ad mediation layer and the cross-promotion system exchange.
// Numbers and names are part of the kit's protocol with its server and its files: never renumber, never
// rename. SyncTypes lives inside SharedUtils.
#include <array>

#include "kit/shared/EnumNames.h"

namespace OrvikInteractive::Shared {

// SharedUtils::GameOrientation folds both portrait directions of the screen into Portrait and
// everything else into Landscape.
enum class Orientation { Landscape = 0, Portrait = 1 };

enum class Brands { Tarnwick = 0, Brisdune = 1, Quelmark = 2, Pellgrove = 3 };

// A new store also needs a case in SharedUtils::StorePageURL; without one its prefix stays empty
// and no page address is produced.
enum class Platforms { Google = 0, Apple = 1, Amazon = 2, UDP = 3 };

// SharedUtils::ResetState sets Arcade, which is 2, whereas a zero-initialised value would read as
// Action.
enum class ProjectCategory {
    Action = 0,
    Adventure = 1,
    Arcade = 2,
    Board = 3,
    Card = 4,
    Casino = 5,
    Casual = 6,
    Education = 7,
    Music = 8,
    Puzzle = 9,
    Racing = 10,
    RolePlaying = 11,
    Simulation = 12,
    Sports = 13,
    Strategy = 14,
    Trivia = 15,
    Word = 16,
};

// Both is a value of its own, not a combination of flags: Network | CrossPromo would be 0 | 1 = 1,
// which is CrossPromo again. Compare against Both explicitly.
enum class PlacementTypes { Network = 0, CrossPromo = 1, Both = 2 };

enum class PlacementNames {
    MainMenu = 0,
    LevelSelection = 1,
    PlayerSelection = 2,
    LoadingScreen = 3,
    PauseScreen = 4,
    LevelComplete = 5,
    LevelFailed = 6,
};

// There is no member 0: a zero read from a record means "no ad type".
enum class AdTypes {
    ICON = 1,
    INTERSTITIAL = 2,
    NATIVE = 3,
    VIDEO = 4,
    BANNER = 5,
    REWARDED = 6,
    INTERSTITIALVIDEO = 7,
    NATIVEVIDEO = 8,
};

template <>
struct EnumTable<Orientation> {
    // The count must equal the number of rows. Too many rows do not compile, but a count that is
    // too large leaves rows with an empty name and value 0, so EnumFromName of an empty text would
    // return Landscape instead of nullopt.
    static constexpr std::array<EnumMember<Orientation>, 2> members{{
        {"Landscape", Orientation::Landscape},
        {"Portrait", Orientation::Portrait},
    }};
};

template <>
struct EnumTable<Brands> {
    static constexpr std::array<EnumMember<Brands>, 4> members{{
        {"Tarnwick", Brands::Tarnwick},
        {"Brisdune", Brands::Brisdune},
        {"Quelmark", Brands::Quelmark},
        {"Pellgrove", Brands::Pellgrove},
    }};
};

template <>
struct EnumTable<Platforms> {
    static constexpr std::array<EnumMember<Platforms>, 4> members{{
        {"Google", Platforms::Google},
        {"Apple", Platforms::Apple},
        {"Amazon", Platforms::Amazon},
        {"UDP", Platforms::UDP},
    }};
};

template <>
struct EnumTable<ProjectCategory> {
    // Names are compared whole and case-sensitively, so "RolePlaying" is found while "Role
    // Playing" or "roleplaying" gives nullopt.
    static constexpr std::array<EnumMember<ProjectCategory>, 17> members{{
        {"Action", ProjectCategory::Action},
        {"Adventure", ProjectCategory::Adventure},
        {"Arcade", ProjectCategory::Arcade},
        {"Board", ProjectCategory::Board},
        {"Card", ProjectCategory::Card},
        {"Casino", ProjectCategory::Casino},
        {"Casual", ProjectCategory::Casual},
        {"Education", ProjectCategory::Education},
        {"Music", ProjectCategory::Music},
        {"Puzzle", ProjectCategory::Puzzle},
        {"Racing", ProjectCategory::Racing},
        {"RolePlaying", ProjectCategory::RolePlaying},
        {"Simulation", ProjectCategory::Simulation},
        {"Sports", ProjectCategory::Sports},
        {"Strategy", ProjectCategory::Strategy},
        {"Trivia", ProjectCategory::Trivia},
        {"Word", ProjectCategory::Word},
    }};
};

template <>
struct EnumTable<PlacementTypes> {
    static constexpr std::array<EnumMember<PlacementTypes>, 3> members{{
        {"Network", PlacementTypes::Network},
        {"CrossPromo", PlacementTypes::CrossPromo},
        {"Both", PlacementTypes::Both},
    }};
};

template <>
struct EnumTable<PlacementNames> {
    // Lookups compare the stored value or name, never the row's position, so row order does not
    // affect results as long as no name or value occurs twice.
    static constexpr std::array<EnumMember<PlacementNames>, 7> members{{
        {"MainMenu", PlacementNames::MainMenu},
        {"LevelSelection", PlacementNames::LevelSelection},
        {"PlayerSelection", PlacementNames::PlayerSelection},
        {"LoadingScreen", PlacementNames::LoadingScreen},
        {"PauseScreen", PlacementNames::PauseScreen},
        {"LevelComplete", PlacementNames::LevelComplete},
        {"LevelFailed", PlacementNames::LevelFailed},
    }};
};

template <>
struct EnumTable<AdTypes> {
    // Values start at 1 here, so a spare row would do harm: its value 0 would make EnumFromValue
    // accept 0 as an ad type.
    static constexpr std::array<EnumMember<AdTypes>, 8> members{{
        {"ICON", AdTypes::ICON},
        {"INTERSTITIAL", AdTypes::INTERSTITIAL},
        {"NATIVE", AdTypes::NATIVE},
        {"VIDEO", AdTypes::VIDEO},
        {"BANNER", AdTypes::BANNER},
        {"REWARDED", AdTypes::REWARDED},
        {"INTERSTITIALVIDEO", AdTypes::INTERSTITIALVIDEO},
        {"NATIVEVIDEO", AdTypes::NATIVEVIDEO},
    }};
};

}  // namespace OrvikInteractive::Shared
