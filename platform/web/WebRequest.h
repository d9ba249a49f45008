#pragma once
// One HTTP GET or URL-encoded form POST, in the shape the kit's routines expect of a web request.
//
// A routine creates the request, calls `Send()`, waits until `isDone()` and then reads `result()`,
// `responseCode()`, `error()` and `downloadHandler()`. The transfer itself runs inside the process-wide
// `WebClient`, which the frame loop polls on the main thread; nothing here blocks. Requests are owned by
// their callers through `std::shared_ptr`; releasing the last reference while the transfer is still in
// flight aborts it and frees its connection at once, so a routine that ends early cannot leak a transfer.
// All calls belong on the main thread.
//
// Results: `Success` for any complete reply with a status below 400 (redirects within http/https are
// followed); `ProtocolError` for a status of 400 or more (the body is still readable, `error()` reads like
// "HTTP/1.1 500 Internal Server Error"); `ConnectionError` for everything that kept a complete reply from
// arriving (refused, timed out, cut off, aborted, a URL of another scheme); `DataProcessingError` when the
// reply arrived but could not be stored (too large, the download file could not be written, or the
// download check refused it).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/web/DownloadHandler.h"
#include "platform/web/WWWForm.h"

namespace web {

class CurlTransfer;

class WebRequest {
    struct PassKey {};

public:
    enum class Result { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

    static std::shared_ptr<WebRequest> Get(std::string url);
    static std::shared_ptr<WebRequest> Post(std::string url, WWWForm form);

    WebRequest(PassKey, std::string method, std::string url, std::string body);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Writes the body to a part file beside `path` ("<path>.<pid>-<n>.part", one per transfer) and renames
    // it to `path` only when the whole reply arrived with a status below 400: a file that is already there
    // survives every failed replacement, concurrent downloads of one file cannot mix their bytes, and a
    // replaced file is a new file (its creation time is the time of this download). The part file is
    // removed on every other outcome. Call before Send().
    void SetDownloadFile(std::string path);

    // Says whether a finished download file holds what the caller asked for, before it replaces the file
    // at the download path: given the complete part file, the reason it is unusable, or "" to accept it. A
    // refused body ends the request with `DataProcessingError` and "Refused download: <reason>", and the
    // file already at the path stays. For replies that arrive whole but are something else (a proxy's
    // page, an error text sent with status 200). Call before Send().
    using DownloadCheck = std::function<std::string(const std::string& partPath)>;
    void SetDownloadCheck(DownloadCheck check);

    // Starts the transfer on the `WebClient`. A second call is ignored with a warning.
    void Send();
    // Cancels a transfer in flight: the request is done with `ConnectionError` and "Request aborted".
    void Abort();

    bool isDone() const { return result_ != Result::InProgress; }
    bool isSent() const { return sent_; }
    Result result() const { return result_; }
    // The HTTP status of the reply, 0 when none arrived.
    long responseCode() const { return responseCode_; }
    // Empty on success; otherwise a one-line description of what went wrong.
    const std::string& error() const { return error_; }
    const DownloadHandler& downloadHandler() const { return download_; }

    const std::string& method() const { return method_; }
    const std::string& url() const { return url_; }
    const std::string& body() const { return body_; }

    static const char* ResultName(Result result);

private:
    friend class WebClient;
    friend class CurlTransfer;

    void Finish(Result result, long responseCode, std::string error);

    std::string method_;
    std::string url_;
    std::string body_;
    std::string downloadFile_;
    DownloadCheck downloadCheck_;
    bool sent_ = false;
    Result result_ = Result::InProgress;
    long responseCode_ = 0;
    std::string error_;
    DownloadHandler download_;
    std::unique_ptr<CurlTransfer> transfer_;  // set exactly while the transfer is in flight
    uint64_t landingId_ = 0;                  // its number in the engine's LandingLog, if there is one
    bool held_ = false;                       // finished, waiting for its recorded frame (a replay)
};

}  // namespace web
