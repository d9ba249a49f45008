#pragma once
// The libcurl side of one WebRequest in flight: the easy handle, its header list, the error buffer and,
// for downloads into a file, the ".part" file being written. Private to platform/web; the WebClient
// creates one per Send(), adds its handle to the multi handle and destroys it on every way a transfer
// ends, so an easy handle never outlives the transfer it was made for.
//
// A request without an address gets no easy handle (nor curl loaded for it): it completes as curl
// completes one, with curl's words for it.
#include <curl/curl.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/web/WebRequest.h"

namespace web {

struct TransferSettings {
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    std::size_t maxBodyBytes = 64u * 1024u * 1024u;
};

class CurlTransfer {
public:
    struct Outcome {
        WebRequest::Result result;
        long responseCode;
        std::string error;
    };

    // Null, with `failure` and `error` set, when no handle could be made or the ".part" file cannot be
    // opened.
    static std::unique_ptr<CurlTransfer> Create(WebRequest& request, const TransferSettings& settings,
                                                WebRequest::Result& failure, std::string& error);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    CURL* easy() const { return easy_; }
    bool addressed() const { return !request_.url_.empty(); }
    static constexpr const char* kNoAddressError = "URL using bad/illegal format or missing URL";

    // Classifies the finished transfer (any code, for one without an address) and, for a download into a file, moves
    // the ".part" file into place or removes it. Call once, after the handle has left the multi handle.
    Outcome Complete(CURLcode code);

    // Easy handles currently alive, for tests that check every path releases its handle.
    static int LiveCount();

private:
    CurlTransfer(WebRequest& request, std::size_t maxBodyBytes);
    bool Configure(const TransferSettings& settings, WebRequest::Result& failure, std::string& error);
    void DiscardPartFile();
    bool IsPost() const { return request_.method_ == "POST"; }

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);

    WebRequest& request_;
    CURL* easy_ = nullptr;
    curl_slist* headers_ = nullptr;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
    std::size_t maxBodyBytes_;
    std::size_t received_ = 0;
    std::string statusLine_;
    std::string dataError_;  // why the body callback refused more data
    std::string partPath_;
    std::FILE* partFile_ = nullptr;
};

}  // namespace web
