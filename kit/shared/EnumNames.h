#pragma once
// The kit's enumerations travel as their member names: the kit server answers "LevelFailed" and "Both", the
// project-meta records hold "Placements", the settings asset says "Pellgrove". EnumTable<E> lists each
// enumeration's members once; EnumName and EnumFromName translate in both directions, case-sensitively,
// and anything that is not a member gives an empty name or nullopt, so a server typo never becomes a valid
// value by accident.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace OrvikInteractive::Shared {

template <class E>
struct EnumMember {
    std::string_view name;
    E value;
};

// Specialised next to each enumeration with `static constexpr std::array<EnumMember<E>, N> members`.
template <class E>
struct EnumTable;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumTable<E>::members;
};

// The member name, or an empty view for a value that is no member.
template <NamedEnum E>
constexpr std::string_view EnumName(E value) {
    for (const auto& member : EnumTable<E>::members)
        if (member.value == value) return member.name;
    return {};
}

template <NamedEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& member : EnumTable<E>::members)
        if (member.name == name) return member.value;
    return std::nullopt;
}

template <NamedEnum E>
constexpr bool IsEnumMember(E value) {
    return !EnumName(value).empty();
}

// The member with the given number, or nullopt; for numbers read from files and replies.
template <NamedEnum E>
constexpr std::optional<E> EnumFromValue(long long number) {
    for (const auto& member : EnumTable<E>::members)
        if (static_cast<long long>(member.value) == number) return member.value;
    return std::nullopt;
}

// The name for messages; a value outside the enumeration shows as its number instead of vanishing.
template <NamedEnum E>
std::string EnumText(E value) {
    std::string_view name = EnumName(value);
    if (!name.empty()) return std::string(name);
    return std::to_string(static_cast<long long>(value));
}

}  // namespace OrvikInteractive::Shared
