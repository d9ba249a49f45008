#pragma once
// The analytics service's rules for the names in its events, checked on the device so that a name the
// service would drop is noticed while developing rather than as a gap in the charts:
//   - the allowed characters are A-Z, a-z, 0-9, space and - _ . ( ) ! ?
//   - a progression name (each of the up to three levels) has 1 to 64 of them; a third level needs a
//     second;
//   - a design event id is 1 to 5 parts joined by ':', each part 1 to 64 allowed characters, so no empty
//     part and no leading, trailing or doubled ':'.
// (The service's published guide asks for at most 32 characters per design part; its client accepts 64.)
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AnalyticsIdRules {
public:
    static constexpr size_t kMaxNameLength = 64;
    static constexpr size_t kMaxDesignParts = 5;

    static bool IsAllowedCharacter(char c);
    // Why the name breaks the rules, or nullopt when it keeps them.
    static std::optional<std::string> CheckProgressionName(std::string_view name);
    static std::optional<std::string> CheckDesignEventId(std::string_view eventId);
};

}  // namespace engine
