/*
 * Screens an address through tests that stop at the first failure: length and bytes first, then
 * the scheme, then what follows it. A separate function turns text into a short ASCII form for the
 * log; it does not depend on the verdict.
 */
#include "platform/app/UrlPolicy.h"

#include <array>
#include <cctype>
#include <cstdio>

namespace engine {

namespace {

// Always returns false, so a test can record its reason and refuse in one statement; a null
// `reason` just drops the text.
bool Refuse(std::string* reason, const char* why) {
    if (reason) *reason = why;
    return false;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    // tolower is undefined for negative values other than EOF, which a plain char may hold; hence
    // the cast.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

}  // namespace

bool UrlPolicy::IsAllowed(std::string_view url, std::string* reason) {
    if (url.empty()) return Refuse(reason, "empty address");
    if (url.size() > kMaxLength) return Refuse(reason, "address too long");
    for (char c : url) {
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7f)
            return Refuse(reason, "address contains a space, control or non-ASCII character");
    }
    size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return Refuse(reason, "address has no scheme");
    std::string scheme = Lower(url.substr(0, colon));
    static constexpr std::array<std::string_view, 5> kAllowed = {"http", "https", "market", "itms-apps", "amzn"};
    bool known = false;
    for (std::string_view allowed : kAllowed) known = known || scheme == allowed;
    if (!known) return Refuse(reason, "scheme not allowed");
    std::string_view rest = url.substr(colon + 1);
    if (rest.substr(0, 2) != "//") return Refuse(reason, "address lacks \"//\" after the scheme");
    rest.remove_prefix(2);
    if (rest.empty()) return Refuse(reason, "address has nothing after the scheme");
    if (scheme == "http" || scheme == "https") {
        size_t end = rest.find_first_of("/?#");
        if (rest.substr(0, end).empty()) return Refuse(reason, "web address has no host");
    }
    return true;
}

std::string UrlPolicy::Printable(std::string_view url) {
    constexpr size_t kShown = 200;
    std::string out;
    for (size_t i = 0; i < url.size() && i < kShown; ++i) {
        auto byte = static_cast<unsigned char>(url[i]);
        // The backslash is escaped as well, so a literal "\x0a" in the text cannot pass for an
        // escaped line break.
        if (byte < 0x20 || byte >= 0x7f || byte == '\\') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            out.push_back(url[i]);
        }
    }
    if (url.size() > kShown) out += "...";
    return out;
}

}  // namespace engine
