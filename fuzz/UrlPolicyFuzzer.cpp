// The address opener's policy over addresses from the kit server (store links, promoted games' pages). An
// accepted address must be printable ASCII without spaces under one of the five schemes, and the form in
// which any refused address is logged must be printable and short.
#include <algorithm>
#include <cctype>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/app/UrlPolicy.h"

using engine::UrlPolicy;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string url = fuzzsupport::Text(data, size);
    const std::string shown = UrlPolicy::Printable(url);
    fuzzsupport::Require(std::all_of(shown.begin(), shown.end(), [](char c) { return c >= 0x20 && c < 0x7f; }),
                         "a logged address with a control or non-ASCII byte", url);
    fuzzsupport::Require(shown.size() <= 200 * 4 + 3, "a logged address longer than its cut", url);
    std::string reason;
    if (!UrlPolicy::IsAllowed(url, &reason)) {
        fuzzsupport::Require(!reason.empty(), "a refusal without a reason", url);
        return 0;
    }
    fuzzsupport::Require(std::all_of(url.begin(), url.end(), [](char c) { return c > 0x20 && c < 0x7f; }),
                         "an accepted address with a space, control or non-ASCII byte", url);
    std::string scheme = url.substr(0, url.find("://"));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](char c) { return std::tolower(c); });
    fuzzsupport::Require(
        scheme == "http" || scheme == "https" || scheme == "market" || scheme == "itms-apps" || scheme == "amzn",
        "an accepted address under another scheme", url);
    fuzzsupport::Require(url.size() > scheme.size() + 3, "an accepted address with nothing after the scheme", url);
    return 0;
}
