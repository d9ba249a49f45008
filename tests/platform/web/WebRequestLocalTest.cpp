// Client behaviour that needs no server: request states, refused URLs and ports, settings, and that no
// path leaves an easy handle behind.
#include <arpa/inet.h>
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <ostream>

#include <cmath>
#include <filesystem>

#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"
#include "platform/web/WebClient.h"
#include "platform/web/WebRequest.h"
#include "tests/platform/web/ResultPrinter.h"

namespace {

using Result = web::WebRequest::Result;

// A loopback port that nothing listens on: bound once to learn a free number, then closed.
int ClosedPort() {
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still 0 from the zeroed address, which lets the system choose a free one;
    // getsockname then reads back which it was.
    bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
    close(sock);
    // The port is stored in network byte order and has to be turned round before it goes into a
    // URL.
    return ntohs(address.sin_port);
}

class WebRequestLocalTest : public testing::Test {
protected:
    void SetUp() override { engine::Log::AddSink(log); }
    // Shutdown comes first, so the counts must be zero however the test ended, even with requests
    // still running. The sink goes last, so it also hears what the shutdown logs.
    void TearDown() override {
        web::WebClient::Shutdown();
        EXPECT_EQ(web::WebClient::LiveHandleCount(), 0);
        EXPECT_EQ(web::WebClient::ActiveCount(), 0);
        engine::Log::RemoveSink(log);
    }
    std::shared_ptr<engine::MemorySink> log = std::make_shared<engine::MemorySink>();
};

TEST_F(WebRequestLocalTest, IsInProgressUntilSentAndDone) {
    auto request = web::WebRequest::Get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/");
    EXPECT_FALSE(request->isSent());
    EXPECT_FALSE(request->isDone());
    // The result is InProgress before sending as well, so only isSent() tells a waiting request
    // from a running one.
    EXPECT_EQ(request->result(), Result::InProgress);
    request->Send();
    EXPECT_TRUE(request->isSent());
    ASSERT_TRUE(web::WebClient::WaitAll(10));
    EXPECT_TRUE(request->isDone());
}

TEST_F(WebRequestLocalTest, RefusedConnectionIsConnectionError) {
    auto request = web::WebRequest::Get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/getconfig/pubvendors");
    request->Send();
    ASSERT_TRUE(web::WebClient::WaitAll(10));
    EXPECT_EQ(request->result(), Result::ConnectionError);
    // 0 means that no HTTP reply arrived, which is what separates this from an error status sent
    // by a server.
    EXPECT_EQ(request->responseCode(), 0);
    EXPECT_FALSE(request->error().empty());
    EXPECT_EQ(request->downloadHandler().size(), 0u);
}

class WebRequestRefusedUrlTest : public WebRequestLocalTest, public testing::WithParamInterface<const char*> {};

// The refusal has to look like a connection failure and leave no bytes. /etc/passwd exists on Unix
// systems, so a client that accepted file URLs would come back with a body here.
TEST_P(WebRequestRefusedUrlTest, OtherSchemesAndMalformedUrlsNeverTransfer) {
    auto request = web::WebRequest::Get(GetParam());
    request->Send();
    ASSERT_TRUE(web::WebClient::WaitAll(10));
    EXPECT_EQ(request->result(), Result::ConnectionError) << request->error();
    EXPECT_FALSE(request->error().empty());
    EXPECT_EQ(request->downloadHandler().size(), 0u);
}

// Besides the foreign schemes there is an http URL with no host and one whose port lies above the
// highest possible, 65535.
INSTANTIATE_TEST_SUITE_P(Urls, WebRequestRefusedUrlTest,
                         testing::Values("file:///etc/passwd", "ftp://127.0.0.1/", "gopher://127.0.0.1/", "", "http://",
                                         "http://127.0.0.1:99999/"));

// A request without an address (a server the settings do not name) never reaches curl, yet lands on the
// next pump with curl's own words for it, as it did when curl was given it.
TEST_F(WebRequestLocalTest, AnUnaddressedRequestFailsAtTheNextPumpAsCurlFailsIt) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "classday-unaddressed-test";
    std::filesystem::create_directories(folder);
    auto get = web::WebRequest::Get("");
    auto download = web::WebRequest::Get("");
    download->SetDownloadFile((folder / "icon.png").string());
    auto aborted = web::WebRequest::Post("", {});
    for (auto* request : {get.get(), download.get(), aborted.get()}) request->Send();
    // All three count as active although none has a curl handle, and none has finished inside
    // Send().
    EXPECT_EQ(web::WebClient::ActiveCount(), 3);
    EXPECT_EQ(web::WebClient::LiveHandleCount(), 0);
    EXPECT_FALSE(get->isDone());
    // Aborting takes effect at once, without a pump, so one of the three drops out of the count
    // here.
    aborted->Abort();
    EXPECT_EQ(aborted->error(), "Request aborted");
    EXPECT_EQ(web::WebClient::ActiveCount(), 2);

    web::WebClient::Poll();
    for (auto* request : {get.get(), download.get()}) {
        EXPECT_TRUE(request->isDone());
        EXPECT_EQ(request->result(), Result::ConnectionError);
        EXPECT_EQ(request->responseCode(), 0);
        // Compared with the library's own text and not a literal, because the wording may differ
        // between curl versions.
        EXPECT_EQ(request->error(), curl_easy_strerror(CURLE_URL_MALFORMAT));
    }
    // The pump must pass over the aborted request and not replace its error.
    EXPECT_EQ(aborted->error(), "Request aborted");
    EXPECT_EQ(web::WebClient::ActiveCount(), 0);
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << "no part file is left behind";
    std::filesystem::remove_all(folder);
}

TEST_F(WebRequestLocalTest, AbortBeforeSendEndsTheRequestForGood) {
    auto request = web::WebRequest::Get("http://127.0.0.1:1/");
    request->Abort();
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), Result::ConnectionError);
    EXPECT_EQ(request->error(), "Request aborted");
    // After an abort the request counts as used up, so Send() refuses it with the same message as
    // a second send.
    request->Send();
    EXPECT_EQ(web::WebClient::ActiveCount(), 0);
    EXPECT_TRUE(log->Contains("request sent twice"));
}

TEST_F(WebRequestLocalTest, SecondSendIsIgnored) {
    auto request = web::WebRequest::Get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/");
    request->Send();
    request->Send();
    // Counted before anything is pumped, so a second transfer would still be there and make it 2.
    EXPECT_EQ(web::WebClient::ActiveCount(), 1);
    EXPECT_EQ(log->Count("request sent twice"), 1);
}

TEST_F(WebRequestLocalTest, UnwritableDownloadFileFailsAtOnceWithoutHandle) {
    auto request = web::WebRequest::Get("http://127.0.0.1:1/icon.png");
    request->SetDownloadFile("/nonexistent-folder-for-classday-tests/icon.png");
    request->Send();
    // The failure comes from inside Send(), so no pump or wait is needed. It counts as a data
    // processing error, since the trouble is the local file and not the connection.
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), Result::DataProcessingError);
    EXPECT_NE(request->error().find("icon.png."), std::string::npos) << request->error();
    EXPECT_EQ(web::WebClient::LiveHandleCount(), 0);
}

struct TimeoutCase {
    double connect;
    double total;
};

// Lets GoogleTest name a failing case by its limits, such as "10 s / 5 s", instead of printing the
// raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const TimeoutCase& c) {
    return out << c.connect << " s / " << c.total << " s";
}

class WebClientTimeoutTest : public WebRequestLocalTest, public testing::WithParamInterface<TimeoutCase> {};

TEST_P(WebClientTimeoutTest, RefusesNonsenseAndKeepsPrevious) {
    // 2 and 4 differ from the usual 10 and 30, so keeping the previous limits cannot be confused
    // with falling back to the defaults.
    ASSERT_TRUE(web::WebClient::SetTimeouts(2, 4));
    EXPECT_FALSE(web::WebClient::SetTimeouts(GetParam().connect, GetParam().total));
    EXPECT_DOUBLE_EQ(web::WebClient::connectTimeoutSeconds(), 2);
    EXPECT_DOUBLE_EQ(web::WebClient::totalTimeoutSeconds(), 4);
    EXPECT_TRUE(log->Contains("refused timeouts"));
    // The limits belong to the whole client and not to one test, so the usual ones are put back
    // for whatever runs next.
    ASSERT_TRUE(web::WebClient::SetTimeouts(10, 30));
}

// The command line's limits take effect when the client starts up; a bad value keeps the limits in force.
TEST_F(WebRequestLocalTest, TimeoutSettingsApplyWhenTheClientStarts) {
    struct Case {
        const char* connect;  // nullptr: not set
        const char* total;
        double expectConnect;
        double expectTotal;
        const char* logged;
    } cases[] = {
        {nullptr, "1.5", 1.5, 1.5, nullptr},  // a total alone caps the connect limit
        {"0.5", "2", 0.5, 2, nullptr},
        {nullptr, "soon", 10, 30, "web.totalTimeout is not a number of seconds: soon"},
        {"3", "1", 10, 30, "refused timeouts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.connect ? c.connect : "-") + " / " + c.total);
        engine::Settings::Clear();
        if (c.connect) engine::Settings::Set(web::WebClient::kConnectTimeoutSetting, c.connect);
        engine::Settings::Set(web::WebClient::kTotalTimeoutSetting, c.total);
        auto request = web::WebRequest::Get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/");
        // Sending is what starts the client and makes it read the settings, so the limits can be
        // checked right after it.
        request->Send();
        EXPECT_DOUBLE_EQ(web::WebClient::connectTimeoutSeconds(), c.expectConnect);
        EXPECT_DOUBLE_EQ(web::WebClient::totalTimeoutSeconds(), c.expectTotal);
        if (c.logged) {
            // The sink is not emptied between cases, but the two expected messages differ, so an
            // earlier one cannot satisfy a later case.
            EXPECT_TRUE(log->Contains(c.logged));
        }
        ASSERT_TRUE(web::WebClient::WaitAll(10));
        // Only a client that has been shut down reads the settings again, so each case ends with a
        // shutdown and the usual limits.
        web::WebClient::Shutdown();
        ASSERT_TRUE(web::WebClient::SetTimeouts(10, 30));
    }
    engine::Settings::Clear();
}

// The pairs cover zero, negative, a connect limit above the total, and NaN. NaN needs its own
// cases because every ordered comparison with it is false, so a test for "zero or less" alone
// would let it through.
INSTANTIATE_TEST_SUITE_P(Cases, WebClientTimeoutTest,
                         testing::Values(TimeoutCase{0, 5}, TimeoutCase{5, 0}, TimeoutCase{-1, 5}, TimeoutCase{10, 5},
                                         TimeoutCase{NAN, 5}, TimeoutCase{1, NAN}));

}  // namespace
