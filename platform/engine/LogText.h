#pragma once
// LogText prepares outside text (server replies, error texts made from them) for the log. Control characters
// are escaped, so that a reply cannot end the line it is quoted in and write lines of its own; and the secrets
// that forms carry to the server (the developer signature) are masked wherever they appear, as they are and
// percent-encoded as the form sent them, so that a server that echoes the request cannot put them in the log.
#include <string>
#include <string_view>

namespace engine {

class LogText {
public:
    static constexpr std::string_view kMask = "[secret]";

    // `text` with every secret masked and every control character (below 0x20, and DEL) escaped: \n, \r and
    // \t as themselves, the others as \xHH.
    static std::string Outside(std::string_view text);

    // From now on `secret`, and its percent-encoded form, are masked. Values shorter than four characters
    // are ignored: masking them would garble ordinary text and hide nothing.
    static void AddSecret(std::string_view secret, std::string_view encoded);
    static void ClearSecrets();
};

}  // namespace engine
