#include "platform/web/CurlTransfer.h"

#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/web/CurlLibrary.h"

namespace web {

namespace {
// Counts open easy handles, not objects: raised after curl_easy_init() succeeds, lowered at
// cleanup.
std::atomic<int> gLiveTransfers{0};

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}
}  // namespace

int CurlTransfer::LiveCount() {
    return gLiveTransfers.load();
}

CurlTransfer::CurlTransfer(WebRequest& request, std::size_t maxBodyBytes)
    : request_(request), maxBodyBytes_(maxBodyBytes) {}

std::unique_ptr<CurlTransfer> CurlTransfer::Create(WebRequest& request, const TransferSettings& settings,
                                                   WebRequest::Result& failure, std::string& error) {
    std::unique_ptr<CurlTransfer> transfer(new CurlTransfer(request, settings.maxBodyBytes));
    // A half-configured transfer is released by the destructor, which copes with a missing handle,
    // file or header list.
    if (!transfer->Configure(settings, failure, error)) return nullptr;
    return transfer;
}

CurlTransfer::~CurlTransfer() {
    DiscardPartFile();
    if (easy_) {
        Curl().easy_cleanup(easy_);
        --gLiveTransfers;
    }
    if (headers_) Curl().slist_free_all(headers_);
}

bool CurlTransfer::Configure(const TransferSettings& settings, WebRequest::Result& failure, std::string& error) {
    if (addressed()) {
        easy_ = Curl().easy_init();
        if (!easy_) {
            failure = WebRequest::Result::ConnectionError;
            error = "Cannot create a transfer handle";
            return false;
        }
        ++gLiveTransfers;
    }

    if (!request_.downloadFile_.empty()) {
        // One part file per transfer: two downloads of the same file may run at once (several ad kinds
        // share their media), and a shared part file would interleave their bytes.
        static std::atomic<unsigned> partCounter{0};
        partPath_ =
            request_.downloadFile_ + "." + std::to_string(getpid()) + "-" + std::to_string(++partCounter) + ".part";
        partFile_ = std::fopen(partPath_.c_str(), "wb");
        if (!partFile_) {
            failure = WebRequest::Result::DataProcessingError;
            error = "Cannot write " + partPath_ + ": " + std::strerror(errno);
            partPath_.clear();
            return false;
        }
    }

    if (!easy_) return true;

    // Every option below is a plain setter that can only fail for an out-of-memory or an unknown option;
    // a failed transfer reports either of those through curl's result code, so the returns are not checked.
    Curl().easy_setopt(easy_, CURLOPT_URL, request_.url_.c_str());
    Curl().easy_setopt(easy_, CURLOPT_PRIVATE, &request_);
    Curl().easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
    Curl().easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    Curl().easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    Curl().easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // A form carries the developer signature: curl would send it on to wherever a 307 or 308 points (another
    // port, another host), so a POST follows no redirect at all and a redirect reply fails it (Complete).
    Curl().easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, IsPost() ? 0L : 1L);
    Curl().easy_setopt(easy_, CURLOPT_MAXREDIRS, 8L);
    Curl().easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    Curl().easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    Curl().easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, settings.connectTimeoutMs);
    Curl().easy_setopt(easy_, CURLOPT_TIMEOUT_MS, settings.totalTimeoutMs);
    Curl().easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlTransfer::OnBody);
    Curl().easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    Curl().easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeader);
    Curl().easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    Curl().easy_setopt(easy_, CURLOPT_USERAGENT, "Classday");

    if (IsPost()) {
        // An empty "Expect:" stops curl from waiting for "100 Continue" on bodies above 1 MB.
        headers_ = Curl().slist_append(headers_, "Content-Type: application/x-www-form-urlencoded");
        headers_ = Curl().slist_append(headers_, "Expect:");
        Curl().easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
        Curl().easy_setopt(easy_, CURLOPT_POST, 1L);
        Curl().easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.body_.size()));
        Curl().easy_setopt(easy_, CURLOPT_POSTFIELDS, request_.body_.c_str());  // the request outlives the handle
    } else {
        Curl().easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
    }
    return true;
}

std::size_t CurlTransfer::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<CurlTransfer*>(self);
    const std::size_t bytes = size * count;
    // A chunk that would pass the limit is refused whole: with a limit of 1000 and 900 received,
    // 100 more bytes fit and 101 end the transfer.
    if (transfer.received_ + bytes > transfer.maxBodyBytes_) {
        transfer.dataError_ = "Response body larger than " + std::to_string(transfer.maxBodyBytes_) + " bytes";
        return 0;  // curl ends the transfer with CURLE_WRITE_ERROR
    }
    transfer.received_ += bytes;
    if (transfer.partFile_) {
        if (std::fwrite(data, 1, bytes, transfer.partFile_) != bytes) {
            transfer.dataError_ = "Cannot write " + transfer.partPath_ + ": " + std::strerror(errno);
            return 0;
        }
    } else {
        transfer.request_.download_.body_.append(data, bytes);
    }
    return bytes;
}

std::size_t CurlTransfer::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<CurlTransfer*>(self);
    const std::size_t bytes = size * count;
    std::string_view line(data, bytes);
    // Each response (redirects and "100 Continue" included) starts with a status line; keep the last.
    if (line.starts_with("HTTP/")) transfer.statusLine_ = Trimmed(std::string(line));
    return bytes;
}

// Closes before removing and empties both members, so a second call, such as the destructor's
// after a failed Complete(), does nothing.
void CurlTransfer::DiscardPartFile() {
    if (partFile_) {
        std::fclose(partFile_);
        partFile_ = nullptr;
    }
    if (!partPath_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(partPath_, ignored);
        partPath_.clear();
    }
}

CurlTransfer::Outcome CurlTransfer::Complete(CURLcode code) {
    if (!easy_) {
        DiscardPartFile();
        return {WebRequest::Result::ConnectionError, 0, kNoAddressError};
    }
    long status = 0;
    Curl().easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);

    if (code != CURLE_OK) {
        DiscardPartFile();
        if (code == CURLE_WRITE_ERROR && !dataError_.empty())
            return {WebRequest::Result::DataProcessingError, status, dataError_};
        std::string error = errorBuffer_[0] ? std::string(errorBuffer_) : std::string(Curl().easy_strerror(code));
        return {WebRequest::Result::ConnectionError, status, Trimmed(std::move(error))};
    }
    if (status >= 400 || (status >= 300 && IsPost())) {
        DiscardPartFile();
        std::string error = statusLine_.empty() ? "HTTP " + std::to_string(status) : statusLine_;
        if (status < 400) error = "Redirect of a form refused: " + error;
        return {WebRequest::Result::ProtocolError, status, std::move(error)};
    }
    if (partFile_) {
        bool written = std::fflush(partFile_) == 0;
        int writeErrno = written ? 0 : errno;
        if (std::fclose(partFile_) != 0 && written) {
            written = false;
            writeErrno = errno;
        }
        partFile_ = nullptr;
        if (written && request_.downloadCheck_) {
            if (std::string refusal = request_.downloadCheck_(partPath_); !refusal.empty()) {
                DiscardPartFile();
                return {WebRequest::Result::DataProcessingError, status, "Refused download: " + refusal};
            }
        }
        std::error_code renameError;
        if (written) std::filesystem::rename(partPath_, request_.downloadFile_, renameError);
        if (!written || renameError) {
            const std::string reason = written ? renameError.message() : std::string(std::strerror(writeErrno));
            DiscardPartFile();
            return {WebRequest::Result::DataProcessingError, status,
                    "Cannot store " + request_.downloadFile_ + ": " + reason};
        }
        partPath_.clear();
    }
    return {WebRequest::Result::Success, status, {}};
}

}  // namespace web
