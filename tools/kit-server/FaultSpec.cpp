/*
 * Converts between fault text such as "status:503,latency:200" and a FaultSpec. Parse cuts the
 * text at commas, splits each item at its first colon and stops at the first bad item, so no
 * partial spec is returned. ToString writes the set faults back in a fixed order, whatever order
 * they were given in.
 */
#include "tools/kit-server/FaultSpec.h"

#include <charconv>

namespace kitserver {

namespace {
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The whole text must be a number within min and max, both included: "500ms" stops early, "+5" and
// " 5" do not start as numbers, and an overflow sets ec.
std::optional<int> Number(std::string_view text, int min, int max) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) return std::nullopt;
    return value;
}
}  // namespace

std::optional<FaultSpec> FaultSpec::Parse(std::string_view text, std::string* error) {
    FaultSpec spec;
    auto fail = [&](std::string message) -> std::optional<FaultSpec> {
        if (error) *error = std::move(message);
        return std::nullopt;
    };
    if (Trim(text).empty()) return fail("empty fault; use \"none\" to clear");
    for (bool more = true; more;) {
        const std::size_t comma = text.find(',');
        const std::string_view item = Trim(text.substr(0, comma));
        // A trailing comma keeps the loop going with empty text, so "drop," fails on its second,
        // empty item.
        more = comma != std::string_view::npos;
        if (more) text = text.substr(comma + 1);
        if (item.empty()) return fail("empty fault item");

        const std::size_t colon = item.find(':');
        const std::string_view name = item.substr(0, colon);
        const std::string_view argument = colon == std::string_view::npos ? std::string_view() : item.substr(colon + 1);
        // Kept apart from argument because "drop:" has an empty argument yet must be refused,
        // while a bare "status" fails in Number.
        const bool hasArgument = colon != std::string_view::npos;

        if (name == "status" || name == "latency" || name == "trickle") {
            std::optional<int> value;
            if (name == "status") value = Number(argument, 100, 599);
            if (name == "latency") value = Number(argument, 0, 600000);
            if (name == "trickle") value = Number(argument, 1, 100000000);
            if (!value) return fail("bad number in fault item \"" + std::string(item) + "\"");
            // A repeated item overwrites the earlier one: "status:500,status:404" leaves 404.
            if (name == "status") spec.status = *value;
            if (name == "latency") spec.latencyMs = *value;
            if (name == "trickle") spec.trickleBytesPerSecond = *value;
        } else if (hasArgument) {
            return fail("fault item \"" + std::string(item) + "\" takes no value");
        } else if (name == "error-text") {
            spec.errorText = true;
        } else if (name == "truncate") {
            spec.truncate = true;
        } else if (name == "nonjson") {
            spec.nonJson = true;
        } else if (name == "drop") {
            spec.drop = true;
        } else if (name != "none") {
            // "none" passes without changing spec, so "none,drop" still drops.
            return fail("unknown fault item \"" + std::string(item) + "\"");
        }
    }
    return spec;
}

// Zero latency or trickle is left out, so "latency:0" prints as "". Parse refuses that empty text,
// so a caller feeding it back must send "none" instead.
std::string FaultSpec::ToString() const {
    std::string text;
    auto add = [&](const std::string& item) {
        if (!text.empty()) text += ',';
        text += item;
    };
    if (status) add("status:" + std::to_string(*status));
    if (latencyMs > 0) add("latency:" + std::to_string(latencyMs));
    if (errorText) add("error-text");
    if (truncate) add("truncate");
    if (nonJson) add("nonjson");
    if (drop) add("drop");
    if (trickleBytesPerSecond > 0) add("trickle:" + std::to_string(trickleBytesPerSecond));
    return text;
}

}  // namespace kitserver
