#pragma once
// The received body of a web request, as callers read it once the request is done.
//
// `data()` is the body byte for byte. `text()` is the same bytes as UTF-8 text with a leading byte-order
// mark removed (some PHP hosts prepend one, and a JSON parser would reject it). When the request was told
// to download into a file, the body goes to disk instead and both are empty; `filePath()` names the file.
#include <cstdint>
#include <span>
#include <string>

namespace web {

class DownloadHandler {
public:
    std::string text() const;
    std::span<const std::uint8_t> data() const;
    std::size_t size() const { return body_.size(); }
    const std::string& filePath() const { return filePath_; }

private:
    friend class CurlTransfer;
    friend class WebRequest;

    std::string body_;
    std::string filePath_;
};

}  // namespace web
