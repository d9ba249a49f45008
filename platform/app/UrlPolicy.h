#pragma once
// Decides which addresses the game may hand to the system. The game only ever opens web pages and the
// three stores' own app links, and the addresses often come from the kit server, so everything else is
// refused: file:, javascript:, data:, custom handlers, and anything a handler might misread.
//
// Allowed: http://, https://, market:// (Google Play), itms-apps:// (Apple), amzn:// (Amazon), scheme
// letters in any case, followed by a non-empty remainder (a host for http and https). Every character must
// be printable ASCII without spaces (0x21-0x7e): a URL carries anything else percent-encoded, so a leading
// space, a line break or a raw non-ASCII byte means the text is not a URL. At most kMaxLength characters.
#include <string>
#include <string_view>

namespace engine {

class UrlPolicy {
public:
    static constexpr size_t kMaxLength = 8192;

    // On refusal, `reason` (when given) says why, for the log.
    static bool IsAllowed(std::string_view url, std::string* reason = nullptr);

    // The text with control and non-ASCII bytes shown as \xNN and cut to a readable length, so a refused
    // address cannot forge log lines.
    static std::string Printable(std::string_view url);
};

}  // namespace engine
