/*
 * Returns the kept body either as a fresh text copy or as a byte view that is valid only while
 * that body stays unchanged.
 */
#include "platform/web/DownloadHandler.h"

namespace web {

std::string DownloadHandler::text() const {
    static constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (std::string_view(body_).starts_with(kBom)) return body_.substr(kBom.size());
    return body_;
}

std::span<const std::uint8_t> DownloadHandler::data() const {
    return {reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size()};
}

}  // namespace web
