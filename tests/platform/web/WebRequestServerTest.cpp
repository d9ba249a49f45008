// The web client against a real classday-kit-server process.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "platform/web/WebClient.h"
#include "platform/web/WebFramePump.h"
#include "platform/web/WebRequest.h"
#include "tests/platform/web/ResultPrinter.h"
#include "tests/support/Files.h"
#include "tests/support/KitServerProcess.h"
#include "tests/support/SceneHarness.h"

namespace {

using testsupport::ReadFile;
using Result = web::WebRequest::Result;
using testsupport::KitServerProcess;

// One server process serves a whole suite and is reset before each test. A fixture derived from
// this one is a suite of its own, so it starts and deletes its own process through the same static
// pointer.
class WebRequestServerTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        server = new KitServerProcess();
        ASSERT_TRUE(server->Start()) << server->startError();
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(server, nullptr);
        ASSERT_TRUE(server->running());
        // Tests that set faults or expect an exact number of logged requests rely on starting from
        // a reset server.
        ASSERT_TRUE(server->Reset());
    }
    void TearDown() override {
        web::WebClient::Shutdown();
        // The limits outlive the client's shutdown and one test lowers them to fractions of a
        // second, so they are put back here even if that test fails.
        web::WebClient::SetTimeouts(10, 30);
        EXPECT_EQ(web::WebClient::LiveHandleCount(), 0);
    }

    static std::string Url(const std::string& path) { return server->baseUrl() + path; }

    // Sends the request, waits for it and hands the same one back, so that a test can create and
    // finish a request in one expression. It must not have been sent before.
    static std::shared_ptr<web::WebRequest> Finished(std::shared_ptr<web::WebRequest> request) {
        request->Send();
        EXPECT_TRUE(web::WebClient::WaitAll(20));
        EXPECT_TRUE(request->isDone());
        return request;
    }

    static KitServerProcess* server;
};
KitServerProcess* WebRequestServerTest::server = nullptr;

TEST_F(WebRequestServerTest, FormFieldsArriveInOrderWithTheirExactValues) {
    // A list of pairs and not a map, because the order and the repeated ProjectId both have to
    // survive. The values hold the characters that separate form fields, text beyond ASCII, an
    // empty value and a line break; the last name contains separators as well.
    const std::vector<std::pair<std::string, std::string>> sent = {
        {"ProjectId", "7"},
        {"Signature", "s3cr3t & = + %"},
        {"Note", "a b&c=d+e"},
        {"Unicode",
         "Gr\xC3\xBC\xC3\x9F"
         "e \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\x93"},
        {"Empty", ""},
        {"ProjectId", "again"},
        {"na me=&", "multi\nline"},
    };
    web::WWWForm form;
    for (const auto& [name, value] : sent) form.AddField(name, value);
    auto request = Finished(web::WebRequest::Post(Url("/__echo"), form));
    ASSERT_EQ(request->result(), Result::Success) << request->error();
    EXPECT_EQ(request->responseCode(), 200);

    const auto echoed = nlohmann::json::parse(request->downloadHandler().text())["fields"];
    ASSERT_EQ(echoed.size(), sent.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(echoed[i]["name"], sent[i].first) << i;
        EXPECT_EQ(echoed[i]["value"], sent[i].second) << i;
    }

    // The server's own log has the same order, with the signature masked.
    const auto lines = server->RequestLogLines();
    // Asserted and not just expected, since the next line reads the first entry.
    ASSERT_EQ(lines.size(), 1u);
    const auto logged = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(logged["method"], "POST");
    EXPECT_EQ(logged["path"], "/__echo");
    ASSERT_EQ(logged["fields"].size(), sent.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(logged["fields"][i]["name"], sent[i].first);
        EXPECT_EQ(logged["fields"][i]["value"], sent[i].first == "Signature" ? "***" : sent[i].second);
    }
}

TEST_F(WebRequestServerTest, ErrorStatusIsProtocolErrorWithItsCodeAndBody) {
    for (const int status : {400, 403, 404, 500, 503}) {
        // Setting the fault again replaces the one from the previous round.
        ASSERT_TRUE(server->SetFault("/__echo", "status:" + std::to_string(status)));
        auto request = Finished(web::WebRequest::Post(Url("/__echo"), web::WWWForm()));
        EXPECT_EQ(request->result(), Result::ProtocolError) << status;
        EXPECT_EQ(request->responseCode(), status);
        // Only the start is compared, because the reason phrase after the code differs from one
        // status to the next.
        EXPECT_TRUE(request->error().starts_with("HTTP/1.1 " + std::to_string(status))) << request->error();
        EXPECT_EQ(request->downloadHandler().text(), "Injected status " + std::to_string(status));
    }
    // No fault is set for this path, so this is the server's own answer for a file it does not
    // have.
    auto missing = Finished(web::WebRequest::Get(Url("/orvikads/ads/404/none.png")));
    EXPECT_EQ(missing->result(), Result::ProtocolError);
    EXPECT_EQ(missing->error(), "HTTP/1.1 404 Not Found");
}

TEST_F(WebRequestServerTest, ReplyOutlastingTheTotalTimeoutIsConnectionError) {
    // The reply is held back far beyond the total limit of 0.5 s, while connecting to a local
    // server fits easily into 0.3 s, so it is the total limit that ends the request.
    ASSERT_TRUE(web::WebClient::SetTimeouts(0.3, 0.5));
    ASSERT_TRUE(server->SetFault("/getconfig/pubvendors", "latency:5000"));
    auto request = Finished(web::WebRequest::Get(Url("/getconfig/pubvendors")));
    EXPECT_EQ(request->result(), Result::ConnectionError);
    EXPECT_NE(request->error().find("timed out"), std::string::npos) << request->error();
    // The one logged line shows that the request did reach the server and was not sent a second
    // time.
    EXPECT_EQ(server->RequestLogLines().size(), 1u);
}

TEST_F(WebRequestServerTest, LargeBodiesArriveWholeBothWays) {
    // The 17 extra bytes keep the size off any round block boundary, so a lost last piece would
    // show.
    std::string media(5 * 1024 * 1024 + 17, '\0');
    // The fixed seed gives the same bytes on every run. Random bytes include zeros and line ends,
    // which a transfer that treated the body as text would damage.
    std::mt19937 random(42);
    for (char& byte : media) byte = static_cast<char>(random());
    server->WriteDataFile("orvikads/ads/7/video.mp4", media);

    auto download = Finished(web::WebRequest::Get(Url("/orvikads/ads/7/video.mp4")));
    ASSERT_EQ(download->result(), Result::Success) << download->error();
    const auto bytes = download->downloadHandler().data();
    // The sizes have to match first, because std::equal walks only the first range and would read
    // past the end of a shorter second one.
    ASSERT_EQ(bytes.size(), media.size());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), reinterpret_cast<const std::uint8_t*>(media.data())));

    const std::string bigValue(2 * 1024 * 1024, 'x');
    web::WWWForm form;
    form.AddField("Payload", bigValue);
    // A small field behind the 2 MiB one shows that the form goes on correctly after the large
    // value.
    form.AddField("After", "end");
    auto upload = Finished(web::WebRequest::Post(Url("/__echo"), form));
    ASSERT_EQ(upload->result(), Result::Success) << upload->error();
    const auto echoed = nlohmann::json::parse(upload->downloadHandler().text())["fields"];
    ASSERT_EQ(echoed.size(), 2u);
    EXPECT_EQ(echoed[0]["value"].get<std::string>().size(), bigValue.size());
    EXPECT_EQ(echoed[1]["value"], "end");
}

TEST_F(WebRequestServerTest, BodyLargerThanTheLimitIsDataProcessingError) {
    server->WriteDataFile("big.bin", std::string(256 * 1024, 'b'));
    // The limit applies to the whole client, so it is put back straight after the request and
    // before any check. The body of 256 KiB is four times the 64 KiB allowed.
    web::WebClient::SetMaxBodyBytes(64 * 1024);
    auto request = Finished(web::WebRequest::Get(Url("/big.bin")));
    web::WebClient::SetMaxBodyBytes(64u * 1024u * 1024u);
    EXPECT_EQ(request->result(), Result::DataProcessingError);
    EXPECT_NE(request->error().find("larger than"), std::string::npos) << request->error();
}

TEST_F(WebRequestServerTest, BrokenBodiesArriveAsTheyAre) {
    const std::string json = R"({"Data":[{"Project":7,"PromoMessage":"Play now"}]})";
    server->WriteDataFile("reply.json", json);
    struct Case {
        const char* fault;
        std::string expected;
    };
    // Every reply has status 200, so all of them count as a success: the client hands on cut,
    // foreign or slow bodies as they came and leaves judging the content to its caller.
    const Case cases[] = {
        {"none", json},
        {"truncate", json.substr(0, json.size() / 2)},
        {"nonjson", "<html><head><title>Service</title></head><body><h1>Temporarily unavailable</h1></body></html>"},
        {"error-text", "Invalid Request! Signature mismatch."},
        {"trickle:2000", json},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(server->SetFault("/reply.json", c.fault));
        auto request = Finished(web::WebRequest::Get(Url("/reply.json")));
        EXPECT_EQ(request->result(), Result::Success) << c.fault << ": " << request->error();
        EXPECT_EQ(request->responseCode(), 200) << c.fault;
        EXPECT_EQ(request->downloadHandler().text(), c.expected) << c.fault;
    }
}

TEST_F(WebRequestServerTest, ByteOrderMarkIsDroppedFromTextOnly) {
    server->WriteDataFile("bom.json", "\xEF\xBB\xBF{}");
    auto request = Finished(web::WebRequest::Get(Url("/bom.json")));
    EXPECT_EQ(request->downloadHandler().text(), "{}");
    // The mark takes three bytes and the braces two; data() keeps all five while text() returns
    // only the braces.
    EXPECT_EQ(request->downloadHandler().data().size(), 5u);
}

TEST_F(WebRequestServerTest, ConnectionDroppedMidReplyIsConnectionError) {
    ASSERT_TRUE(server->SetFault("/__echo", "drop"));
    auto request = Finished(web::WebRequest::Post(Url("/__echo"), web::WWWForm()));
    EXPECT_EQ(request->result(), Result::ConnectionError);
    EXPECT_FALSE(request->error().empty());
}

// Polls until the server has seen `count` requests, so the transfers are really on the wire.
void WaitUntilServerSaw(const KitServerProcess& server, std::size_t count) {
    for (int i = 0; i < 500 && server.RequestLogLines().size() < count; ++i) {
        web::WebClient::Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(server.RequestLogLines().size(), count);
}

TEST_F(WebRequestServerTest, RequestReleasedInFlightLeavesNothingBehind) {
    ASSERT_TRUE(server->SetFault("/slow", "latency:3000"));
    auto released = web::WebRequest::Get(Url("/slow"));
    auto kept = web::WebRequest::Get(Url("/slow"));
    released->Send();
    kept->Send();
    WaitUntilServerSaw(*server, 2);
    // This drops the test's only reference. The count falling to 1 shows that the client does not
    // keep a running request alive and frees its handle with it.
    released.reset();
    EXPECT_EQ(web::WebClient::ActiveCount(), 1);
    EXPECT_EQ(web::WebClient::LiveHandleCount(), 1);
    kept->Abort();
    EXPECT_EQ(kept->result(), Result::ConnectionError);
    EXPECT_EQ(kept->error(), "Request aborted");
    // The handle is gone as soon as Abort() returns, without another poll.
    EXPECT_EQ(web::WebClient::LiveHandleCount(), 0);
    web::WebClient::Poll();  // nothing left to complete, nothing dangling to touch

    auto next = Finished(web::WebRequest::Get(Url("/getconfig/pubvendors")));
    EXPECT_EQ(next->result(), Result::Success);
}

TEST_F(WebRequestServerTest, ShutdownAbortsEverythingAndTheClientStartsAgain) {
    ASSERT_TRUE(server->SetFault("/slow", "latency:3000"));
    std::vector<std::shared_ptr<web::WebRequest>> requests;
    for (int i = 0; i < 3; ++i) {
        requests.push_back(web::WebRequest::Get(Url("/slow")));
        requests.back()->Send();
    }
    // One poll gets the transfers going, so the shutdown meets requests in progress and not just
    // queued ones.
    web::WebClient::Poll();
    web::WebClient::Shutdown();
    // The vector still owns the requests, so they outlive the client's shutdown and must have been
    // given a final result by it.
    for (const auto& request : requests) {
        EXPECT_TRUE(request->isDone());
        EXPECT_EQ(request->result(), Result::ConnectionError);
    }
    EXPECT_EQ(web::WebClient::ActiveCount(), 0);
    EXPECT_EQ(web::WebClient::LiveHandleCount(), 0);

    // Nothing starts the client explicitly; sending the next request is enough after a shutdown.
    auto after = Finished(web::WebRequest::Get(Url("/getconfig/pubvendors")));
    EXPECT_EQ(after->result(), Result::Success);
}

TEST_F(WebRequestServerTest, ManyConcurrentRequestsAllComplete) {
    server->WriteDataFile("orvikads/ads/3/icon.png", "icon");
    std::vector<std::shared_ptr<web::WebRequest>> requests;
    for (int i = 0; i < 20; ++i) {
        requests.push_back(web::WebRequest::Get(Url("/orvikads/ads/3/icon.png")));
        requests.back()->Send();
    }
    ASSERT_TRUE(web::WebClient::WaitAll(20));
    for (const auto& request : requests) {
        EXPECT_EQ(request->result(), Result::Success) << request->error();
        EXPECT_EQ(request->downloadHandler().text(), "icon");
    }
}

// Adds a target path in the server's scratch folder and a file to serve. Downloads are expected to
// go to a part file beside the target, which takes the target's place only on success.
class WebRequestDownloadFileTest : public WebRequestServerTest {
protected:
    void SetUp() override {
        // Comes first because it checks that the server is running and resets it; the folder and
        // the served file are set up on top of that.
        WebRequestServerTest::SetUp();
        target = server->scratchDir() / "cache" / "7" / "icon.png";
        std::filesystem::create_directories(target.parent_path());
        std::filesystem::remove(target);
        server->WriteDataFile("orvikads/ads/7/icon.png", "new icon");
    }
    std::shared_ptr<web::WebRequest> Download() {
        auto request = web::WebRequest::Get(Url("/orvikads/ads/7/icon.png"));
        request->SetDownloadFile(target.string());
        return Finished(request);
    }
    // Looks for the extension and not for a full name, so it finds a leftover whatever the rest of
    // the part file's name is.
    bool PartFileExists() const {
        for (const auto& entry : std::filesystem::directory_iterator(target.parent_path())) {
            if (entry.path().extension() == ".part") return true;
        }
        return false;
    }
    std::filesystem::path target;
};

TEST_F(WebRequestDownloadFileTest, SuccessReplacesTheFileAndKeepsNothingInMemory) {
    // The stream is a temporary, so the file is written and closed by the end of this statement,
    // before the download starts.
    std::ofstream(target) << "old icon";
    auto request = Download();
    ASSERT_EQ(request->result(), Result::Success) << request->error();
    EXPECT_EQ(ReadFile(target), "new icon");
    EXPECT_FALSE(PartFileExists());
    // The body went to the disk, so the handler holds no bytes and only names the file.
    EXPECT_EQ(request->downloadHandler().size(), 0u);
    EXPECT_EQ(request->downloadHandler().filePath(), target.string());
}

TEST_F(WebRequestDownloadFileTest, ConcurrentDownloadsOfOneFileDoNotMixTheirBytes) {
    std::string media(512 * 1024, '\0');
    std::mt19937 random(7);
    for (char& byte : media) byte = static_cast<char>(random());
    server->WriteDataFile("orvikads/ads/7/icon.png", media);
    std::vector<std::shared_ptr<web::WebRequest>> requests;
    // All four run at once towards the same target. Sharing one part file would mix their bytes,
    // and the random content would show it.
    for (int i = 0; i < 4; ++i) {
        requests.push_back(web::WebRequest::Get(Url("/orvikads/ads/7/icon.png")));
        requests.back()->SetDownloadFile(target.string());
        requests.back()->Send();
    }
    ASSERT_TRUE(web::WebClient::WaitAll(20));
    for (const auto& request : requests) EXPECT_EQ(request->result(), Result::Success) << request->error();
    // Compared inside EXPECT_TRUE so that a failure does not print half a megabyte of binary data.
    EXPECT_TRUE(ReadFile(target) == media);
    EXPECT_FALSE(PartFileExists());
}

TEST_F(WebRequestDownloadFileTest, FailuresLeaveTheOldFileUntouched) {
    for (const char* fault : {"status:500", "drop", "status:404"}) {
        // Written anew in each round, so damage done by one fault cannot hide behind the next.
        std::ofstream(target) << "old icon";
        ASSERT_TRUE(server->SetFault("/orvikads/ads/7/icon.png", fault));
        auto request = Download();
        EXPECT_NE(request->result(), Result::Success) << fault;
        EXPECT_EQ(ReadFile(target), "old icon") << fault;
        EXPECT_FALSE(PartFileExists()) << fault;
    }
    std::filesystem::remove(target);
    // The status:404 fault from the last round is still set, which is why this ends as a
    // ProtocolError.
    auto request = Download();  // a failure with no old file leaves no file at all
    EXPECT_EQ(request->result(), Result::ProtocolError);
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(WebRequestDownloadFileTest, ACheckSeesTheWholeBodyAndARefusalKeepsTheOldFile) {
    struct Case {
        const char* fault;  // nullptr: none
        bool accepted;
    } cases[] = {{nullptr, true}, {"error-text", false}, {"nonjson", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault ? c.fault : "no fault");
        ASSERT_TRUE(server->SetFault("/orvikads/ads/7/icon.png", c.fault ? c.fault : "none"));
        std::ofstream(target) << "old icon";
        // The check writes to this by reference while the request runs, so it is declared before
        // the request and outlives it.
        std::string checked;
        auto request = web::WebRequest::Get(Url("/orvikads/ads/7/icon.png"));
        request->SetDownloadFile(target.string());
        // The check gets the path of the finished part file before it replaces the target. An
        // empty answer accepts it; any other text refuses it and becomes part of the error.
        request->SetDownloadCheck([&checked](const std::string& part) {
            checked = ReadFile(part);
            return checked == "new icon" ? std::string() : std::string("not an icon");
        });
        Finished(request);
        EXPECT_EQ(request->result(), c.accepted ? Result::Success : Result::DataProcessingError);
        EXPECT_EQ(ReadFile(target), c.accepted ? "new icon" : "old icon");
        EXPECT_FALSE(PartFileExists());
        if (!c.accepted) {
            EXPECT_EQ(request->error(), "Refused download: not an icon");
            // The check did run on the faulty body, and it was this body and not the old file that
            // it read.
            EXPECT_NE(checked, "new icon");
        }
    }
}

TEST_F(WebRequestDownloadFileTest, ReleasedInFlightRemovesThePartFile) {
    // Sends the body so slowly that the transfer is still under way when the request is released.
    ASSERT_TRUE(server->SetFault("/orvikads/ads/7/icon.png", "trickle:2"));
    auto request = web::WebRequest::Get(Url("/orvikads/ads/7/icon.png"));
    request->SetDownloadFile(target.string());
    request->Send();
    WaitUntilServerSaw(*server, 1);
    EXPECT_TRUE(PartFileExists());
    // Releasing the last reference has to end the transfer and remove its part file at once, with
    // no poll in between.
    request.reset();
    EXPECT_FALSE(PartFileExists());
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(WebRequestDownloadFileTest, AGameEndingMidDownloadLeavesNoPartFile) {
    // The request outlives the run, as a run-wide service's does; the engine going must still end its transfer.
    ASSERT_TRUE(server->SetFault("/orvikads/ads/7/icon.png", "trickle:2"));
    auto request = web::WebRequest::Get(Url("/orvikads/ads/7/icon.png"));
    request->SetDownloadFile(target.string());
    {
        // The harness stands for one run of the game. The request is declared outside this block,
        // so only the engine's end can stop the transfer.
        testsupport::SceneHarness game;
        request->Send();
        WaitUntilServerSaw(*server, 1);
        // An ordinary frame must leave the download running; the part file is still there after
        // it.
        game.Step();
        EXPECT_TRUE(PartFileExists());
    }
    EXPECT_FALSE(PartFileExists());
    // The owner still holds the request, so it has to learn that the transfer is over and not wait
    // for it forever.
    EXPECT_TRUE(request->isDone());
    EXPECT_FALSE(std::filesystem::exists(target));
}

}  // namespace
