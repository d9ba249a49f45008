/*
 * Checks event names and returns the first problem found as a readable sentence fragment, or
 * nothing when the name passes. Progression names and the parts of design ids go through the same
 * length and character checks; the latter are split at ':' first.
 */
#include "platform/sdk/AnalyticsIdRules.h"

namespace engine {

namespace {

std::optional<std::string> CheckPart(std::string_view part, const char* what) {
    if (part.empty()) return std::string(what) + " is empty";
    if (part.size() > AnalyticsIdRules::kMaxNameLength)
        return std::string(what) + " is longer than " + std::to_string(AnalyticsIdRules::kMaxNameLength) +
               " characters";
    for (char c : part)
        if (!AnalyticsIdRules::IsAllowedCharacter(c)) {
            // The unsigned cast keeps bytes above 127 from turning negative. Unprintable ones are
            // shown by number, so a UTF-8 "é" is reported as byte 195.
            unsigned code = static_cast<unsigned char>(c);
            std::string shown =
                code >= 0x20 && code < 0x7f ? std::string("'") + c + "'" : "byte " + std::to_string(code);
            return std::string(what) + " contains " + shown;
        }
    return std::nullopt;
}

}  // namespace

bool AnalyticsIdRules::IsAllowedCharacter(char c) {
    // Explicit ranges keep the answer independent of the locale.
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
        case ' ':
        case '-':
        case '_':
        case '.':
        case '(':
        case ')':
        case '!':
        case '?':
            return true;
        default:
            return false;
    }
}

std::optional<std::string> AnalyticsIdRules::CheckProgressionName(std::string_view name) {
    return CheckPart(name, "the name");
}

std::optional<std::string> AnalyticsIdRules::CheckDesignEventId(std::string_view eventId) {
    if (eventId.empty()) return std::string("the id is empty");
    size_t parts = 0, start = 0;
    while (true) {
        size_t colon = eventId.find(':', start);
        std::string_view part =
            eventId.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start);
        ++parts;
        // Tested before the part's content, so a sixth part is reported as one too many even when
        // it is empty.
        if (parts > kMaxDesignParts) return "the id has more than " + std::to_string(kMaxDesignParts) + " parts";
        std::string what = "part " + std::to_string(parts);
        if (auto problem = CheckPart(part, what.c_str())) return problem;
        if (colon == std::string_view::npos) break;
        // After a trailing ':' this equals the length, and the next pass sees an empty part: "a:"
        // reports that part 2 is empty.
        start = colon + 1;
    }
    return std::nullopt;
}

}  // namespace engine
