/*
 * Holds the state of one request and leaves the transfer itself to WebClient. The setters work
 * until Send or Abort sets sent_; from then on the request can only run to its end, where Finish
 * stores the outcome and isDone turns true.
 */
#include "platform/web/WebRequest.h"

#include "platform/web/WebFramePump.h"

#include "platform/engine/Log.h"
#include "platform/web/CurlTransfer.h"
#include "platform/web/WebClient.h"

namespace web {

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::make_shared<WebRequest>(PassKey{}, "GET", std::move(url), std::string());
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, WWWForm form) {
    return std::make_shared<WebRequest>(PassKey{}, "POST", std::move(url), form.Encode());
}

WebRequest::WebRequest(PassKey, std::string method, std::string url, std::string body)
    : method_(std::move(method)), url_(std::move(url)), body_(std::move(body)) {}

WebRequest::~WebRequest() {
    // held_ covers a request without a running transfer whose result still waits for its recorded
    // frame. Release runs while the members are still alive.
    if (transfer_ || held_) WebClient::Release(*this);
}

void WebRequest::SetDownloadFile(std::string path) {
    if (sent_) {
        engine::Log::Warning("Web: download file set after the request was sent: " + url_);
        return;
    }
    // The copy has to come before the move, which leaves path unspecified.
    download_.filePath_ = path;
    downloadFile_ = std::move(path);
}

void WebRequest::SetDownloadCheck(DownloadCheck check) {
    if (sent_) {
        engine::Log::Warning("Web: download check set after the request was sent: " + url_);
        return;
    }
    downloadCheck_ = std::move(check);
}

void WebRequest::Send() {
    if (sent_) {
        engine::Log::Warning("Web: request sent twice: " + url_);
        return;
    }
    // Set before Start, so the request already counts as sent while Start runs.
    sent_ = true;
    WebFramePump::EnsureRunning();
    WebClient::Start(*this);
}

void WebRequest::Abort() {
    // A finished request keeps its first result, so a second Abort of an unsent request ends here.
    if (isDone()) return;
    if (!sent_) {
        sent_ = true;  // an aborted request is never started later
        Finish(Result::ConnectionError, 0, "Request aborted");
        return;
    }
    WebClient::Abort(*this);
}

void WebRequest::Finish(Result result, long responseCode, std::string error) {
    result_ = result;
    responseCode_ = responseCode;
    error_ = std::move(error);
}

const char* WebRequest::ResultName(Result result) {
    switch (result) {
        case Result::InProgress:
            return "InProgress";
        case Result::Success:
            return "Success";
        case Result::ConnectionError:
            return "ConnectionError";
        case Result::ProtocolError:
            return "ProtocolError";
        case Result::DataProcessingError:
            return "DataProcessingError";
    }
    // Reached only by a value outside the enum, such as one made by a cast.
    return "?";
}

}  // namespace web
